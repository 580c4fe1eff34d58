#pragma once

#include <QByteArray>
#include <QFuture>
#include <functional>
#include <memory>

struct mpv_handle;

// One libmpv instance, shared by the engine and the render context of the surface drawing it.
// The handle is destroyed when the last holder lets go, so a render context is always freed
// before its handle. Destruction runs on a thread of its own: mpv_terminate_destroy blocks until
// every playback thread has ended, which must not stall the UI or the render thread.
class MpvCore
{
public:
    explicit MpvCore(mpv_handle *handle);
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }
    // Called from any thread once a render context exists: until then the instance decodes no
    // video, so no frame is lost before a surface can show it. An open held for it goes out
    // at once, from the same thread, without a detour through the engine's thread.
    void attachVideoOutput();
    // An open waiting for the video output (empty to drop it). Sent exactly once: by
    // attachVideoOutput() or by sendHeldOpen(), whichever comes first, or at once when the
    // video output is already attached.
    void holdOpen(const QByteArray &url);
    void sendHeldOpen();

    // Called by the engine once it has stopped the instance for good. Unloading a stream takes
    // libmpv 100 ms and more, and freeing a render context before it has finished blocks the
    // freeing thread that long; a watcher tells when the context can go without waiting.
    void beginUnload();
    bool isUnloading() const;
    bool isUnloaded() const;
    // `wake` runs once the instance has unloaded, on the watcher's thread (or at once when it
    // already has). One callback at a time; a later call replaces an earlier one, and once this
    // returns the earlier one is not running and will not run.
    void setUnloadedCallback(std::function<void()> wake);

    // Completes once the handle has been destroyed.
    QFuture<void> destroyed() const;

private:
    struct Shared;

    mpv_handle *m_handle;
    std::shared_ptr<Shared> m_shared;
};

using MpvCorePtr = std::shared_ptr<MpvCore>;
