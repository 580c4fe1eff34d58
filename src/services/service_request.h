#pragma once

#include "services/service_reply.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QUrl>
#include <chrono>
#include <optional>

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

    // Calls without a time limit of their own still end when the service stays silent: the
    // request not sent within kConnectLimit, or no byte moving either way for the idle limit.
    // The idle limit also covers the wait for the reply headers, so a call whose reply the
    // service builds slowly (an import) gets a longer one.
    static constexpr std::chrono::milliseconds kConnectLimit{10'000};
    static constexpr std::chrono::milliseconds kIdleLimit{30'000};
    static constexpr std::chrono::milliseconds kImportIdleLimit{120'000};
    // Larger than the largest real catalogue (600 000 entries come to about 150 MB of JSON);
    // a reply past it is aborted rather than read into memory.
    static constexpr qint64 kReplyCap = qint64(512) * 1024 * 1024;

    struct Options
    {
        Method method = Method::Get;
        Headers headers = Headers::BearerAuth;
        QString token;
        std::optional<QByteArray> body;
        // Total time limit of the call; zero when it has none of its own.
        std::chrono::milliseconds timeLimit{0};
        std::chrono::milliseconds idleLimit = kIdleLimit;
    };

    // The exchange runs on the service network thread; the caller resumes on its own thread
    // with the whole reply.
    static QCoro::Task<ServiceReply> send(QUrl url, Options options);

    // Body text rules: UTF-8 for "application/json" without a charset, the named charset
    // when it is a known one, Latin-1 otherwise; bytes invalid in that encoding are an error.
    static DecodedJson decodeJson(const QByteArray &body, const QByteArray &contentType);
    // The body as UTF-8 under the same rules, or nothing with the error set.
    static std::optional<QByteArray> utf8Of(const QByteArray &body, const QByteArray &contentType,
                                            QString *error);
};
