#pragma once

#include "services/service_error.h"
#include "services/service_reply.h"
#include "services/service_request.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <functional>
#include <optional>

// One call to the service under the request pattern every endpoint shares: the base URL and
// the token are read anew, the reply counts only with status 200 and "success" exactly true,
// and a failure becomes one console line and the operation's empty result.
class ServiceCall
{
public:
    struct Request
    {
        QString operation; // names the console line: "<operation> error: <error>"
        ServiceRequest::Method method = ServiceRequest::Method::Get;
        QString pathAndQuery;
        std::optional<QByteArray> body;
        std::chrono::milliseconds timeLimit{0};
        std::chrono::milliseconds idleLimit = ServiceRequest::kIdleLimit;
        ServiceRequest::Headers headers = ServiceRequest::Headers::BearerAuth;
    };

    // Bodies at least this large are decoded on a worker thread: a channel list of 200 000
    // entries takes longer than many frames to parse.
    static constexpr qsizetype kWorkerDecodeBytes = qsizetype{256} * 1024;

    // Sends the request to the current base URL with the current token. Throws ServiceError
    // when the base URL is unusable or no reply came.
    static QCoro::Task<ServiceReply> exchange(Request request);
    // The reply body as a JSON object under the charset rules. Throws ServiceError.
    static QJsonObject decodeObject(const ServiceReply &reply);
    static bool succeeded(const QJsonObject &reply);
    static void logFailure(const QString &operation, const QString &error);

    // The request pattern for read operations: `read` turns an accepted reply into the result
    // and throws ServiceError when the payload has the wrong shape.
    template<typename Result>
    static QCoro::Task<Result> authenticated(Request request, Result empty,
                                             std::function<Result(const QJsonObject &)> read)
    {
        return authenticatedReply<Result>(
            std::move(request), std::move(empty),
            [read = std::move(read)](const ServiceReply &reply) -> std::optional<Result> {
                const QJsonObject object = decodeObject(reply);
                if (!succeeded(object))
                    return std::nullopt;
                return read(object);
            });
    }

    // The same pattern for a reader of the reply's bytes: `readReply` gives the result, nothing
    // when "success" is not true, or throws ServiceError.
    template<typename Result>
    static QCoro::Task<Result>
    authenticatedReply(Request request, Result empty,
                       std::function<std::optional<Result>(const ServiceReply &)> readReply)
    {
        try {
            const ServiceReply reply = co_await exchange(request);
            if (reply.status != 200)
                co_return empty;
            Outcome<Result> outcome;
            if (reply.body.size() >= kWorkerDecodeBytes)
                outcome =
                    co_await QtConcurrent::run(&ServiceCall::interpret<Result>, reply, readReply);
            else
                outcome = interpret<Result>(reply, readReply);
            if (!outcome.error.isEmpty())
                throw ServiceError(outcome.error);
            co_return outcome.result.value_or(empty);
        } catch (const ServiceError &error) {
            logFailure(request.operation, error.message());
            co_return empty;
        }
    }

private:
    // What became of an accepted status: the result, nothing ("success" not true), or an
    // error. Carried as a value so that it can come back from a worker thread.
    template<typename Result> struct Outcome
    {
        std::optional<Result> result;
        QString error;
    };

    template<typename Result>
    static Outcome<Result>
    interpret(const ServiceReply &reply,
              const std::function<std::optional<Result>(const ServiceReply &)> &read)
    {
        try {
            return {read(reply), {}};
        } catch (const ServiceError &error) {
            return {std::nullopt, error.message()};
        }
    }
};
