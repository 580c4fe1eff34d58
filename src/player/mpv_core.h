#pragma once

#include <QFuture>
#include <QPromise>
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
    // video, so no frame is lost before a surface can show it.
    void attachVideoOutput();
    // Completes once the handle has been destroyed.
    QFuture<void> destroyed() const { return m_destroyedFuture; }

private:
    mpv_handle *m_handle;
    QPromise<void> m_destroyed;
    QFuture<void> m_destroyedFuture;
};

using MpvCorePtr = std::shared_ptr<MpvCore>;
