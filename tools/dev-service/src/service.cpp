/*
 * Joins the HTTP server, the database, the request log and the three route groups into one
 * service. bind() comes first: it opens the socket, stores the base address and registers the
 * handlers; run() then blocks until stop() is called. A request is logged before it is routed, an
 * exception from a handler becomes a JSON 500 reply, and an error reply without a body gets a JSON
 * message.
 */
#include "service.h"

#include "demo_media_generator.h"
#include "json_reply.h"

#include <exception>
#include <utility>

namespace {

constexpr int workerThreads = 32;
constexpr int forbidden = 403;
constexpr int internalError = 500;

// rfind() with position 0 tests for a prefix. The last form is an IPv4 loopback client seen
// through an IPv6 socket.
bool isLoopback(const std::string &address)
{
    return address.rfind("127.", 0) == 0 || address == "::1" ||
           address.rfind("::ffff:127.", 0) == 0;
}

QString statusMessage(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("Bad request");
    case 404:
        return QStringLiteral("Not found");
    case 405:
        return QStringLiteral("Method not allowed");
    // The text repeats the size of maxRequestBodyBytes, so the two must change together.
    case 413:
        return QStringLiteral("Request body too large (limit 1 MiB)");
    case 414:
        return QStringLiteral("Request address too long");
    default:
        return QStringLiteral("Request failed with HTTP status %1").arg(status);
    }
}

} // namespace

// Members are built in the order the header declares them, so the database, streamer and base
// address must stay above the routes that receive them. The cache size is widened before
// multiplying, since 2048 MiB in bytes would already overflow an int.
Service::Service(const ServiceOptions &options)
    : m_options(options), m_database(options.m_dataDir + QStringLiteral("/service.sqlite3")),
      m_requestLog(options.m_dataDir + QStringLiteral("/requests.jsonl")),
      m_streamer(DemoMediaGenerator::findFfmpeg()),
      m_api(m_database, m_fallbackBase, std::chrono::seconds(options.m_xtreamCacheSeconds),
            std::size_t(options.m_replyCacheMib) * 1024 * 1024),
      m_panel(m_database),
      m_media(m_database, options.m_dataDir + QStringLiteral("/media"), m_streamer)
{}

int Service::bind()
{
    const std::string host = m_options.m_host.toStdString();
    int port = m_options.m_port;
    if (port == 0)
        port = m_server.bind_to_any_port(host);
    else if (!m_server.bind_to_port(host, port))
        port = -1;
    if (port <= 0)
        return -1;
    const QString shownHost = m_options.m_host.contains(QLatin1Char(':'))
                                  ? QStringLiteral("[%1]").arg(m_options.m_host)
                                  : m_options.m_host;
    m_fallbackBase = QStringLiteral("http://%1:%2").arg(shownHost).arg(port);
    configureServer();
    return port;
}

bool Service::run()
{
    return m_server.listen_after_bind();
}

void Service::stop()
{
    // run() returns only after the worker threads finish, so a handler still sending a stream
    // would hold up the shutdown.
    m_streamer.stopAll();
    m_server.stop();
}

void Service::configureServer()
{
    // The server takes ownership of the pool. A connection occupies a worker while it is served,
    // so this bounds how many are served at once.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(workerThreads); };
    m_server.set_payload_max_length(maxRequestBodyBytes);
    m_server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &) {
        m_requestLog.record(request);
        // Unhandled lets the request continue to its route; Handled would end it here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server.set_error_handler(&Service::fillEmptyError);
    m_server.set_exception_handler(
        [](const httplib::Request &, httplib::Response &response, std::exception_ptr error) {
            QString message = QStringLiteral("Internal error");
            try {
                // Rethrowing is how the stored exception's text is reached; one not derived from
                // std::exception keeps the plain message.
                std::rethrow_exception(std::move(error));
            } catch (const std::exception &exception) {
                message += QStringLiteral(": ") + QString::fromUtf8(exception.what());
            } catch (...) {
            }
            JsonReply::sendError(response, internalError, message);
        });
    m_api.registerOn(m_server);
    m_panel.registerOn(m_server);
    m_media.registerOn(m_server);
    m_server.Get("/dev/requests",
                 [this](const httplib::Request &request, httplib::Response &response) {
                     serveRequestLog(request, response);
                 });
}

void Service::serveRequestLog(const httplib::Request &request, httplib::Response &response)
{
    if (!isLoopback(request.remote_addr)) {
        JsonReply::sendError(response, forbidden,
                             QStringLiteral("The request log is only served to loopback clients"));
        return;
    }
    response.set_content(m_requestLog.contents(), "application/x-ndjson");
}

void Service::fillEmptyError(const httplib::Request &, httplib::Response &response)
{
    // A streamed reply also has an empty body, so the provider is checked too. Errors that a route
    // has already described stay as they are.
    if (response.body.empty() && !response.content_provider_)
        JsonReply::sendError(response, response.status, statusMessage(response.status));
}
