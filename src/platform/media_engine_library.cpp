#include "platform/media_engine_library.h"

#include "player/mpv_library.h"

#include <dlfcn.h>
#include <mpv/client.h>

QString MediaEngineLibrary::initialise()
{
    static const QString outcome = [] {
        constexpr unsigned long kGeneration = MPV_CLIENT_API_VERSION >> 16;
        const QString missing =
            QStringLiteral("Required library libmpv (client API %1) cannot be located; found %2")
                .arg(kGeneration);
        // A libmpv already in the process (preloaded, or linked by the program) takes the
        // place of the one loaded later: it must be of the same generation.
        using Version = unsigned long (*)();
        if (const auto present =
                reinterpret_cast<Version>(dlsym(RTLD_DEFAULT, "mpv_client_api_version"))) {
            const unsigned long presentGeneration = present() >> 16;
            if (presentGeneration != kGeneration)
                return missing.arg(presentGeneration);
        }
        // The library itself is loaded when the first stream opens.
        if (!MpvLibrary::isInstalled())
            return missing.arg(MpvLibrary::load());
        return QString();
    }();
    return outcome;
}
