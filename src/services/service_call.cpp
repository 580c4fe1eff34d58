/*
 * Carries out one request to the service and interprets the reply's JSON. exchange builds and
 * checks the URL, fetches the token if the request needs one, and sends; decodeObject and
 * succeeded then judge the body. Failures travel as ServiceError up to authenticatedReply in the
 * header, which reports them through logFailure.
 */
#include "services/service_call.h"

#include "platform/logging_categories.h"
#include "services/api_service.h"
#include "services/service_url.h"

namespace {

// "." and ".." survive percent-encoding (dots are never escaped) and the HTTP layer resolves
// them, so an identifier that is one would send the request elsewhere.
void refusePathSteps(const QUrl &url)
{
    // Only whole segments count: "/a/../b" is refused, "/a..b" passes.
    const QStringList segments = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
    if (segments.contains(QLatin1String(".")) || segments.contains(QLatin1String("..")))
        throw ServiceError(QStringLiteral("Refused a path step in %1").arg(url.path()));
}

} // namespace

QCoro::Task<ServiceReply> ServiceCall::exchange(Request request)
{
    const QUrl url = ServiceUrl::build(request.pathAndQuery);
    refusePathSteps(url);
    ServiceRequest::Options options;
    options.method = request.method;
    options.headers = request.headers;
    options.body = request.body;
    options.timeLimit = request.timeLimit;
    options.idleLimit = request.idleLimit;
    if (request.headers == ServiceRequest::Headers::BearerAuth)
        options.token = co_await ApiService::requireToken();
    const ServiceReply reply = co_await ServiceRequest::send(url, options);
    // Only a missing reply throws here; a 404 is returned like any other reply, so the caller has
    // to check the status.
    if (!reply.arrived())
        throw ServiceError(reply.transportError);
    co_return reply;
}

QJsonObject ServiceCall::decodeObject(const ServiceReply &reply)
{
    const DecodedJson decoded = ServiceRequest::decodeJson(reply.body, reply.contentType);
    if (!decoded.ok())
        throw ServiceError(decoded.error);
    if (!decoded.document.isObject())
        throw ServiceError(QStringLiteral("Reply is not a JSON object"));
    return decoded.document.object();
}

bool ServiceCall::succeeded(const QJsonObject &reply)
{
    // Compared with a JSON true, so a missing member, 1 or "true" all count as failure.
    return reply.value(QLatin1String("success")) == QJsonValue(true);
}

void ServiceCall::logFailure(const QString &operation, const QString &error)
{
    qCInfo(lcService).noquote() << operation + QStringLiteral(" error: ") + error;
}
