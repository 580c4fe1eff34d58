#include "player/mpv_core.h"

#include <mpv/client.h>

#include <thread>

MpvCore::MpvCore(mpv_handle *handle) : m_handle(handle)
{
    m_destroyed.start();
    m_destroyedFuture = m_destroyed.future();
}

MpvCore::~MpvCore()
{
    std::thread([handle = m_handle, promise = std::move(m_destroyed)]() mutable {
        mpv_terminate_destroy(handle);
        promise.finish();
    }).detach();
}
