#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <httplib.h>
#include <string>

// A plain HTTP client for the service under test, speaking JSON like the player does.
class ServiceClient
{
public:
    struct Reply
    {
        int m_status = 0;
        QJsonObject m_json;
        bool m_isJson = false;
        std::string m_body;
        httplib::Headers m_headers;
    };

    explicit ServiceClient(int port);

    Reply get(const std::string &path, const QString &token = {},
              const httplib::Headers &extra = {});
    Reply post(const std::string &path, const QByteArray &body, const QString &token = {},
               const std::string &contentType = "application/json");
    Reply postJson(const std::string &path, const QJsonObject &body, const QString &token = {});
    // Signs a device in and returns its token, or an empty text on failure.
    QString signIn(const QString &deviceId, QString *password = nullptr);

private:
    static Reply replyFrom(const httplib::Result &result);
    static httplib::Headers headersWith(const QString &token, const httplib::Headers &extra = {});

    httplib::Client m_client;
};
