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

// An HTTP server on 127.0.0.1 that stands in for the backend service: it answers scripted
// replies per method and path and records every request it receives.
class FakeService : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        std::chrono::milliseconds delay{0};
        bool hang = false;                                // accept the request and never answer
        QList<std::pair<QByteArray, QByteArray>> headers; // further header lines
        // Announce the whole body, send only this many bytes of it, then reset the connection.
        qint64 cutAfter = -1;
        // Send the head at once, then the body one byte per interval.
        std::chrono::milliseconds trickle{0};
        // After the head, send body bytes without end until the client goes away.
        bool endless = false;
    };

    using Request = HttpRequest;

    explicit FakeService(QObject *parent = nullptr);

    QUrl baseUrl() const;
    quint16 port() const { return m_server.serverPort(); }

    // Scripts the reply to `method` + `path` (path without query matches any query).
    void on(const QByteArray &method, const QByteArray &path, const Reply &reply);
    static Reply json(int status, const QByteArray &body);

    const QList<Request> &requests() const { return m_requests; }
    QList<Request> requestsTo(const QByteArray &path) const;

private:
    void accept();
    void readFrom(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    static void writeReply(QTcpSocket *socket, const Reply &reply);
    static QByteArray head(const Reply &reply);
    static void trickle(QTcpSocket *socket, const QByteArray &bytes,
                        std::chrono::milliseconds interval);
    static void sendEndlessly(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
