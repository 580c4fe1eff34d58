#pragma once

#include "support/http_request.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <chrono>

class QTcpSocket;

// An HTTP server on 127.0.0.1 that serves the test media made by ffmpeg (an MPEG-TS clip with
// picture and sound, the same as HLS, and a sound-only clip) and fails on demand the way IPTV
// servers do. Every request is recorded with its headers.
class StreamServer : public QObject
{
    Q_OBJECT
public:
    // How the server misbehaves; the defaults serve the media as it is.
    struct Faults
    {
        int status = 0;    // answer every request with this status
        bool live = false; // serve as a live source: no length, no ranges
        // As a live source, send the body spread over this long, as a broadcast arrives, so
        // the player never holds more than it has played.
        std::chrono::milliseconds pacedOver{0};
        qint64 stallAfterBytes = -1;    // send this much of the body, then nothing to anyone
        bool trickleAfterStall = false; // after the stall, one packet a second: the connection
                                        // lives on, but too little comes to play
        qint64 dropAfterBytes = -1;     // serve as a live source that goes away after this much
        std::chrono::milliseconds startDelay{0}; // wait this long before answering
        bool corruptVideo = false;               // garble the picture's packets
        QByteArray rejectedUserAgent;            // answer 403 to a User-Agent containing this
        // Answer 403 unless each of these headers comes with exactly this value.
        QList<std::pair<QByteArray, QByteArray>> requiredHeaders;
    };

    using Request = HttpRequest;

    // Serves the files under `mediaDirectory`.
    explicit StreamServer(const QString &mediaDirectory, QObject *parent = nullptr);

    void setFaults(const Faults &faults);
    // Serves `body` at `path` in addition to the media files.
    void addDocument(const QByteArray &path, const QByteArray &body);

    QUrl url(const QString &path) const;
    QUrl transportStreamUrl() const { return url(QStringLiteral("/stream.ts")); }
    QUrl hlsUrl() const { return url(QStringLiteral("/hls/index.m3u8")); }
    QUrl audioOnlyUrl() const { return url(QStringLiteral("/audio.ts")); }
    // An address on 127.0.0.1 where nothing listens: connecting is refused.
    static QUrl refusedUrl();

    const QList<Request> &requests() const { return m_requests; }

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    void sendMedia(QTcpSocket *socket, const Request &request);
    void sendLive(QTcpSocket *socket, const Request &request, const QByteArray &body);
    void stall(QTcpSocket *socket, const QByteArray &rest);
    void pace(QTcpSocket *socket, const QByteArray &body);
    QByteArray media(const QByteArray &path);
    static QByteArray corruptVideoPackets(QByteArray data);
    static void sendStatus(QTcpSocket *socket, int status);

    QString m_mediaDirectory;
    QTcpServer m_server;
    Faults m_faults;
    bool m_stalled = false;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QByteArray, QByteArray> m_media;
};
