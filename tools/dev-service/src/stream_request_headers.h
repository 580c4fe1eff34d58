#pragma once

#include "compact_json_object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The HTTP request headers one channel needs to play (many providers check the User-Agent or the
// Referer), gathered from the places playlists put them. Later settings replace earlier ones, so
// the most specific source is applied last.
class StreamRequestHeaders
{
public:
    // Sets one header by its HTTP name; User-Agent and Referer (any spelling) get their fields.
    void set(const QString &name, const QString &value);
    void setUserAgent(const QString &value);
    void setReferrer(const QString &value);
    // Settings of `more` win over the ones of this.
    void apply(const StreamRequestHeaders &more);
    // "http-user-agent=...", "http-referrer=..." or "http-header=Name: value" of #EXTVLCOPT.
    void applyVlcOption(const QString &option);
    // A JSON object of header names and values, as #EXTHTTP carries it.
    void applyJsonObject(const QJsonObject &headers);
    // Splits the "|User-Agent=...&Referer=..." suffix off a stream address.
    static std::pair<QString, StreamRequestHeaders> splitAddress(const QString &address);

    bool isEmpty() const;
    void clear() { *this = StreamRequestHeaders(); }
    // Adds "userAgent", "referrer" and "headers" to a channel entry, each only when set.
    void addTo(CompactJsonObject &entry) const;

private:
    std::optional<QString> m_userAgent;
    std::optional<QString> m_referrer;
    QList<std::pair<QString, QString>> m_others;
};
