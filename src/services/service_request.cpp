#include "services/service_request.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>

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

QByteArray headerOf(const QNetworkReply &reply, const char *name)
{
    return reply.rawHeader(name);
}

} // namespace

QNetworkAccessManager &ServiceRequest::network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

DecodedJson ServiceRequest::decodeJson(const QByteArray &body, const QByteArray &contentType)
{
    DecodedJson result;
    const std::optional<QByteArray> utf8 =
        toUtf8(body, parseContentType(contentType), &result.error);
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

QCoro::Task<ServiceReply> ServiceRequest::send(QUrl url, Options options)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(kIdleLimit.count()));
    if (options.headers != Headers::None)
        request.setRawHeader("Content-Type", "application/json");
    if (options.headers == Headers::BearerAuth)
        request.setRawHeader("Authorization", "Bearer " + options.token.toUtf8());

    QNetworkAccessManager &manager = network();
    QNetworkReply *reply = options.method == Method::Post
                               ? manager.post(request, options.body.value_or(QByteArray()))
                               : manager.get(request);
    reply->setParent(nullptr);
    std::unique_ptr<QNetworkReply> owner(reply);

    bool timedOut = false;
    QTimer timeLimit;
    timeLimit.setSingleShot(true);
    QObject::connect(&timeLimit, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    if (options.timeLimit.count() > 0)
        timeLimit.start(options.timeLimit);

    bool connectExpired = false;
    QTimer connectLimit;
    connectLimit.setSingleShot(true);
    QObject::connect(&connectLimit, &QTimer::timeout, reply, [&] {
        connectExpired = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &connectLimit, &QTimer::stop);
    connectLimit.start(kConnectLimit);

    co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));

    ServiceReply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        result.transportError =
            QStringLiteral("No reply within %1 ms").arg(options.timeLimit.count());
    } else if (connectExpired) {
        result.transportError =
            QStringLiteral("The service did not answer within %1 ms").arg(kConnectLimit.count());
    } else if (!status.isValid()) {
        result.transportError = reply->errorString();
    } else {
        result.status = status.toInt();
        result.body = reply->readAll();
        result.contentType = headerOf(*reply, "Content-Type");
    }
    co_return result;
}
