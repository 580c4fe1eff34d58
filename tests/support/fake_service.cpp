/*
 * Runs a small HTTP server on the loopback interface that answers with replies registered
 * beforehand and records what it was asked. Bytes are gathered per socket until a request can be
 * taken, which is then stored, matched to a reply and answered. A reply may also hang, come late,
 * trickle, break off or never end, so a client's handling of poor connections can be tested.
 */
#include "support/fake_service.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Entity";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Joins method and path with a space, as in "GET /items"; on() and respond() must build the key
// alike to match.
QByteArray key(const QByteArray &method, const QByteArray &path)
{
    return method + ' ' + path;
}

} // namespace

FakeService::FakeService(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeService::accept);
    // Port 0 lets the system pick a free port, so several instances can run side by side;
    // baseUrl() reports the one chosen.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl FakeService::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void FakeService::on(const QByteArray &method, const QByteArray &path, const Reply &reply)
{
    // Registering the same method and path again replaces the earlier reply.
    m_replies.insert(key(method, path), reply);
}

FakeService::Reply FakeService::json(int status, const QByteArray &body)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

QList<FakeService::Request> FakeService::requestsTo(const QByteArray &path) const
{
    QList<Request> result;
    for (const Request &request : m_requests)
        if (request.path() == path)
            result << request;
    return result;
}

void FakeService::accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // Deletion is deferred because the socket is still emitting its signal here.
            socket->deleteLater();
        });
    }
}

void FakeService::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // A request may arrive in pieces; until it is complete, the bytes stay in the buffer for the
    // next read.
    const std::optional<Request> request = Request::take(buffer);
    if (!request)
        return;
    // Recorded before answering, so requests that hang or get a 404 are listed too.
    m_requests << *request;
    respond(socket, *request);
}

void FakeService::respond(QTcpSocket *socket, const Request &request)
{
    // The full target is tried first, then the path, and last comes a 404.
    Reply reply =
        m_replies.value(key(request.method, request.target),
                        m_replies.value(key(request.method, request.path()),
                                        json(404, R"({"success":false,"message":"Not found"})")));
    if (reply.hang)
        return;
    if (reply.delay.count() == 0) {
        writeReply(socket, reply);
        return;
    }
    // The socket is the timer's context, so a client that has gone cancels the late reply.
    QTimer::singleShot(reply.delay, socket, [socket, reply] { writeReply(socket, reply); });
}

QByteArray FakeService::head(const Reply &reply)
{
    QByteArray response =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        response += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        response += name + ": " + value + "\r\n";
    // An endless body has no length to announce.
    if (!reply.endless)
        response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    return response;
}

void FakeService::writeReply(QTcpSocket *socket, const Reply &reply)
{
    if (reply.endless) {
        socket->write(head(reply));
        sendEndlessly(socket);
        return;
    }
    // Order decides when several options are set: endless beats trickle, and trickle beats
    // cutAfter.
    if (reply.trickle.count() > 0) {
        socket->write(head(reply));
        trickle(socket, reply.body, reply.trickle);
        return;
    }
    if (reply.cutAfter >= 0) {
        socket->write(head(reply) + reply.body.left(reply.cutAfter));
        // abort() discards unsent data, so the part is flushed first. With a body of 10 and
        // cutAfter 4, the client is promised 10 bytes and gets 4.
        socket->flush();
        socket->abort();
        return;
    }
    socket->write(head(reply) + reply.body);
    socket->disconnectFromHost();
}

void FakeService::trickle(QTcpSocket *socket, const QByteArray &bytes,
                          std::chrono::milliseconds interval)
{
    if (bytes.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(bytes.left(1));
    // Sends one byte per interval: three bytes at 100 ms leave at about 0, 100 and 200, and the
    // connection closes at 300.
    QTimer::singleShot(interval, socket,
                       [socket, bytes, interval] { trickle(socket, bytes.mid(1), interval); });
}

// Keeps a few chunks queued, so the server's memory stays small however long it runs.
void FakeService::sendEndlessly(QTcpSocket *socket)
{
    static const QByteArray chunk(qsizetype(4) * 1024 * 1024, ' ');
    // Tops the queue up to 8 MiB, which is two chunks when starting from empty.
    while (socket->bytesToWrite() < 2 * chunk.size())
        socket->write(chunk);
    // The flag keeps repeated calls from connecting the refill again.
    if (!socket->property("endless").toBool()) {
        socket->setProperty("endless", true);
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] { sendEndlessly(socket); });
    }
}
