#pragma once

#include "platform/background_task_scheduler.h"
#include "platform/credential_store.h"
#include "platform/desktop_notifications.h"
#include "platform/device_info.h"
#include "platform/preference_store.h"

#include <QStringList>
#include <memory>

// The platform adapters the application calls, registered once by the runner (or a test)
// before anything else runs. A facility that failed to register stays empty, and its
// callers handle the absence as that facility's failure.
class PlatformRegistry
{
public:
    static PlatformRegistry &instance();

    void registerDeviceInfo(std::unique_ptr<DeviceInfo> adapter);
    void registerPreferenceStore(std::unique_ptr<PreferenceStore> adapter);
    void registerCredentialStore(std::unique_ptr<CredentialStore> adapter);
    void registerNotifications(std::unique_ptr<DesktopNotifications> adapter);
    void registerTaskScheduler(std::unique_ptr<BackgroundTaskScheduler> adapter);

    DeviceInfo *deviceInfo() const { return m_deviceInfo.get(); }
    PreferenceStore *preferences() const { return m_preferences.get(); }
    CredentialStore *credentials() const { return m_credentials.get(); }
    DesktopNotifications *notifications() const { return m_notifications.get(); }
    BackgroundTaskScheduler *taskScheduler() const { return m_taskScheduler.get(); }

    // Names of the registered facilities, in registration order.
    QStringList registered() const { return m_registered; }

private:
    std::unique_ptr<DeviceInfo> m_deviceInfo;
    std::unique_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<CredentialStore> m_credentials;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<BackgroundTaskScheduler> m_taskScheduler;
    QStringList m_registered;
};
