#include "register_platform_adapters.h"

#include "platform/platform_registry.h"

void registerPlatformAdapters(PlatformRegistry &registry)
{
    registry.registerDeviceInfo(std::make_unique<DeviceInfo>());
    // A store that cannot be opened leaves the facility empty; its callers report the failure.
    registry.registerPreferenceStore(PreferenceStore::open(PreferenceStore::defaultPath()));
    registry.registerCredentialStore(std::make_unique<CredentialStore>());
}
