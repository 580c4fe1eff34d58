#include "player/mpv_core.h"

#include <mpv/client.h>
#include <thread>

namespace {
const char *kVideoOutput = "libmpv";
const char *kVideoTrack = "auto";
} // namespace

MpvCore::MpvCore(mpv_handle *handle) : m_handle(handle)
{
    m_destroyed.start();
    m_destroyedFuture = m_destroyed.future();
}

void MpvCore::attachVideoOutput()
{
    constexpr uint64_t kNoReply = 0;
    // Asynchronous: the caller may be the render thread, which the core may be waiting for.
    mpv_set_property_async(m_handle, kNoReply, "vo", MPV_FORMAT_STRING, &kVideoOutput);
    mpv_set_property_async(m_handle, kNoReply, "vid", MPV_FORMAT_STRING, &kVideoTrack);
}

MpvCore::~MpvCore()
{
    std::thread([handle = m_handle, promise = std::move(m_destroyed)]() mutable {
        mpv_terminate_destroy(handle);
        promise.finish();
    }).detach();
}
