/*
 * Talks to the backend for the rest of the program: signs the device in, keeps the resulting
 * token, device id and password in the platform stores, and turns replies into catalogues, records
 * or result maps. Sign-in builds its own request and sends it through ServiceRequest, while the
 * later operations describe a ServiceCall::Request and leave the exchange to ServiceCall. The
 * credential and preference stores are the only state that links one call to the next, so
 * bootstrap() has to store a token before requireToken() can find one. Inside, trouble travels as
 * ServiceError; the map-returning operations and deletePlaylist() catch it and turn it into a
 * result.
 */
#include "services/api_service.h"

#include "platform/app_info.h"
#include "platform/logging_categories.h"
#include "platform/platform_registry.h"
#include "services/channel_ingest.h"
#include "services/device_id_service.h"
#include "services/service_call.h"
#include "services/service_error.h"
#include "services/service_request.h"
#include "services/service_url.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// The prefix is Arabic text, so it must be decoded as UTF-8; fromLatin1() would turn each of its
// bytes into a separate wrong character.
QVariantMap connectionFailure(const QString &error)
{
    return {{QStringLiteral("success"), false},
            {QStringLiteral("message"),
             QString::fromUtf8(ApiService::kConnectionFailurePrefix) + error}};
}

// Only a missing or null "message" gives the fixed text. An empty string from the service is
// passed on as it is, and a number such as 5 becomes "5".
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

// The coroutine keeps a raw pointer and a reference, not copies, so the caller must co_await it in
// the same expression that creates the arguments. A temporary passed as the value then lives until
// the write has finished.
QCoro::Task<void> storeCredential(const char *key, const QString &value)
{
    CredentialStore *credentials = PlatformRegistry::instance().credentials();
    if (!credentials)
        throw ServiceError(QStringLiteral("Credential store unavailable"));
    const CredentialWrite written = co_await credentials->write(QString::fromLatin1(key), value);
    if (!written.ok)
        throw ServiceError(written.error);
}

// A missing key reads as Undefined and is rejected like any other non-string. An empty string
// passes, so callers that need content must test for it themselves.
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
    // The URL, the preference store and the device id are obtained before the request is sent, so
    // an error thrown by one of them ends the sign-in before the service has been contacted.
    const QUrl url = ServiceUrl::build(QLatin1String(ApiService::kBootstrapPath));
    PreferenceStore *preferences = ServiceUrl::requirePreferences();
    const QString deviceId = DeviceIdService::getOrCreateDeviceId();

    ServiceRequest::Options options;
    options.method = ServiceRequest::Method::Post;
    options.headers = ServiceRequest::Headers::JsonOnly;
    options.body = bootstrapBody(deviceId);
    options.timeLimit = ApiService::kSignInTimeLimit;
    const ServiceReply reply = co_await ServiceRequest::send(url, options);
    if (!reply.arrived())
        throw ServiceError(reply.transportError);

    const DecodedJson decoded = ServiceRequest::decodeJson(reply.body, reply.contentType);
    if (!decoded.ok())
        throw ServiceError(decoded.error);
    if (!decoded.document.isObject())
        throw ServiceError(QStringLiteral("Reply is not a JSON object"));
    const QJsonObject object = decoded.document.object();
    // The comparison is strict: "success" must be the JSON value true, so 1 or "true" counts as a
    // refusal. The body is decoded before the status is looked at, which lets an error status with
    // a JSON body still deliver its own message.
    if (reply.status != 200 || object.value(QLatin1String("success")) != QJsonValue(true))
        co_return refusal(object);

    // The token is checked before the first write, so an unusable one leaves the stored
    // credentials as they were.
    const QString token = requireString(object, "token");
    if (!ApiService::isUsableToken(token))
        throw ServiceError(QStringLiteral("The token holds characters outside visible ASCII"));
    co_await storeCredential(ApiService::kTokenKey, token);
    // A "device" that is missing or not an object becomes an empty object here, and
    // requireString() then rejects it for lack of "device_id".
    const QJsonObject device = object.value(QLatin1String("device")).toObject();
    if (!preferences->setText(QString::fromLatin1(ApiService::kDeviceIdKey),
                              requireString(device, "device_id")))
        throw ServiceError(QStringLiteral("Preference store write failed"));
    // The password is optional. Absent or null leaves the stored password untouched, while a value
    // of another type than text fails the sign-in.
    const QJsonValue password = device.value(QLatin1String("password"));
    if (!password.isUndefined() && !password.isNull())
        co_await storeCredential(ApiService::kDevicePasswordKey, requireString(device, "password"));

    co_return QVariantMap{
        {QStringLiteral("success"), true},
        {QStringLiteral("device"), object.value(QLatin1String("device")).toVariant()}};
}

// Gives a missing store the same shape as a failed read, so callers need to test only "ok" and can
// take the reason from "error" or "fault". The console line is printed only when an existing store
// fails to read; an entry that is simply absent is not an error here.
QCoro::Task<CredentialRead> readCredentialOrError(const char *key)
{
    CredentialStore *credentials = PlatformRegistry::instance().credentials();
    if (!credentials)
        co_return CredentialRead{false, std::nullopt, QStringLiteral("no credential store"),
                                 CredentialFault::Missing};
    CredentialRead read = co_await credentials->read(QString::fromLatin1(key));
    if (!read.ok)
        qCInfo(lcService).noquote() << "Credential store error:" << read.error;
    co_return read;
}

// Passes on the value alone, so the caller cannot tell a missing store from an entry that was
// never written. Code that needs the difference must use readCredentialOrError().
QCoro::Task<std::optional<QString>> readCredential(const char *key)
{
    co_return (co_await readCredentialOrError(key)).value;
}

} // namespace

QString ApiService::getBaseUrl()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    std::optional<QString> stored;
    if (preferences)
        stored = preferences->getText(QString::fromLatin1(kBaseUrlKey));
    // The default replaces only an override that is not set at all; a stored blank text yields an
    // empty base. Trimming has to come before the slashes are cut, because a trailing space would
    // hide them: " host// " becomes "host//" and then "host". The request paths in this code begin
    // with their own slash.
    QString base = stored.value_or(QString::fromLatin1(kDefaultBaseUrl)).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QCoro::Task<std::optional<QString>> ApiService::getToken()
{
    return readCredential(kTokenKey);
}

QCoro::Task<QString> ApiService::requireToken()
{
    // The three checks run from the store to the content, so the error tells an unreadable store,
    // an absent token and an unusable one apart. The character check is repeated here although
    // signIn() makes it before writing, which covers a value that reached the store by another
    // way.
    const CredentialRead read = co_await readCredentialOrError(kTokenKey);
    if (!read.ok)
        throw ServiceError(QStringLiteral("The access token cannot be read: ") + read.error);
    if (!read.value || read.value->isEmpty())
        throw ServiceError(QStringLiteral("No access token is stored"));
    if (!isUsableToken(*read.value))
        throw ServiceError(
            QStringLiteral("The stored token holds characters outside visible ASCII"));
    co_return *read.value;
}

// Probes the store by reading the token entry and looks only at the fault, so whether a token is
// present plays no part in the answer.
QCoro::Task<CredentialFault> ApiService::credentialStoreFault()
{
    co_return (co_await readCredentialOrError(kTokenKey)).fault;
}

bool ApiService::isUsableToken(const QString &token)
{
    // Accepts 0x21 to 0x7E, which leaves out the space, the control characters and DEL: "a b"
    // fails on its space. The test for an empty text is needed because all_of() is true for an
    // empty range.
    return !token.isEmpty() && std::all_of(token.cbegin(), token.cend(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7F;
    });
}

// Answers from the credential store without asking the service, so a token the service no longer
// accepts still counts as signed in.
QCoro::Task<bool> ApiService::isAuthenticated()
{
    const std::optional<QString> token = co_await getToken();
    co_return token.has_value() && !token->isEmpty();
}

// This is the id the service returned at sign-in, stored under kDeviceIdKey, and not the one from
// DeviceIdService that bootstrapBody() sends.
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
        // The co_await must stay inside the try: the exception of signIn() is rethrown at the
        // point where its task is awaited. A refusal is no exception; its map passes through
        // unchanged, without the connection prefix.
        co_return co_await signIn();
    } catch (const ServiceError &error) {
        co_return connectionFailure(error.message());
    }
}

namespace {

// For ASCII constants only. The Arabic texts in ApiService need QString::fromUtf8() instead.
QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

QString playlistPath(qint64 playlistId, const QString &rest)
{
    // The order of the two arg() calls matters. "rest" may hold percent-encoded bytes such as
    // "%2F", which a later arg() would take for a place marker, so it must be inserted last.
    // Playlist 7 with "/channels" gives "/api/v1/web-player/playlist/7/channels".
    return QStringLiteral("/api/v1/web-player/playlist/%1%2").arg(playlistId).arg(rest);
}

// Keeps "nothing there" apart from "wrong shape": an absent or null key is an empty list, while a
// text, number or object under that key throws.
QJsonArray requireList(const QJsonObject &reply, const char *key)
{
    const QJsonValue value = reply.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ServiceError(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    return value.toArray();
}

QJsonObject requireObject(QJsonValueConstRef item, const char *key)
{
    if (!item.isObject())
        throw ServiceError(
            QStringLiteral("An item of \"%1\" is not an object").arg(QLatin1String(key)));
    return item.toObject();
}

// All or nothing: a single item that is not an object, null included, throws and discards the
// items already gathered, so a caller never works with a partial list.
QList<QJsonObject> requireObjects(const QJsonObject &reply, const char *key)
{
    const QJsonArray list = requireList(reply, key);
    QList<QJsonObject> objects;
    objects.reserve(list.size());
    for (const QJsonValueConstRef item : list)
        objects << requireObject(item, key);
    return objects;
}

// Takes text and numbers alike, so 12 becomes "12". Absent and null both give an empty text.
QString textOf(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull() ? QString() : value.toVariant().toString();
}

// The fallback stands in only for an absent or null message. An empty message from the service is
// kept.
QString messageOr(const QJsonObject &reply, const QString &fallback)
{
    const QJsonValue message = reply.value(QLatin1String("message"));
    return message.isUndefined() || message.isNull() ? fallback : textOf(message);
}

QVariantMap outcome(bool success, const QString &message)
{
    return {{QStringLiteral("success"), success}, {QStringLiteral("message"), message}};
}

// The operation name is what identifies the call in its console line when it fails, and
// pathAndQuery must arrive with its variable parts already percent-encoded.
ServiceCall::Request getRequest(const char *operation, QString pathAndQuery)
{
    ServiceCall::Request request;
    request.operation = text(operation);
    request.pathAndQuery = std::move(pathAndQuery);
    return request;
}

// Differs from getRequest() in the method alone; an operation with a body has to set it on the
// result, as addPlaylist() does.
ServiceCall::Request postRequest(const char *operation, QString pathAndQuery)
{
    ServiceCall::Request request = getRequest(operation, std::move(pathAndQuery));
    request.method = ServiceRequest::Method::Post;
    return request;
}

} // namespace

QString ApiService::encodeComponent(const QString &value)
{
    // The encoded form is pure ASCII, so reading it as Latin-1 loses nothing. Slashes and
    // separators are encoded as well: "a/b" becomes "a%2Fb" and "a b&c" becomes "a%20b%26c".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ApiService::configPath(const QString &version, const QString &model)
{
    // Both values go into one arg() call, which fills the markers in a single pass. With two
    // chained calls, a "%2F" in the encoded version would be taken for the marker %2.
    return QStringLiteral("/api/v1/web-player/config?app_version=%1&device_model=%2")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(version)),
             QString::fromLatin1(QUrl::toPercentEncoding(model)));
}

QCoro::Task<std::optional<QJsonObject>> ApiService::fetchConfig()
{
    using Result = std::optional<QJsonObject>;
    return ServiceCall::authenticated<Result>(
        getRequest("Fetch config", configPath(AppInfo::version(), text(kDeviceModel))),
        std::nullopt, [](const QJsonObject &reply) -> Result { return reply; });
}

// Uses authenticatedReply() because ChannelIngest needs the raw bytes and the content type; the
// other read operations receive an already decoded object. The fallback is the shared empty
// catalogue, so the caller gets a valid pointer on failure too.
QCoro::Task<SharedCatalog> ApiService::fetchChannels(qint64 playlistId)
{
    ServiceCall::Request request =
        getRequest("Fetch channels", playlistPath(playlistId, QStringLiteral("/channels")));
    // The service may fetch and convert the playlist's source before it answers.
    request.idleLimit = ServiceRequest::kImportIdleLimit;
    return ServiceCall::authenticatedReply<SharedCatalog>(
        request, ChannelCatalog::empty(),
        [](const ServiceReply &reply) { return readChannels(reply.body, reply.contentType); });
}

std::optional<SharedCatalog> ApiService::readChannels(const QByteArray &body,
                                                      const QByteArray &contentType)
{
    return ChannelIngest::read(body, contentType);
}

// The stream id is encoded before it enters the path, so "12/3" stays one segment, "12%2F3". A
// reply without "programs" or "source" gives an empty list or text, but a program that is not an
// object throws.
QCoro::Task<LiveEpg> ApiService::fetchLiveEpg(qint64 playlistId, QString streamId)
{
    ServiceCall::Request request = getRequest(
        "Fetch EPG",
        playlistPath(playlistId, QStringLiteral("/live/%1/epg").arg(encodeComponent(streamId))));
    request.timeLimit = kEpgTimeLimit;
    return ServiceCall::authenticated<LiveEpg>(request, {}, [](const QJsonObject &reply) {
        return LiveEpg{requireObjects(reply, "programs"),
                       textOf(reply.value(QLatin1String("source")))};
    });
}

QCoro::Task<std::optional<QJsonObject>> ApiService::fetchVodInfo(qint64 playlistId, QString vodId)
{
    using Result = std::optional<QJsonObject>;
    return ServiceCall::authenticated<Result>(
        getRequest(
            "Fetch VOD info",
            playlistPath(playlistId, QStringLiteral("/movie/%1/info").arg(encodeComponent(vodId)))),
        std::nullopt, [](const QJsonObject &reply) -> Result { return reply; });
}

QCoro::Task<std::optional<QJsonObject>> ApiService::fetchSeriesInfo(qint64 playlistId,
                                                                    QString seriesId)
{
    using Result = std::optional<QJsonObject>;
    return ServiceCall::authenticated<Result>(
        getRequest("Fetch series info",
                   playlistPath(playlistId,
                                QStringLiteral("/series/%1/info").arg(encodeComponent(seriesId)))),
        std::nullopt, [](const QJsonObject &reply) -> Result { return reply; });
}

// An account without playlists and a failed request look the same to the caller: both give an
// empty list.
QCoro::Task<PlaylistList> ApiService::fetchPlaylistsFull()
{
    return ServiceCall::authenticated<PlaylistList>(
        getRequest("Fetch playlists full", QStringLiteral("/api/v1/playlists")), {},
        [](const QJsonObject &reply) { return requireObjects(reply, "playlists"); });
}

QCoro::Task<std::optional<AnnouncementRecord>> ApiService::fetchActiveAnnouncement(QString language)
{
    using Result = std::optional<AnnouncementRecord>;
    ServiceCall::Request request = getRequest(
        "Fetch announcement",
        QStringLiteral("/api/v1/announcement/active?lang=%1").arg(encodeComponent(language)));
    request.headers = ServiceRequest::Headers::None;
    request.timeLimit = kAnnouncementTimeLimit;
    return ServiceCall::authenticated<Result>(
        request, std::nullopt, [](const QJsonObject &reply) -> Result {
            // A null or absent "data" means that no announcement is active and is a normal answer.
            // Another type throws, so it is treated as a failure and not as silence, although the
            // caller receives nullopt in both cases.
            const QJsonValue data = reply.value(QLatin1String("data"));
            if (data.isUndefined() || data.isNull())
                return std::nullopt;
            if (!data.isObject())
                throw ServiceError(QStringLiteral("\"data\" is not an object"));
            return data.toObject();
        });
}

// The three account operations below read the body before the status, so that the service's
// own "message" reaches the user on an error status too.

QCoro::Task<QVariantMap> ApiService::addPlaylist(QJsonObject body)
{
    ServiceCall::Request request = postRequest("Add playlist", QStringLiteral("/api/v1/playlists"));
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The service imports the new playlist before it answers.
    request.idleLimit = ServiceRequest::kImportIdleLimit;
    // The try covers the exchange and the decoding, so a ServiceError from either reaches the user
    // behind the connection prefix. A well-formed refusal takes the other way out and carries the
    // service's message or the fixed text.
    try {
        const ServiceReply reply = co_await ServiceCall::exchange(request);
        const QJsonObject object = ServiceCall::decodeObject(reply);
        // Both tests are needed: a 200 reply can still report a refusal in its body, and a body
        // that claims success does not outweigh an error status.
        if (reply.status == 200 && ServiceCall::succeeded(object))
            co_return QVariantMap{{QStringLiteral("success"), true}};
        co_return outcome(false, messageOr(object, QString::fromUtf8(kAddPlaylistFailed)));
    } catch (const ServiceError &error) {
        co_return outcome(false, QString::fromUtf8(kAddPlaylistConnectionPrefix) + error.message());
    }
}

// A refusal by the service gives false without a console line from here; only a ServiceError is
// logged. The caller sees the same false for both.
QCoro::Task<bool> ApiService::deletePlaylist(qint64 playlistId)
{
    const ServiceCall::Request request = postRequest(
        "Delete playlist", QStringLiteral("/api/v1/playlists/%1/delete").arg(playlistId));
    try {
        const ServiceReply reply = co_await ServiceCall::exchange(request);
        const QJsonObject object = ServiceCall::decodeObject(reply);
        co_return reply.status == 200 && ServiceCall::succeeded(object);
    } catch (const ServiceError &error) {
        ServiceCall::logFailure(request.operation, error.message());
        co_return false;
    }
}

QCoro::Task<QVariantMap> ApiService::getQrLoginUrl()
{
    const ServiceCall::Request request =
        postRequest("QR login", QStringLiteral("/api/v1/device/qr-login-token"));
    try {
        const ServiceReply reply = co_await ServiceCall::exchange(request);
        const QJsonObject object = ServiceCall::decodeObject(reply);
        // The two fields are passed on without a type check. One that the reply lacks arrives as
        // an invalid QVariant under its key, so the reader of the map must allow for that.
        if (reply.status == 200 && ServiceCall::succeeded(object))
            co_return QVariantMap{
                {QStringLiteral("success"), true},
                {QStringLiteral("login_url"), object.value(QLatin1String("login_url")).toVariant()},
                {QStringLiteral("expires_in"),
                 object.value(QLatin1String("expires_in")).toVariant()}};
        co_return outcome(false, messageOr(object, text(kQrLoginFailed)));
    } catch (const ServiceError &error) {
        co_return outcome(false, QString::fromUtf8(kConnectionFailurePrefix) + error.message());
    }
}
