/*
 * Writes JSON replies and reads JSON request bodies for the HTTP handlers. Error replies share one
 * shape, success false plus a message. When parsing gives no object, the 400 reply is already
 * written, so the caller only has to return.
 */
#include "json_reply.h"

#include <QJsonDocument>
#include <QJsonParseError>

void JsonReply::send(httplib::Response &response, const QJsonObject &body, int status)
{
    response.status = status;
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(),
                         "application/json");
}

void JsonReply::sendError(httplib::Response &response, int status, const QString &message)
{
    send(response,
         QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}},
         status);
}

std::optional<QJsonObject> JsonReply::parseBody(const httplib::Request &request,
                                                httplib::Response &response)
{
    constexpr int badRequest = 400;
    if (request.body.empty())
        return QJsonObject{};
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
    if (error.error != QJsonParseError::NoError) {
        sendError(response, badRequest,
                  QStringLiteral("Malformed JSON body: ") + error.errorString());
        return std::nullopt;
    }
    // Text can be valid JSON and still not be an object: [1] passes the syntax check above and is
    // turned away here.
    if (!document.isObject()) {
        sendError(response, badRequest, QStringLiteral("The request body must be a JSON object"));
        return std::nullopt;
    }
    return document.object();
}
