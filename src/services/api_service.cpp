#include "services/api_service.h"

#include "platform/app_info.h"
#include "platform/platform_registry.h"
#include "services/device_id_service.h"
#include "services/service_error.h"
#include "services/service_request.h"
#include "services/service_url.h"

#include <QJsonObject>

namespace {

QVariantMap connectionFailure(const QString &error)
{
    return {{QStringLiteral("success"), false},
            {QStringLiteral("message"), QString::fromUtf8(ApiService::kConnectionFailurePrefix) + error}};
}

QVariantMap refusal(const QJsonObject &reply)
{
    const QJsonValue message = reply.value(QLatin1String("message"));
    const QString text = message.isUndefined() || message.isNull()
                             ? QString::fromLatin1(ApiService::kRegistrationUnavailable)
                             : message.toVariant().toString();
    return {{QStringLiteral("success"), false}, {QStringLiteral("message"), text}};
}

QByteArray bootstrapBody(const QString &deviceId)
{
    const QJsonObject body{{QStringLiteral("device_id"), deviceId},
                           {QStringLiteral("platform"), QStringLiteral("macos")},
                           {QStringLiteral("app_version"), AppInfo::version()}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QCoro::Task<void> storeCredential(const char *key, const QString &value)
{
    CredentialStore *credentials = PlatformRegistry::instance().credentials();
    if (!credentials)
        throw ServiceError(QStringLiteral("Credential store unavailable"));
    const CredentialWrite written = co_await credentials->write(QString::fromLatin1(key), value);
    if (!written.ok)
        throw ServiceError(written.error);
}

QString requireString(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        throw ServiceError(QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key)));
    return value.toString();
}

// Sign-in steps that may fail; any failure surfaces as a ServiceError.
QCoro::Task<QVariantMap> signIn()
{
    const QUrl url = ServiceUrl::build(QLatin1String(ApiService::kBootstrapPath));
    PreferenceStore *preferences = ServiceUrl::requirePreferences();
    const QString deviceId = DeviceIdService::getOrCreateDeviceId();

    ServiceRequest::Options options;
    options.method = ServiceRequest::Method::Post;
    options.headers = ServiceRequest::Headers::JsonOnly;
    options.body = bootstrapBody(deviceId);
    const ServiceReply reply = co_await ServiceRequest::send(url, options);
    if (!reply.arrived())
        throw ServiceError(reply.transportError);

    const DecodedJson decoded = ServiceRequest::decodeJson(reply.body, reply.contentType);
    if (!decoded.ok())
        throw ServiceError(decoded.error);
    if (!decoded.document.isObject())
        throw ServiceError(QStringLiteral("Reply is not a JSON object"));
    const QJsonObject object = decoded.document.object();
    if (reply.status != 200 || object.value(QLatin1String("success")) != QJsonValue(true))
        co_return refusal(object);

    co_await storeCredential(ApiService::kTokenKey, requireString(object, "token"));
    const QJsonObject device = object.value(QLatin1String("device")).toObject();
    if (!preferences->setText(QString::fromLatin1(ApiService::kDeviceIdKey),
                              requireString(device, "device_id")))
        throw ServiceError(QStringLiteral("Preference store write failed"));
    const QJsonValue password = device.value(QLatin1String("password"));
    if (!password.isUndefined() && !password.isNull())
        co_await storeCredential(ApiService::kDevicePasswordKey, requireString(device, "password"));

    co_return QVariantMap{{QStringLiteral("success"), true},
                          {QStringLiteral("device"), object.value(QLatin1String("device")).toVariant()}};
}

QCoro::Task<std::optional<QString>> readCredential(const char *key)
{
    CredentialStore *credentials = PlatformRegistry::instance().credentials();
    if (!credentials)
        co_return std::nullopt;
    const CredentialRead read = co_await credentials->read(QString::fromLatin1(key));
    co_return read.value;
}

} // namespace

QString ApiService::getBaseUrl()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    std::optional<QString> stored;
    if (preferences)
        stored = preferences->getText(QString::fromLatin1(kBaseUrlKey));
    QString base = stored.value_or(QString::fromLatin1(kDefaultBaseUrl)).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QCoro::Task<std::optional<QString>> ApiService::getToken()
{
    return readCredential(kTokenKey);
}

QCoro::Task<bool> ApiService::isAuthenticated()
{
    const std::optional<QString> token = co_await getToken();
    co_return token.has_value() && !token->isEmpty();
}

std::optional<QString> ApiService::getActiveDeviceId()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        return std::nullopt;
    return preferences->getText(QString::fromLatin1(kDeviceIdKey));
}

QCoro::Task<std::optional<QString>> ApiService::getSavedPassword()
{
    return readCredential(kDevicePasswordKey);
}

QCoro::Task<QVariantMap> ApiService::bootstrap()
{
    try {
        co_return co_await signIn();
    } catch (const ServiceError &error) {
        co_return connectionFailure(error.message());
    }
}
