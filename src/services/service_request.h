#pragma once

#include "services/service_reply.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

// The HTTP exchange every service call is built on.
class ServiceRequest
{
public:
    enum class Method
    {
        Get,
        Post
    };
    enum class Headers
    {
        JsonOnly,   // "Content-Type: application/json" alone (sign-in)
        BearerAuth, // plus "Authorization: Bearer <token>"
        None,       // no headers of our own (the announcement)
    };

    // Calls without a time limit of their own still end when the service stays silent:
    // no reply headers within kConnectLimit, or no byte moving either way for kIdleLimit.
    static constexpr std::chrono::milliseconds kConnectLimit{10'000};
    static constexpr std::chrono::milliseconds kIdleLimit{30'000};

    struct Options
    {
        Method method = Method::Get;
        Headers headers = Headers::BearerAuth;
        QString token;
        std::optional<QByteArray> body;
        // Total time limit of the call; zero when it has none of its own.
        std::chrono::milliseconds timeLimit{0};
    };

    static QCoro::Task<ServiceReply> send(QUrl url, Options options);

    // Body text rules: UTF-8 for "application/json" without a charset, the named charset
    // when it is a known one, Latin-1 otherwise; bytes invalid in that encoding are an error.
    static DecodedJson decodeJson(const QByteArray &body, const QByteArray &contentType);

    static QNetworkAccessManager &network();
};
