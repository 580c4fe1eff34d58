/*
 * Downloads a document over http or https, either into memory or piece by piece into a receiver,
 * and turns a failure into a message for the user. The in-memory overload only collects the pieces
 * of the streaming one, so the link checks, redirects, time limits and size limit hold for both.
 * Callers learn of a failure from m_ok, and m_error then says why.
 */
#include "http_fetcher.h"

#include <httplib.h>

namespace {

constexpr qsizetype maxDocumentBytes = qsizetype{64} * 1024 * 1024;
constexpr int connectTimeoutSeconds = 10;
constexpr int readTimeoutSeconds = 30;
constexpr int httpOk = 200;

HttpFetcher::Result failure(const QString &message)
{
    return {false, {}, message};
}

std::string pathWithQuery(const QUrl &url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (url.hasQuery())
        path += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return path.toStdString();
}

} // namespace

HttpFetcher::Result HttpFetcher::get(const QUrl &url)
{
    QByteArray body;
    Result result = get(url, [&body](QByteArrayView piece) {
        body.append(piece);
        return true;
    });
    // Set on failure too, so the body can hold the pieces that came before the download broke off;
    // check m_ok first.
    result.m_body = body;
    return result;
}

HttpFetcher::Result HttpFetcher::get(const QUrl &url, const Receiver &receive)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return failure(QStringLiteral("Invalid link: only http and https addresses are supported"));
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const std::string origin = QStringLiteral("%1://%2:%3")
                                   .arg(scheme, url.host(QUrl::FullyEncoded))
                                   .arg(url.port(defaultPort))
                                   .toStdString();
    httplib::Client client(origin);
    if (!client.is_valid())
        return failure(QStringLiteral("Invalid link: %1").arg(url.toDisplayString()));
    client.set_follow_location(true);
    client.set_connection_timeout(connectTimeoutSeconds);
    client.set_read_timeout(readTimeoutSeconds);
    if (!url.userName().isEmpty())
        client.set_basic_auth(url.userName().toStdString(), url.password().toStdString());

    int status = 0;
    qsizetype received = 0;
    bool tooLarge = false;
    const httplib::Result result = client.Get(
        pathWithQuery(url),
        [&status](const httplib::Response &response) {
            // Bodies of failed requests (error pages) are not the document.
            status = response.status;
            return status == httpOk;
        },
        [&](const char *data, size_t length) {
            // Counted before the piece is handed on, so a receiver never gets more than 64 MiB; a
            // document of exactly that size still passes.
            received += static_cast<qsizetype>(length);
            if (received > maxDocumentBytes) {
                tooLarge = true;
                return false;
            }
            return receive(QByteArrayView(data, static_cast<qsizetype>(length)));
        });
    if (tooLarge)
        return failure(QStringLiteral("The document at %1 is larger than 64 MiB").arg(url.host()));
    // Tested before the result, because refusing the body above also makes the result an error,
    // one that would hide the HTTP status. A status of 0 means no response arrived.
    if (status != 0 && status != httpOk)
        return failure(QStringLiteral("Download from %1 failed with HTTP status %2")
                           .arg(url.host())
                           .arg(status));
    if (!result)
        return failure(
            QStringLiteral("Could not download from %1: %2")
                .arg(url.host(), QString::fromStdString(httplib::to_string(result.error()))));
    return {true, {}, {}};
}
