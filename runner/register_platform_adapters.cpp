#include "register_platform_adapters.h"

#include "app/application_identity.h"
#include "platform/platform_registry.h"

void registerPlatformAdapters(PlatformRegistry &registry)
{
    registry.registerDeviceInfo(std::make_unique<DeviceInfo>());
    registry.registerNotifications(std::make_unique<DesktopNotifications>(
        QString::fromLatin1(ApplicationIdentity::kDisplayName),
        QString::fromLatin1(ApplicationIdentity::kDesktopEntry)));
    // A store that cannot be opened leaves the facility empty; its callers report the failure.
    registry.registerPreferenceStore(PreferenceStore::open(PreferenceStore::defaultPath()));
    registry.registerCredentialStore(std::make_unique<CredentialStore>());
    registry.registerTaskScheduler(std::make_unique<BackgroundTaskScheduler>());
}
