/*
 * Loads libmpv at most once per process and hands out its functions by name. load() and symbol()
 * both go through library(), which runs loadOnce() on the first call and keeps the outcome,
 * failure included. isInstalled() looks for the file in the loader's directories first and falls
 * back to a real load.
 */
#include "player/mpv_library.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>
#include <mpv/client.h>
#include <mutex>
#include <vector>

namespace {

// The major version sits above the low 16 bits: 0x20003 gives 2, hence the file name libmpv.so.2.
constexpr unsigned long kApiGeneration = MPV_CLIENT_API_VERSION >> 16;

struct Loaded
{
    void *handle = nullptr;
    QString problem;
};

Loaded loadOnce()
{
    Loaded loaded;
    const QByteArray name = MpvLibrary::fileName().toLatin1();
    // RTLD_LOCAL keeps libmpv's symbols out of the global scope, where the entry points' names
    // would meet them. RTLD_NOW makes an unresolved symbol fail here rather than during playback.
    loaded.handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded.handle) {
        loaded.problem = QString::fromLocal8Bit(dlerror());
        return loaded;
    }
    using Version = unsigned long (*)();
    const auto version = reinterpret_cast<Version>(dlsym(loaded.handle, "mpv_client_api_version"));
    const unsigned long generation = version ? version() >> 16 : 0;
    if (generation != kApiGeneration) {
        loaded.problem = QStringLiteral("client API %1").arg(generation);
        dlclose(loaded.handle);
        loaded.handle = nullptr;
    }
    return loaded;
}

const Loaded &library()
{
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = loadOnce(); });
    return loaded;
}

// The directories the dynamic loader searches for the program's own libraries: the library
// path of the environment, the run paths and the system's directories.
QStringList searchDirectories()
{
    void *program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size{};
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    // The first query gave the size including the path strings. Copying that header into the
    // buffer is required, as the second query reads its size and count.
    std::vector<char> buffer(size.dls_size);
    auto *info = reinterpret_cast<Dl_serinfo *>(buffer.data());
    *info = size;
    QStringList directories;
    if (dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
        for (unsigned int i = 0; i < info->dls_cnt; ++i)
            directories << QString::fromLocal8Bit(info->dls_serpath[i].dls_name);
    }
    return directories;
}

} // namespace

QString MpvLibrary::fileName()
{
    return QStringLiteral("libmpv.so.%1").arg(kApiGeneration);
}

bool MpvLibrary::isInstalled()
{
    for (const QString &directory : searchDirectories()) {
        if (QFileInfo(directory + QLatin1Char('/') + fileName()).isFile())
            return true;
    }
    // Directories only the loader's cache lists: loading it is the one sure answer.
    return load().isEmpty();
}

QString MpvLibrary::load()
{
    return library().problem;
}

void *MpvLibrary::symbol(const char *name)
{
    void *handle = library().handle;
    return handle ? dlsym(handle, name) : nullptr;
}
