#include "services/service_request.h"

#include "services/service_network_thread.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace {

struct ContentType
{
    QByteArray mimeType;
    QByteArray charset;
};

ContentType parseContentType(const QByteArray &header)
{
    const QList<QByteArray> parts = header.split(';');
    ContentType result{parts.value(0).trimmed().toLower(), {}};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && parameter.left(equals).trimmed().toLower() == "charset") {
            QByteArray value = parameter.mid(equals + 1).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            result.charset = value;
        }
    }
    return result;
}

// Returns the body as UTF-8 bytes, or an error when the bytes are invalid in their encoding.
std::optional<QByteArray> toUtf8(const QByteArray &body, const ContentType &type, QString *error)
{
    std::optional<QStringConverter::Encoding> encoding;
    if (!type.charset.isEmpty())
        encoding = QStringConverter::encodingForName(type.charset.constData());
    else if (type.mimeType == "application/json")
        encoding = QStringConverter::Utf8;

    // UTF-8 goes to the JSON parser as it is: the parser rejects malformed sequences itself,
    // and a 100 MB channel list is not copied twice.
    if (encoding == QStringConverter::Utf8)
        return body;
    if (!encoding || *encoding == QStringConverter::Latin1)
        return QString::fromLatin1(body).toUtf8();

    QStringDecoder decoder(*encoding);
    const QString text = decoder.decode(body);
    if (decoder.hasError()) {
        *error = QStringLiteral("Invalid %1 bytes in reply body").arg(QLatin1String(type.charset));
        return std::nullopt;
    }
    return text.toUtf8();
}

// Room past the end, so that a parser that reads a little beyond the last byte can take the
// body as it is.
constexpr qsizetype kSpareBytes = 64;

QByteArray headerOf(const QNetworkReply &reply, const char *name)
{
    return reply.rawHeader(name);
}

// Errors Qt derives from the HTTP status itself (404, 500, ...) leave the reply whole; any
// other error after the status line (connection cut mid-body, too many redirects) means the
// body cannot be trusted.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const bool fromStatus =
        (error >= QNetworkReply::ContentAccessDenied &&
         error <= QNetworkReply::UnknownContentError) ||
        (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    return error != QNetworkReply::NoError && !fromStatus;
}

QNetworkRequest buildRequest(const QUrl &url, const ServiceRequest::Options &options)
{
    QNetworkRequest request(url);
    // The Bearer header is a raw header and would follow a redirect to any host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    // A cookie set by one reply would otherwise go out with every later call, the header-free
    // announcement and the sign-in included.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (options.headers != ServiceRequest::Headers::None)
        request.setRawHeader("Content-Type", "application/json");
    if (options.headers == ServiceRequest::Headers::BearerAuth)
        request.setRawHeader("Authorization", "Bearer " + options.token.toUtf8());
    return request;
}

// The limits one exchange runs under; the first one broken aborts the reply and names itself.
class ReplyLimits
{
public:
    ReplyLimits(QNetworkReply *reply, const ServiceRequest::Options &options)
        : m_reply(reply), m_idleLimit(options.idleLimit)
    {
        arm(m_connect, ServiceRequest::kConnectLimit,
            QStringLiteral("No connection to the service within %1 ms")
                .arg(ServiceRequest::kConnectLimit.count()));
        arm(m_idle, m_idleLimit,
            QStringLiteral("Nothing moved for %1 ms").arg(m_idleLimit.count()));
        if (options.timeLimit.count() > 0)
            arm(m_total, options.timeLimit,
                QStringLiteral("No reply within %1 ms").arg(options.timeLimit.count()));

        QObject::connect(reply, &QNetworkReply::requestSent, &m_connect, &QTimer::stop);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_connect, &QTimer::stop);
        const auto moved = [this] { m_idle.start(m_idleLimit); };
        QObject::connect(reply, &QNetworkReply::uploadProgress, &m_idle, moved);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_idle, moved);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_idle,
                         [this, moved](qint64 received, qint64 total) {
                             moved();
                             if (received > ServiceRequest::kReplyCap ||
                                 total > ServiceRequest::kReplyCap)
                                 breakLimit(QStringLiteral("The reply is larger than %1 bytes")
                                                .arg(ServiceRequest::kReplyCap));
                         });
    }

    // Why the reply was aborted; empty when no limit was broken.
    const QString &breach() const { return m_breach; }

private:
    void arm(QTimer &timer, std::chrono::milliseconds limit, const QString &reason)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, m_reply, [this, reason] { breakLimit(reason); });
        timer.start(limit);
    }

    void breakLimit(const QString &reason)
    {
        if (!m_breach.isEmpty())
            return;
        m_breach = reason;
        m_reply->abort();
    }

    QNetworkReply *m_reply;
    std::chrono::milliseconds m_idleLimit;
    QTimer m_connect;
    QTimer m_idle;
    QTimer m_total;
    QString m_breach;
};

// One exchange, on the thread of `manager`.
QCoro::Task<ServiceReply> exchange(QNetworkAccessManager &manager, QUrl url,
                                   ServiceRequest::Options options)
{
    const QNetworkRequest request = buildRequest(url, options);
    QNetworkReply *reply = options.method == ServiceRequest::Method::Post
                               ? manager.post(request, options.body.value_or(QByteArray()))
                               : manager.get(request);
    reply->setParent(nullptr);
    std::unique_ptr<QNetworkReply> owner(reply);
    ReplyLimits limits(reply, options);

    // Taken in as it arrives, into room made once from the announced length, so that a 50 MB
    // body is neither grown step by step nor held twice. Room is made only for a body under
    // the cap, since a larger one is aborted anyway.
    QByteArray received;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > 0 && announced <= ServiceRequest::kReplyCap)
            received.reserve(qsizetype(announced) + kSpareBytes);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply,
                     [&] { received.append(reply->readAll()); });

    co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));

    ServiceReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!limits.breach().isEmpty())
        result.transportError = limits.breach();
    else if (reply->error() == QNetworkReply::InsecureRedirectError)
        result.transportError = QStringLiteral("Refused a redirect to another origin");
    else if (!status.isValid() || isTransportError(reply->error()))
        result.transportError = reply->errorString();
    else {
        result.status = status.toInt();
        received.append(reply->readAll());
        result.body = std::move(received);
        result.contentType = headerOf(*reply, "Content-Type");
    }
    co_return result;
}

QCoro::Task<void> deliverExchange(QNetworkAccessManager &manager, QUrl url,
                                  ServiceRequest::Options options,
                                  std::shared_ptr<QPromise<ServiceReply>> promise)
{
    promise->addResult(co_await exchange(manager, std::move(url), std::move(options)));
    promise->finish();
}

} // namespace

DecodedJson ServiceRequest::decodeJson(const QByteArray &body, const QByteArray &contentType)
{
    DecodedJson result;
    const std::optional<QByteArray> utf8 = utf8Of(body, contentType, &result.error);
    if (!utf8)
        return result;
    QJsonParseError parseError;
    result.document = QJsonDocument::fromJson(*utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        result.error = QStringLiteral("Invalid JSON at offset %1: %2")
                           .arg(parseError.offset)
                           .arg(parseError.errorString());
    return result;
}

std::optional<QByteArray> ServiceRequest::utf8Of(const QByteArray &body,
                                                 const QByteArray &contentType, QString *error)
{
    return toUtf8(body, parseContentType(contentType), error);
}

QCoro::Task<ServiceReply> ServiceRequest::send(QUrl url, Options options)
{
    auto promise = std::make_shared<QPromise<ServiceReply>>();
    QFuture<ServiceReply> reply = promise->future();
    promise->start();
    ServiceNetworkThread::instance().post(
        [promise, url = std::move(url), options = std::move(options)](
            QNetworkAccessManager &manager) { deliverExchange(manager, url, options, promise); });
    co_return co_await reply;
}
