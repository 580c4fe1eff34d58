/*
 * Reads an M3U playlist line by line and hands each channel to the sink as compact JSON. Directive
 * lines collect in a pending record until a stream address arrives, which joins them with the
 * playlist-wide headers into one entry and clears the record. Counters kept along the way become
 * the notes or the error that finish() returns, so finish() comes last, after all the text was
 * fed. The static parse() runs the same steps over a whole document and may start again in another
 * encoding.
 */
#include "m3u_parser.h"

#include "extinf_line.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace {

const QString header = QStringLiteral("#EXTM3U");
const QString extinf = QStringLiteral("#EXTINF:");
const QString extgrp = QStringLiteral("#EXTGRP:");
const QString extvlcopt = QStringLiteral("#EXTVLCOPT:");
const QString exthttp = QStringLiteral("#EXTHTTP:");

bool startsWith(const QString &line, const QString &directive)
{
    return line.startsWith(directive, Qt::CaseInsensitive);
}

// The User-Agent and Referer attributes of an #EXTINF or #EXTM3U line.
StreamRequestHeaders headersOf(const ExtinfLine &line)
{
    StreamRequestHeaders headers;
    for (const char *name : {"user-agent", "http-user-agent"})
        headers.setUserAgent(line.attribute(QLatin1String(name)));
    for (const char *name : {"referer", "referrer", "http-referrer", "http-referer"})
        headers.setReferrer(line.attribute(QLatin1String(name)));
    return headers;
}

QStringList guideUrlsOf(const ExtinfLine &line)
{
    QStringList urls;
    for (const char *name : {"x-tvg-url", "url-tvg"}) {
        for (const QString &url :
             line.attribute(QLatin1String(name)).split(u',', Qt::SkipEmptyParts)) {
            // The same guide is often named under both attributes; it is kept once, in the order
            // of first sight.
            if (!urls.contains(url.trimmed()))
                urls << url.trimmed();
        }
    }
    return urls;
}

bool isAsciiLetter(QChar character)
{
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

bool isSchemeCharacter(QChar character)
{
    return isAsciiLetter(character) || (character >= u'0' && character <= u'9') ||
           character == u'+' || character == u'.' || character == u'-';
}

// The length of the scheme the text starts with, as ^[A-Za-z][A-Za-z0-9+.-]* reads it; 0 when
// there is none. Scanned by hand: every entry's address is checked, and a regular expression
// match costs an allocation each time.
qsizetype schemeLength(const QString &text)
{
    if (text.isEmpty() || !isAsciiLetter(text.front()))
        return 0;
    qsizetype length = 1;
    while (length < text.size() && isSchemeCharacter(text[length]))
        ++length;
    return length;
}

bool hasScheme(const QString &url)
{
    const qsizetype length = schemeLength(url);
    // The colon must follow the scheme directly: "rtp:x" has a scheme, while "video/a:b" has none
    // because the slash ends the scan.
    return length > 0 && length < url.size() && url[length] == u':';
}

// ^[A-Za-z][A-Za-z0-9+.-]*://\S: a scheme, "://" and something that is not an ASCII blank.
bool isAbsoluteAddress(const QString &url)
{
    static const QString blanks = QStringLiteral(" \t\n\v\f\r");
    const qsizetype length = schemeLength(url);
    return length > 0 && QStringView(url).sliced(length).startsWith(u"://") &&
           url.size() > length + 3 && !blanks.contains(url[length + 3]);
}

QString resolved(const QString &url, const QUrl &base)
{
    // Without a usable base, such as the empty default address of parse(), a relative address is
    // passed on unchanged.
    if (hasScheme(url) || !base.isValid() || base.isRelative())
        return url;
    return base.resolved(QUrl(url)).toString();
}

} // namespace

QString M3uParser::contentTypeOf(const QString &url)
{
    if (url.contains(QLatin1String("/movie/"), Qt::CaseInsensitive))
        return QStringLiteral("movie");
    if (url.contains(QLatin1String("/series/"), Qt::CaseInsensitive))
        return QStringLiteral("series");
    return QStringLiteral("live");
}

bool M3uParser::isStreamAddress(const QString &line)
{
    // An address with a scheme, or a relative one: a path without blanks or markup, with a
    // slash or a file extension. Prose, HTML and other junk are none of these.
    static const QRegularExpression path(QStringLiteral(R"(^[^\s<>"{}\\^`]+$)"));
    static const QRegularExpression extension(QStringLiteral(R"(\.[A-Za-z0-9]{2,5}(\?.*)?$)"));
    if (isAbsoluteAddress(line))
        return true;
    // "clip.ts?x=1" passes by its extension and "live/1" by its slash; a lone word such as "hello"
    // has neither and is skipped.
    return path.match(line).hasMatch() && (line.contains(u'/') || extension.match(line).hasMatch());
}

QByteArray M3uParser::entryFrom(const Pending &pending, const ExtinfLine &info, const QString &url,
                                const StreamRequestHeaders &headers, int position)
{
    const QString tvgName = info.attribute(QStringLiteral("tvg-name"));
    QString title = info.title();
    // The name is never left blank by a missing title: tvg-name comes next, then the address
    // itself.
    if (title.isEmpty())
        title = tvgName.isEmpty() ? url : tvgName;
    QString category = info.attribute(QStringLiteral("group-title"));
    // The group-title attribute wins over an #EXTGRP line, which only fills the gap.
    if (category.isEmpty())
        category = pending.m_group;
    if (category.isEmpty())
        category = QStringLiteral("Uncategorized");

    const QString contentType = contentTypeOf(url);
    CompactJsonObject entry;
    entry.insert(QStringLiteral("name"), title);
    entry.insert(QStringLiteral("url"), url);
    entry.insert(QStringLiteral("logo"), info.attribute(QStringLiteral("tvg-logo")));
    entry.insert(QStringLiteral("category"), category);
    entry.insert(QStringLiteral("contentType"), contentType);
    entry.insert(QStringLiteral("tvgId"), info.attribute(QStringLiteral("tvg-id")));
    entry.insert(QStringLiteral("tvgName"), tvgName);
    // Only movies and series carry an id. It is the entry's place among all entries, counted from
    // 1, so live channels in between leave gaps.
    if (contentType != QLatin1String("live"))
        entry.insert(QStringLiteral("id"), qint64{position});
    headers.addTo(entry);
    return entry.toJson();
}

// The line callback holds this parser's address, so a copied or moved parser would still send its
// lines to the first one.
M3uParser::M3uParser(const QUrl &address, EntrySink sink, Encoding encoding)
    : m_address(address), m_sink(std::move(sink)),
      m_lines(encoding, [this](const QString &line) { readLine(line); })
{}

bool M3uParser::feed(QByteArrayView bytes)
{
    return m_lines.feed(bytes);
}

void M3uParser::readLine(const QString &rawLine)
{
    const QString line = rawLine.trimmed();
    if (line.isEmpty())
        return;
    ++m_lineNumber;
    if (startsWith(line, header)) {
        readHeader(line);
    } else if (startsWith(line, extinf)) {
        m_pending.m_hasInfo = true;
        // A further #EXTINF before any address replaces the earlier one, whose channel is then
        // lost.
        m_pending.m_info = line.mid(extinf.size());
    } else if (startsWith(line, extgrp)) {
        m_pending.m_group = line.mid(extgrp.size()).trimmed();
    } else if (startsWith(line, extvlcopt)) {
        m_pending.m_headers.applyVlcOption(line.mid(extvlcopt.size()));
    } else if (startsWith(line, exthttp)) {
        m_pending.m_headers.applyJsonObject(
            QJsonDocument::fromJson(line.mid(exthttp.size()).toUtf8()).object());
    } else if (!line.startsWith(u'#')) {
        // Request headers written behind the address are split off first, so that the address test
        // sees the bare address. Unknown lines starting with # never get here and are not counted
        // as skipped.
        const auto [url, suffixHeaders] = StreamRequestHeaders::splitAddress(line);
        if (isStreamAddress(url))
            readAddress(url, suffixHeaders);
        else
            ++m_skippedLines;
    }
}

void M3uParser::readHeader(const QString &line)
{
    if (m_headerLine < 0)
        m_headerLine = m_lineNumber;
    const ExtinfLine attributes = ExtinfLine::parse(line.mid(header.size()));
    m_playlistHeaders.apply(headersOf(attributes));
    for (const QString &url : guideUrlsOf(attributes)) {
        if (!m_result.m_guideUrls.contains(url))
            m_result.m_guideUrls << url;
    }
}

void M3uParser::readAddress(const QString &url, const StreamRequestHeaders &suffixHeaders)
{
    // With one #EXTINF followed by addresses a, b and c, a becomes the channel and b and c are
    // spares, since the flag stays set on this path. In a list without any #EXTINF the flag is
    // never set, so every address is a channel.
    if (!m_pending.m_hasInfo && m_previousHadInfo) {
        // A second address under one #EXTINF is that channel's spare, not a channel.
        ++m_alternativeAddresses;
        return;
    }
    const ExtinfLine info =
        ExtinfLine::parse(m_pending.m_hasInfo ? m_pending.m_info : QStringLiteral("-1,"));
    // Applied from the widest source to the narrowest: playlist header, #EXTINF attributes, the
    // directive lines of this channel, then the address suffix. Keep this order.
    StreamRequestHeaders headers = m_playlistHeaders;
    headers.apply(headersOf(info));
    headers.apply(m_pending.m_headers);
    headers.apply(suffixHeaders);
    const int position = static_cast<int>(++m_result.m_entryCount);
    m_sink(entryFrom(m_pending, info, resolved(url, m_address), headers, position));
    m_previousHadInfo = m_pending.m_hasInfo;
    m_pending = Pending();
}

M3uParser::Result M3uParser::finish()
{
    // Must come before the result is moved out, because a line delivered here still adds to
    // m_result through readLine().
    m_lines.finish();
    Result result = std::move(m_result);
    // The order of these checks picks the message: no text at all, then no entries, worded by
    // whether a header was seen. Skipped lines alone do not fail a playlist that has at least one
    // entry.
    if (m_lineNumber == 0) {
        result.m_error = QStringLiteral("The M3U playlist is empty");
        return result;
    }
    if (result.m_entryCount == 0) {
        result.m_error = m_headerLine < 0 ? QStringLiteral("Not an M3U playlist: it has no #EXTM3U "
                                                           "line and no stream addresses")
                                          : QStringLiteral("The M3U playlist has no entries");
        return result;
    }
    if (m_headerLine < 0)
        result.m_notes << QStringLiteral("the playlist has no #EXTM3U line");
    else if (m_headerLine > 1)
        result.m_notes << QStringLiteral("text before #EXTM3U was ignored");
    if (m_skippedLines > 0)
        result.m_notes << QStringLiteral("%1 lines that are not stream addresses were skipped")
                              .arg(m_skippedLines);
    if (m_alternativeAddresses > 0)
        result.m_notes << QStringLiteral("%1 spare addresses of channels were skipped")
                              .arg(m_alternativeAddresses);
    result.m_ok = true;
    return result;
}

M3uParser::Result M3uParser::parse(const QByteArray &document, const QUrl &address)
{
    // Each round starts with a new parser and an empty array, so entries read before the first
    // encoding was given up do not appear twice.
    for (const Encoding encoding : {Encoding::Detect, Encoding::Latin1}) {
        QJsonArray entries;
        M3uParser parser(
            address,
            [&entries](const QByteArray &entry) {
                entries.append(QJsonDocument::fromJson(entry).object());
            },
            encoding);
        if (!parser.feed(document))
            continue;
        Result result = parser.finish();
        result.m_entries = entries;
        return result;
    }
    // Relies on feed() accepting any bytes as Latin-1, so that the second round always returns.
    Q_UNREACHABLE();
}
