#pragma once

#include "playlist_text_lines.h"
#include "stream_request_headers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class ExtinfLine;

// Turns the text of an M3U playlist into channel entries, reading what VLC and Kodi read. The
// text may arrive in pieces; each entry is handed on as soon as its address is read.
class M3uParser
{
public:
    struct Result
    {
        bool m_ok = false;
        // Filled by parse() only; a parser made with a sink hands the entries to it.
        QJsonArray m_entries;
        qsizetype m_entryCount = 0;
        QString m_error;
        // What was read differently from a clean extended M3U, fit to show to the user.
        QStringList m_notes;
        // The programme guide addresses of the #EXTM3U line (x-tvg-url, url-tvg).
        QStringList m_guideUrls;
    };
    // Takes each entry as compact JSON, the text QJsonDocument writes for it.
    using EntrySink = std::function<void(const QByteArray &)>;
    using Encoding = PlaylistTextLines::Encoding;

    // Relative stream addresses are resolved against `address`, the playlist's own.
    M3uParser(const QUrl &address, EntrySink sink, Encoding encoding = Encoding::Detect);

    // Reads the next piece of the text; false when it must be read again from its start as
    // Latin-1 (see PlaylistTextLines), with a new parser.
    bool feed(QByteArrayView bytes);
    bool needsLatin1Reading() const { return m_lines.needsLatin1Reading(); }
    Result finish();

    // Parses a whole document.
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

    void readLine(const QString &rawLine);
    void readHeader(const QString &line);
    void readAddress(const QString &url, const StreamRequestHeaders &suffixHeaders);
    static bool isStreamAddress(const QString &line);
    static QByteArray entryFrom(const Pending &pending, const ExtinfLine &info, const QString &url,
                                const StreamRequestHeaders &headers, int position);

    QUrl m_address;
    EntrySink m_sink;
    PlaylistTextLines m_lines;
    Result m_result;
    int m_headerLine = -1;
    int m_lineNumber = 0;
    int m_skippedLines = 0;
    int m_alternativeAddresses = 0;
    bool m_previousHadInfo = false;
    StreamRequestHeaders m_playlistHeaders;
    Pending m_pending;
};
