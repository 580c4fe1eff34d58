#include "player/retired_render_contexts.h"

#include <algorithm>
#include <mpv/render.h>
#include <thread>

RetiredRenderContexts::~RetiredRenderContexts()
{
    freeAll();
}

void RetiredRenderContexts::retire(mpv_render_context *context, MpvCorePtr core,
                                   std::function<void()> wake)
{
    if (!core->isUnloading()) {
        // Still playing for someone else: its video output must go now, before another
        // surface can make a render context of the same instance.
        mpv_render_context_free(context);
        return;
    }
    core->setUnloadedCallback(std::move(wake));
    m_retired.push_back({context, std::move(core)});
}

void RetiredRenderContexts::sweep()
{
    std::erase_if(m_retired, [](const Retired &retired) {
        if (!retired.core->isUnloaded()) {
            serve(retired.context);
            return false;
        }
        free(retired);
        return true;
    });
}

bool RetiredRenderContexts::settle(std::chrono::milliseconds limit)
{
    // Short enough to take a frame well before the video output's 200 ms wait for it ends.
    constexpr std::chrono::milliseconds kServeInterval{1};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        sweep();
        if (m_retired.empty())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kServeInterval);
    }
}

void RetiredRenderContexts::freeAll()
{
    for (const Retired &retired : m_retired)
        free(retired);
    m_retired.clear();
}

void RetiredRenderContexts::serve(mpv_render_context *context)
{
    // The video output waits for its last frame to be taken (up to 200 ms) before it closes;
    // taking it without drawing lets the instance unload at once.
    if (!(mpv_render_context_update(context) & MPV_RENDER_UPDATE_FRAME))
        return;
    int skip = 1;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(context, params);
}

void RetiredRenderContexts::free(const Retired &retired)
{
    // The owner may be going away: its wake-up must not run any more.
    retired.core->setUnloadedCallback(nullptr);
    // Before the core reference goes: the handle must outlive its render context.
    mpv_render_context_free(retired.context);
}
