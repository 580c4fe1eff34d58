/*
 * Joins the base address with a request path, after checking that the preference store exists and
 * that the base parses strictly as an http or https URL with a host.
 */
#include "services/service_url.h"

#include "platform/platform_registry.h"
#include "services/api_service.h"
#include "services/service_error.h"

QUrl ServiceUrl::build(const QString &pathAndQuery)
{
    requirePreferences();
    const QString base = ApiService::getBaseUrl();
    const QUrl baseUrl(base, QUrl::StrictMode);
    const bool webScheme =
        baseUrl.scheme() == QLatin1String("http") || baseUrl.scheme() == QLatin1String("https");
    if (!baseUrl.isValid() || !webScheme || baseUrl.host().isEmpty())
        throw ServiceError(QStringLiteral("Invalid service base URL: %1").arg(base));
    // Plain concatenation: a base ending in a slash plus a path starting with one keeps both.
    return QUrl(base + pathAndQuery, QUrl::TolerantMode);
}

PreferenceStore *ServiceUrl::requirePreferences()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        throw ServiceError(QStringLiteral("Preference store unavailable"));
    return preferences;
}
