#include "player/mpv_core.h"

#include <QPromise>
#include <atomic>
#include <mpv/client.h>
#include <mutex>
#include <semaphore>
#include <thread>
#include <utility>

namespace {
const char *kVideoOutput = "libmpv";
const char *kVideoTrack = "auto";
const char *kNoVideoTrack = "no";
// A stuck network read ends by the engine's network timeout well before this.
constexpr double kUnloadLimitSeconds = 10;
} // namespace

struct MpvCore::Shared
{
    std::mutex mutex;
    QByteArray heldOpen;
    bool videoOutputAttached = false;
    mpv_handle *watcher = nullptr;
    bool watcherStarted = false;
    std::function<void()> wake;
    std::atomic_bool unloading = false;
    std::atomic_bool unloaded = false;
    std::binary_semaphore lastHolderGone{0};
    QPromise<void> destroyed;
    QFuture<void> destroyedFuture;

    void markUnloaded()
    {
        // Called under the lock, so a holder that clears its callback knows it is not running.
        const std::lock_guard lock(mutex);
        unloaded = true;
        if (wake)
            wake();
        wake = nullptr;
    }
};

MpvCore::MpvCore(mpv_handle *handle) : m_handle(handle), m_shared(std::make_shared<Shared>())
{
    m_shared->destroyed.start();
    m_shared->destroyedFuture = m_shared->destroyed.future();
}

void MpvCore::attachVideoOutput()
{
    constexpr uint64_t kNoReply = 0;
    // Asynchronous: the caller may be the render thread, which the core may be waiting for.
    mpv_set_property_async(m_handle, kNoReply, "vo", MPV_FORMAT_STRING, &kVideoOutput);
    // An instance handed over while it plays lost its video when the previous render context
    // went, but its track option still reads "auto": setting that again would change nothing.
    mpv_set_property_async(m_handle, kNoReply, "vid", MPV_FORMAT_STRING, &kNoVideoTrack);
    mpv_set_property_async(m_handle, kNoReply, "vid", MPV_FORMAT_STRING, &kVideoTrack);
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->videoOutputAttached = true;
    }
    sendHeldOpen();
}

void MpvCore::holdOpen(const QByteArray &url)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->heldOpen = url;
        if (!m_shared->videoOutputAttached)
            return;
    }
    // The render context was made before the open came (in a render job): nothing to wait for.
    sendHeldOpen();
}

void MpvCore::sendHeldOpen()
{
    QByteArray url;
    {
        const std::lock_guard lock(m_shared->mutex);
        url = std::exchange(m_shared->heldOpen, QByteArray());
    }
    if (url.isEmpty())
        return;
    constexpr uint64_t kNoReply = 0;
    const char *command[] = {"loadfile", url.constData(), "replace", nullptr};
    mpv_command_async(m_handle, kNoReply, command);
}

void MpvCore::beginUnload()
{
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->unloading.exchange(true))
        return;
    // A client of its own, so the watcher never reads the engine's events.
    mpv_handle *watcher = mpv_create_weak_client(m_handle, "unload-watcher");
    if (!watcher) {
        // Unwatched: a render context is then freed at once, waiting for the unload.
        m_shared->unloaded = true;
        return;
    }
    m_shared->watcher = watcher;
    m_shared->watcherStarted = true;
    // The video output closes last (its name becomes unavailable); until then freeing a render
    // context waits for it.
    mpv_observe_property(watcher, 0, "current-vo", MPV_FORMAT_STRING);
    std::thread([shared = m_shared, handle = m_handle, watcher] {
        for (;;) {
            const mpv_event *event = mpv_wait_event(watcher, kUnloadLimitSeconds);
            if (event->event_id == MPV_EVENT_NONE || event->event_id == MPV_EVENT_SHUTDOWN)
                break;
            if (event->event_id == MPV_EVENT_PROPERTY_CHANGE &&
                static_cast<const mpv_event_property *>(event->data)->format == MPV_FORMAT_NONE)
                break;
        }
        {
            const std::lock_guard lock(shared->mutex);
            mpv_destroy(watcher);
            shared->watcher = nullptr;
        }
        shared->markUnloaded();
        shared->lastHolderGone.acquire();
        mpv_terminate_destroy(handle);
        shared->destroyed.finish();
    }).detach();
}

bool MpvCore::isUnloading() const
{
    return m_shared->unloading;
}

bool MpvCore::isUnloaded() const
{
    return m_shared->unloaded;
}

void MpvCore::setUnloadedCallback(std::function<void()> wake)
{
    const std::lock_guard lock(m_shared->mutex);
    if (!m_shared->unloaded)
        m_shared->wake = std::move(wake);
    else if (wake)
        wake();
}

QFuture<void> MpvCore::destroyed() const
{
    return m_shared->destroyedFuture;
}

MpvCore::~MpvCore()
{
    const std::lock_guard lock(m_shared->mutex);
    if (m_shared->watcherStarted) {
        // The watcher destroys the handle; it need not wait for the unload any longer.
        if (m_shared->watcher)
            mpv_wakeup(m_shared->watcher);
        m_shared->lastHolderGone.release();
        return;
    }
    std::thread([handle = m_handle, shared = m_shared] {
        mpv_terminate_destroy(handle);
        shared->destroyed.finish();
    }).detach();
}
