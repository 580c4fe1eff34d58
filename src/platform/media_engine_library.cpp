#include "platform/media_engine_library.h"

#include <mpv/client.h>

QString MediaEngineLibrary::initialise()
{
    static const QString outcome = [] {
        const unsigned long loadedMajor = mpv_client_api_version() >> 16;
        if (loadedMajor != MPV_CLIENT_API_VERSION >> 16)
            return QStringLiteral(
                       "Required library libmpv (client API %1) cannot be located; found %2")
                .arg(MPV_CLIENT_API_VERSION >> 16)
                .arg(loadedMajor);
        return QString();
    }();
    return outcome;
}
