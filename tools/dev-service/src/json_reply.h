#pragma once

#include <QJsonObject>
#include <QString>
#include <httplib.h>
#include <optional>

// Writing JSON replies and reading JSON request bodies.
class JsonReply
{
public:
    static void send(httplib::Response &response, const QJsonObject &body, int status = 200);
    static void sendError(httplib::Response &response, int status, const QString &message);
    // An empty body counts as an empty object; anything that is not a JSON object answers 400.
    static std::optional<QJsonObject> parseBody(const httplib::Request &request,
                                                httplib::Response &response);
};
