/*
 * Builds the header list for opening one stream: User-Agent first and in every result, then a
 * usable Referer, then the entry's other headers that pass the checks. Entry values are trimmed,
 * and one that is not a JSON string reads as empty and so is left out.
 */
#include "player/entry_request_headers.h"

namespace {

const QString userAgentName = QStringLiteral("User-Agent");
const QString refererName = QStringLiteral("Referer");

// The entry comes from a remote playlist: a line break in a name or value would add headers.
bool isSafe(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'\r') && !text.contains(u'\n') &&
           !text.contains(QChar(0));
}

bool isHeaderName(const QString &name)
{
    return isSafe(name) && !name.contains(u':') && !name.contains(u' ');
}

} // namespace

MpvEngine::HttpHeaders EntryRequestHeaders::forEntry(const QJsonObject &entry,
                                                     const RecoveryPolicy &policy)
{
    const QString entryAgent = entry.value(QLatin1String("userAgent")).toString().trimmed();
    const bool recoveryChangedAgent =
        policy.userAgent() != QLatin1String(RecoveryPolicy::kBrowserUserAgent);
    // A policy agent other than the browser one wins; otherwise the entry's own is used, unless it
    // is empty or holds a line break or null character.
    const QString userAgent =
        recoveryChangedAgent || !isSafe(entryAgent) ? policy.userAgent() : entryAgent;
    MpvEngine::HttpHeaders headers{{userAgentName, userAgent}};
    const QString referrer = entry.value(QLatin1String("referrer")).toString().trimmed();
    if (isSafe(referrer))
        headers.append({refererName, referrer});
    const QJsonObject others = entry.value(QLatin1String("headers")).toObject();
    for (auto header = others.begin(); header != others.end(); ++header) {
        const QString name = header.key().trimmed();
        const QString value = header.value().toString().trimmed();
        // Names are compared without case, so "user-agent" in this list cannot add a second
        // User-Agent.
        if (isHeaderName(name) && isSafe(value) &&
            name.compare(userAgentName, Qt::CaseInsensitive) != 0 &&
            name.compare(refererName, Qt::CaseInsensitive) != 0)
            headers.append({name, value});
    }
    return headers;
}
