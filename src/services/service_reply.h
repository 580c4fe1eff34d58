#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// One exchange with the service as it came back: an HTTP status with its body, or the reason
// no reply came (connection refused, time limit, TLS failure).
struct ServiceReply
{
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QString transportError;

    bool arrived() const { return transportError.isEmpty(); }
};

// The reply body decoded as JSON under the service's charset rules, or why it is not.
struct DecodedJson
{
    QJsonDocument document;
    QString error;

    bool ok() const { return error.isEmpty(); }
};
