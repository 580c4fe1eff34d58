#pragma once

#include "platform/credential_store.h"
#include "services/announcement_record.h"
#include "services/channel_catalog.h"
#include "services/channel_entry.h"
#include "services/live_epg.h"
#include "services/playlist_record.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <optional>

// The only client of the backend service. Holds nothing between calls: every operation reads
// the base URL and the token anew.
class ApiService
{
public:
    static constexpr auto kDefaultBaseUrl = "https://api.tavrin.tv";
    static constexpr auto kFallbackAppVersion = "1.0.14";
    static constexpr auto kBootstrapPath = "/api/v1/device/bootstrap";
    static constexpr auto kConnectionFailurePrefix = "تعذر الاتصال بالسيرفر: ";
    static constexpr auto kRegistrationUnavailable = "Auto-registration unavailable";

    static constexpr auto kBaseUrlKey = "kestro_base_url";
    static constexpr auto kTokenKey = "kestro_jwt_token";
    static constexpr auto kDeviceIdKey = "kestro_device_id";
    static constexpr auto kDevicePasswordKey = "kestro_device_password";

    // The stored override when present, else the default; without trailing slashes.
    static QString getBaseUrl();
    static QCoro::Task<std::optional<QString>> getToken();
    // The stored token for a Bearer header. Throws ServiceError when the credential store
    // cannot be read or the token is absent or unusable, so no call goes out with an empty or
    // header-breaking "Bearer".
    static QCoro::Task<QString> requireToken();
    // A token goes into a header line: only visible ASCII, never empty. A CR LF would add
    // headers to every later request, and a NUL would silently cut it.
    static bool isUsableToken(const QString &token);
    // Why the credential store cannot be read at all (None when it can);
    // a failure prints its one console line.
    static QCoro::Task<CredentialFault> credentialStoreFault();
    static QCoro::Task<bool> isAuthenticated();
    static std::optional<QString> getActiveDeviceId();
    static QCoro::Task<std::optional<QString>> getSavedPassword();

    // Device sign-in. Returns {"success": true, "device": {...}} or
    // {"success": false, "message": text}.
    static QCoro::Task<QVariantMap> bootstrap();

    // A sign-in that trickles its reply cannot keep the first window blank for longer.
    static constexpr std::chrono::milliseconds kSignInTimeLimit{60'000};
    static constexpr auto kDeviceModel = "macos";
    static constexpr std::chrono::milliseconds kEpgTimeLimit{8'000};
    static constexpr std::chrono::milliseconds kAnnouncementTimeLimit{5'000};
    static constexpr auto kAddPlaylistFailed = "فشل إضافة قائمة التشغيل";
    static constexpr auto kAddPlaylistConnectionPrefix = "خطأ في الاتصال: ";
    static constexpr auto kQrLoginFailed = "Failed to generate QR login";

    // The read operations below never fail to their caller: on any failure they print one
    // console line ("Fetch channels error: " + the error) and give their empty result.

    // The whole configuration reply ("playlists", "device", ...), or nothing.
    static QCoro::Task<std::optional<QJsonObject>> fetchConfig();
    // The playlist's catalogue with its counts; empty when unavailable. Large replies are
    // decoded off the UI thread.
    static QCoro::Task<SharedCatalog> fetchChannels(qint64 playlistId);
    static QCoro::Task<LiveEpg> fetchLiveEpg(qint64 playlistId, QString streamId);
    static QCoro::Task<std::optional<QJsonObject>> fetchVodInfo(qint64 playlistId, QString vodId);
    static QCoro::Task<std::optional<QJsonObject>> fetchSeriesInfo(qint64 playlistId,
                                                                   QString seriesId);
    static QCoro::Task<PlaylistList> fetchPlaylistsFull();
    // {"success": true} or {"success": false, "message": text for the user}.
    static QCoro::Task<QVariantMap> addPlaylist(QJsonObject body);
    static QCoro::Task<bool> deletePlaylist(qint64 playlistId);
    // {"success": true, "login_url", "expires_in"} or {"success": false, "message"}.
    static QCoro::Task<QVariantMap> getQrLoginUrl();
    // Sent without any header of ours, so no token leaves the device for a public notice.
    static QCoro::Task<std::optional<AnnouncementRecord>> fetchActiveAnnouncement(QString language);

    // The "channels" list of a channels reply body (absent or null: empty) with its counts by
    // kind; nothing when "success" is not true. Throws ServiceError when the body is not JSON
    // under the charset rules or the list is not a list of objects.
    static std::optional<SharedCatalog> readChannels(const QByteArray &body,
                                                     const QByteArray &contentType);

    // Path and query of the configuration request, version and model percent-encoded.
    static QString configPath(const QString &version, const QString &model);
    // An identifier percent-encoded as one path segment or query value, so it cannot change
    // the request's target. Letters and digits go out unchanged.
    static QString encodeComponent(const QString &value);
};
