#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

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
    static QCoro::Task<bool> isAuthenticated();
    static std::optional<QString> getActiveDeviceId();
    static QCoro::Task<std::optional<QString>> getSavedPassword();

    // Device sign-in. Returns {"success": true, "device": {...}} or
    // {"success": false, "message": text}.
    static QCoro::Task<QVariantMap> bootstrap();
};
