/*
 * A process-wide object owns one adapter per platform facility and hands out plain pointers to
 * them. Registering a facility again destroys its previous adapter, so pointers obtained earlier
 * must not be used afterwards, and its name is appended to the list once more.
 */
#include "platform/platform_registry.h"

PlatformRegistry &PlatformRegistry::instance()
{
    // Built on the first call; the adapters it still owns are destroyed with it at process exit.
    static PlatformRegistry registry;
    return registry;
}

void PlatformRegistry::registerDeviceInfo(std::unique_ptr<DeviceInfo> adapter)
{
    m_deviceInfo = std::move(adapter);
    m_registered << QStringLiteral("device information");
}

void PlatformRegistry::registerPreferenceStore(std::unique_ptr<PreferenceStore> adapter)
{
    m_preferences = std::move(adapter);
    m_registered << QStringLiteral("preference store");
}

void PlatformRegistry::registerCredentialStore(std::unique_ptr<CredentialStore> adapter)
{
    m_credentials = std::move(adapter);
    m_registered << QStringLiteral("credential store");
}

void PlatformRegistry::registerNotifications(std::unique_ptr<DesktopNotifications> adapter)
{
    m_notifications = std::move(adapter);
    m_registered << QStringLiteral("desktop notifications");
}

void PlatformRegistry::registerTaskScheduler(std::unique_ptr<BackgroundTaskScheduler> adapter)
{
    m_taskScheduler = std::move(adapter);
    m_registered << QStringLiteral("background task scheduler");
}
