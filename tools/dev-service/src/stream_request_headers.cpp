/*
 * Collects the request headers of one stream from direct calls, VLC options, JSON objects and
 * address suffixes, and writes them into a channel entry. These sources lead to set(), which
 * trims, checks and sorts a header into the user agent, the referrer or the list of others.
 * Unusable input is ignored without an error and leaves earlier values in place. Because a later
 * value replaces an earlier one, callers decide precedence by the order of their calls.
 */
#include "stream_request_headers.h"

#include <QUrl>

namespace {

// Accepts the HTTP name as well as the playlist option name, so both end in the same field.
bool isUserAgent(const QString &name)
{
    return name.compare(QLatin1String("User-Agent"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("http-user-agent"), Qt::CaseInsensitive) == 0;
}

bool isReferrer(const QString &name)
{
    for (const char *spelling : {"Referer", "Referrer", "http-referrer", "http-referer"}) {
        if (name.compare(QLatin1String(spelling), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Header names are tokens; anything else (a line break above all) never reaches a request.
bool isHeaderName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar character : name) {
        // isLetterOrNumber() also accepts letters such as "é", hence the limit to ASCII.
        if (!(character.isLetterOrNumber() && character.unicode() < 0x80) &&
            !QStringLiteral("!#$%&'*+-.^_`|~").contains(character))
            return false;
    }
    return true;
}

// A line break would end the header and let the rest of the value pass as another one.
bool isHeaderValue(const QString &value)
{
    return !value.contains(u'\r') && !value.contains(u'\n') && !value.contains(QChar(0));
}

} // namespace

void StreamRequestHeaders::set(const QString &name, const QString &value)
{
    const QString trimmedName = name.trimmed();
    const QString trimmedValue = value.trimmed();
    // An empty value does not clear a header set earlier.
    if (!isHeaderValue(trimmedValue) || trimmedValue.isEmpty())
        return;
    if (isUserAgent(trimmedName))
        return setUserAgent(trimmedValue);
    if (isReferrer(trimmedName))
        return setReferrer(trimmedValue);
    if (!isHeaderName(trimmedName))
        return;
    for (auto &[existing, existingValue] : m_others) {
        // Header names ignore case, so "cookie" replaces the value of "Cookie"; the first spelling
        // and its position stay.
        if (existing.compare(trimmedName, Qt::CaseInsensitive) == 0) {
            existingValue = trimmedValue;
            return;
        }
    }
    m_others.append({trimmedName, trimmedValue});
}

void StreamRequestHeaders::setUserAgent(const QString &value)
{
    if (!value.trimmed().isEmpty() && isHeaderValue(value))
        m_userAgent = value.trimmed();
}

void StreamRequestHeaders::setReferrer(const QString &value)
{
    if (!value.trimmed().isEmpty() && isHeaderValue(value))
        m_referrer = value.trimmed();
}

void StreamRequestHeaders::apply(const StreamRequestHeaders &more)
{
    if (more.m_userAgent)
        m_userAgent = more.m_userAgent;
    if (more.m_referrer)
        m_referrer = more.m_referrer;
    // Going through set() replaces equal names instead of listing them twice.
    for (const auto &[name, value] : more.m_others)
        set(name, value);
}

void StreamRequestHeaders::applyVlcOption(const QString &option)
{
    const qsizetype equals = option.indexOf(u'=');
    if (equals < 0)
        return;
    const QString name = option.left(equals).trimmed();
    const QString value = option.mid(equals + 1);
    if (name.compare(QLatin1String("http-header"), Qt::CaseInsensitive) != 0)
        return set(name, value);
    // Splits at the first colon, so "http-header=Origin: a:b" gives the name "Origin" and the
    // value "a:b"; set() trims the space. A value without a name before the colon is ignored.
    const qsizetype colon = value.indexOf(u':');
    if (colon > 0)
        set(value.left(colon), value.mid(colon + 1));
}

void StreamRequestHeaders::applyJsonObject(const QJsonObject &headers)
{
    for (auto header = headers.begin(); header != headers.end(); ++header) {
        // Numbers, lists and other values that are not text are skipped.
        if (header.value().isString())
            set(header.key(), header.value().toString());
    }
}

std::pair<QString, StreamRequestHeaders> StreamRequestHeaders::splitAddress(const QString &address)
{
    const qsizetype bar = address.indexOf(u'|');
    if (bar < 0)
        return {address, {}};
    StreamRequestHeaders headers;
    // Pairs are split before percent-decoding, so an encoded "&" or "=" stays inside its value.
    // "a.ts|User-Agent=My%20App" gives the address "a.ts" and the user agent "My App".
    for (const QString &pair : address.mid(bar + 1).split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals > 0)
            headers.set(QUrl::fromPercentEncoding(pair.left(equals).toUtf8()),
                        QUrl::fromPercentEncoding(pair.mid(equals + 1).toUtf8()));
    }
    return {address.left(bar).trimmed(), headers};
}

bool StreamRequestHeaders::isEmpty() const
{
    return !m_userAgent && !m_referrer && m_others.isEmpty();
}

void StreamRequestHeaders::addTo(CompactJsonObject &entry) const
{
    if (m_userAgent)
        entry.insert(QStringLiteral("userAgent"), *m_userAgent);
    if (m_referrer)
        entry.insert(QStringLiteral("referrer"), *m_referrer);
    if (m_others.isEmpty())
        return;
    // The remaining headers go into a nested object, so their names cannot clash with the entry's
    // own keys.
    CompactJsonObject others;
    for (const auto &[name, value] : m_others)
        others.insert(name, value);
    entry.insert(QStringLiteral("headers"), others);
}
