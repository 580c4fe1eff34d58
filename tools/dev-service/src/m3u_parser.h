#pragma once

#include "stream_request_headers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class ExtinfLine;

// Turns the text of an M3U playlist into channel entries, reading what VLC and Kodi read.
class M3uParser
{
public:
    struct Result
    {
        bool m_ok = false;
        QJsonArray m_entries;
        QString m_error;
        // What was read differently from a clean extended M3U, fit to show to the user.
        QStringList m_notes;
        // The programme guide addresses of the #EXTM3U line (x-tvg-url, url-tvg).
        QStringList m_guideUrls;
    };

    // Relative stream addresses are resolved against `address`, the playlist's own.
    static Result parse(const QByteArray &document, const QUrl &address = {});
    // "movie" or "series" when the address has that path segment, otherwise "live".
    static QString contentTypeOf(const QString &url);

private:
    // One channel being read: the directives seen since the last stream address.
    struct Pending
    {
        bool m_hasInfo = false;
        QString m_info;
        QString m_group;
        StreamRequestHeaders m_headers;
    };

    static bool isStreamAddress(const QString &line);
    static QJsonObject entryFrom(const Pending &pending, const ExtinfLine &info, const QString &url,
                                 const StreamRequestHeaders &headers, int position);
};
