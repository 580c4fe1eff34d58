#include "service_client.h"

#include <QJsonDocument>

namespace {
constexpr int timeoutSeconds = 60;
}

ServiceClient::ServiceClient(int port) : m_client("127.0.0.1", port)
{
    m_client.set_read_timeout(timeoutSeconds);
    m_client.set_connection_timeout(timeoutSeconds);
}

httplib::Headers ServiceClient::headersWith(const QString &token, const httplib::Headers &extra)
{
    httplib::Headers headers = extra;
    // An empty token sends no Authorization header at all, which is how calls without a sign-in
    // are made.
    if (!token.isEmpty())
        headers.emplace("Authorization", "Bearer " + token.toStdString());
    return headers;
}

ServiceClient::Reply ServiceClient::replyFrom(const httplib::Result &result)
{
    Reply reply;
    // Without a response the reply keeps its defaults, and status 0 cannot be mistaken for an HTTP
    // status.
    if (!result)
        return reply;
    reply.m_status = result->status;
    reply.m_body = result->body;
    reply.m_headers = result->headers;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(result->body), &error);
    // Only an object counts as JSON here: a body of "[]" parses, yet m_isJson stays false and
    // m_json is empty.
    reply.m_isJson = error.error == QJsonParseError::NoError && document.isObject();
    reply.m_json = document.object();
    return reply;
}

ServiceClient::Reply ServiceClient::get(const std::string &path, const QString &token,
                                        const httplib::Headers &extra)
{
    return replyFrom(m_client.Get(path, headersWith(token, extra)));
}

ServiceClient::Reply ServiceClient::post(const std::string &path, const QByteArray &body,
                                         const QString &token, const std::string &contentType)
{
    return replyFrom(m_client.Post(path, headersWith(token), body.toStdString(), contentType));
}

ServiceClient::Reply ServiceClient::postJson(const std::string &path, const QJsonObject &body,
                                             const QString &token)
{
    return post(path, QJsonDocument(body).toJson(QJsonDocument::Compact), token);
}

QString ServiceClient::signIn(const QString &deviceId, QString *password)
{
    const Reply reply = postJson("/api/v1/device/bootstrap",
                                 {{QStringLiteral("device_id"), deviceId},
                                  {QStringLiteral("platform"), QStringLiteral("macos")},
                                  {QStringLiteral("app_version"), QStringLiteral("1.0.14")}});
    // Missing keys fall through as empty values, so a refused sign-in sets the password to an
    // empty text.
    if (password)
        *password = reply.m_json.value(QLatin1String("device"))
                        .toObject()
                        .value(QLatin1String("password"))
                        .toString();
    return reply.m_json.value(QLatin1String("token")).toString();
}
