/*
 * Serves media files and added documents over loopback HTTP and spoils the delivery as the current
 * Faults say. Bytes gather per socket in readFrom() until a request is whole; respond() then
 * chooses between silence, an error status and sendMedia(), which answers with a known length or
 * as a live source. Faults are read when the answer is made, not when the request arrives. A stall
 * is shared by all connections and lasts until setFaults().
 */
#include "support/stream_server.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qsizetype kTsPacketSize = 188;
constexpr qsizetype kTsHeaderSize = 4;
// ffmpeg's MPEG-TS muxer puts the first (video) stream on this PID.
constexpr int kVideoPid = 0x100;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray contentType(const QByteArray &path)
{
    if (path.endsWith(".m3u8"))
        return "application/vnd.apple.mpegurl";
    return "video/mp2t";
}

// The first byte of a "Range: bytes=N-" request; 0 without one.
qint64 rangeStart(const QByteArray &range)
{
    if (!range.startsWith("bytes="))
        return 0;
    // Only the start counts: "bytes=100-199" gives 100, and "bytes=-500" has nothing before the
    // dash and gives 0.
    return range.mid(6).split('-').value(0).toLongLong();
}

} // namespace

StreamServer::StreamServer(const QString &mediaDirectory, QObject *parent)
    : QObject(parent), m_mediaDirectory(mediaDirectory)
{
    connect(&m_server, &QTcpServer::newConnection, this, &StreamServer::accept);
    // Port 0 lets the system pick a free port, which url() reads back from the server.
    m_server.listen(QHostAddress::LocalHost, 0);
}

void StreamServer::setFaults(const Faults &faults)
{
    m_faults = faults;
    // New faults end a stall, but requests dropped during it stay unanswered.
    m_stalled = false;
}

void StreamServer::addDocument(const QByteArray &path, const QByteArray &body)
{
    // media() asks this cache before the disk, so while corruptVideo is off a document hides a
    // file at the same path.
    m_media.insert(path, body);
}

QUrl StreamServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

QUrl StreamServer::refusedUrl()
{
    // Take a free port and give it back at once: nothing listens there afterwards.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/stream.ts").arg(port));
}

void StreamServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Buffers are keyed by socket address; a leftover one could be picked up by a later
            // socket allocated at the same place.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void StreamServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // An incomplete request stays in the buffer, and the next readyRead adds to it.
    const std::optional<Request> taken = Request::take(buffer);
    if (!taken)
        return;
    const Request &request = *taken;
    // Recorded before any fault applies, so refused and stalled requests are listed too.
    m_requests << request;
    if (m_faults.startDelay.count() == 0) {
        respond(socket, request);
        return;
    }
    // With the socket as context, the pending answer is dropped if the socket is deleted during
    // the delay. The request is captured by value because the local one is gone by then.
    QTimer::singleShot(m_faults.startDelay, socket,
                       [this, socket, request] { respond(socket, request); });
}

void StreamServer::respond(QTcpSocket *socket, const Request &request)
{
    // A stalled source answers nobody, not even a client that reconnects.
    if (m_stalled)
        return;
    const QByteArray userAgent = request.header("User-Agent");
    if (!m_faults.rejectedUserAgent.isEmpty() && userAgent.contains(m_faults.rejectedUserAgent))
        return sendStatus(socket, 403);
    for (const auto &[name, value] : m_faults.requiredHeaders) {
        // A missing header reads as empty and so fails against any non-empty required value.
        if (request.header(name) != value)
            return sendStatus(socket, 403);
    }
    // The header checks come first: a client they refuse gets 403 even when this status is 500.
    if (m_faults.status != 0)
        return sendStatus(socket, m_faults.status);
    sendMedia(socket, request);
}

void StreamServer::sendMedia(QTcpSocket *socket, const Request &request)
{
    const QByteArray body = media(request.path());
    // Null means there is nothing to serve; an empty but non-null body is still answered with 200.
    if (body.isNull())
        return sendStatus(socket, 404);
    // Shortening the body is enough, because a live answer announces no length the client could
    // compare it with. A limit of 0 sends the head alone.
    if (m_faults.dropAfterBytes >= 0)
        return sendLive(socket, request, body.left(m_faults.dropAfterBytes));
    if (m_faults.live)
        return sendLive(socket, request, body);
    // For a body of 1000 bytes, "bytes=400-" gives start 400, Content-Length 600 and Content-Range
    // "bytes 400-999/1000"; "bytes=0-" is answered as a plain 200.
    const qint64 start = qBound<qint64>(0, rangeStart(request.header("Range")), body.size());
    const bool partial = start > 0;
    QByteArray head = "HTTP/1.1 " + QByteArray(partial ? "206 " : "200 ") +
                      reasonPhrase(partial ? 206 : 200) + "\r\n";
    head += "Content-Type: " + contentType(request.path()) + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size() - start) + "\r\n";
    if (partial)
        head += "Content-Range: bytes " + QByteArray::number(start) + '-' +
                QByteArray::number(body.size() - 1) + '/' + QByteArray::number(body.size()) +
                "\r\n";
    head += "Accept-Ranges: bytes\r\nConnection: close\r\n\r\n";
    socket->write(head);
    // The head has announced the whole remainder, so the client goes on waiting for bytes that are
    // held back.
    if (m_faults.stallAfterBytes >= 0)
        return stall(socket, body.mid(start));
    socket->write(body.mid(start));
    // Qt writes out the queued bytes before it closes the connection.
    socket->disconnectFromHost();
}

// Leaves the socket open after the first stallAfterBytes bytes; the flag makes respond() ignore
// later requests on other connections as well.
void StreamServer::stall(QTcpSocket *socket, const QByteArray &rest)
{
    socket->write(rest.left(m_faults.stallAfterBytes));
    m_stalled = true;
    if (!m_faults.trickleAfterStall)
        return;
    auto *trickle = new QTimer(socket);
    // The position lives in the lambda between ticks: after a stall at 1000, the first tick sends
    // bytes 1000 to 1187 and the next starts at 1188. Past the end there is nothing left to send,
    // yet the connection stays open.
    connect(trickle, &QTimer::timeout, socket,
            [socket, rest, sent = m_faults.stallAfterBytes]() mutable {
                socket->write(rest.mid(sent, kTsPacketSize));
                sent += kTsPacketSize;
            });
    trickle->start(1000);
}

void StreamServer::sendLive(QTcpSocket *socket, const Request &request, const QByteArray &body)
{
    // A live source has no length and no ranges: the body ends when the connection does.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + contentType(request.path()) +
                  "\r\nConnection: close\r\n\r\n");
    // A stall goes before pacing: with both set, the bytes up to the stall are sent at once.
    if (m_faults.stallAfterBytes >= 0)
        return stall(socket, body);
    if (m_faults.pacedOver.count() > 0)
        return pace(socket, body);
    socket->write(body);
    socket->disconnectFromHost();
}

void StreamServer::pace(QTcpSocket *socket, const QByteArray &body)
{
    constexpr std::chrono::milliseconds kTick{100};
    // A body of 1,000,000 bytes paced over 10 seconds goes out as 10,000 bytes per tick. The
    // minimum of one packet keeps a small body from rounding down to 0 bytes, which would never
    // finish.
    const qsizetype perTick = std::max<qsizetype>(kTsPacketSize, body.size() * kTick.count() /
                                                                     m_faults.pacedOver.count());
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, perTick, sent = 0LL]() mutable {
        socket->write(body.mid(sent, perTick));
        sent += perTick;
        if (sent < body.size())
            return;
        // The socket can outlive this call while its queue drains, so the timer must stop before
        // another tick writes to it.
        timer->stop();
        socket->disconnectFromHost();
    });
    timer->start(kTick);
}

QByteArray StreamServer::media(const QByteArray &path)
{
    // The garbled variant has a key of its own, so switching corruptVideo does not bring back the
    // wrong bytes.
    const QByteArray key = path + (m_faults.corruptVideo ? "#corrupt" : "");
    if (const auto found = m_media.constFind(key); found != m_media.constEnd())
        return found.value();
    if (path.contains(".."))
        return {};
    QFile file(m_mediaDirectory + QString::fromUtf8(path));
    // A failed open is not cached, so a file created later is still found.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    // Playlists stay intact, so a player still gets as far as the garbled segments.
    if (m_faults.corruptVideo && path.endsWith(".ts"))
        data = corruptVideoPackets(data);
    m_media.insert(key, data);
    return data;
}

QByteArray StreamServer::corruptVideoPackets(QByteArray data)
{
    // Keep every packet header, so the container still parses, and scramble the picture's
    // payload, so the decoder gets nothing it can use.
    for (qsizetype offset = 0; offset + kTsPacketSize <= data.size(); offset += kTsPacketSize) {
        // The PID is 13 bits wide: the low five bits of byte 1, then byte 2. Bytes 0x41 0x00 give
        // 0x100, the video stream.
        const int pid = ((uchar(data[offset + 1]) & 0x1F) << 8) | uchar(data[offset + 2]);
        if (pid != kVideoPid)
            continue;
        for (qsizetype i = offset + kTsHeaderSize; i < offset + kTsPacketSize; ++i)
            data[i] = char(uchar(data[i]) ^ 0x5A);
    }
    return data;
}

void StreamServer::sendStatus(QTcpSocket *socket, int status)
{
    // The newline counts towards the length: a 403 sends "Forbidden" and a Content-Length of 10.
    const QByteArray body = reasonPhrase(status) + '\n';
    // A 401 names its scheme, as HTTP asks; without it ffmpeg reports no status at all.
    const QByteArray challenge = status == 401 ? "WWW-Authenticate: Basic realm=\"iptv\"\r\n" : "";
    socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) +
                  "\r\nContent-Type: text/plain\r\n" + challenge + "Content-Length: " +
                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    socket->disconnectFromHost();
}
