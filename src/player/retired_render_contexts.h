#pragma once

#include "player/mpv_core.h"

#include <chrono>
#include <functional>
#include <vector>

struct mpv_render_context;

// Render contexts of instances that were let go while still unloading. Freeing one at once
// would block its thread until libmpv has unloaded the stream (100 ms and more), which on a
// channel switch holds up the next channel's picture. Kept here, each is served until its
// instance has unloaded and then freed, which takes no time.
// Used on the one thread that owns the contexts (the render thread, with the OpenGL context
// current, for OpenGL ones).
class RetiredRenderContexts
{
public:
    RetiredRenderContexts() = default;
    ~RetiredRenderContexts();
    RetiredRenderContexts(const RetiredRenderContexts &) = delete;
    RetiredRenderContexts &operator=(const RetiredRenderContexts &) = delete;

    // Takes over `context` of `core`, which is kept while the instance unloads and freed at
    // once when the instance still plays; `wake` asks the owner for a sweep once it has
    // unloaded.
    void retire(mpv_render_context *context, MpvCorePtr core, std::function<void()> wake);
    // Frees the contexts whose instance has unloaded and serves the others: their decoders may
    // still hand work to the render thread, and their video outputs wait for a last frame.
    void sweep();
    // Sweeps until every context is freed or `limit` has passed; true when none is left. An
    // instance unloads within a few milliseconds once its frames are taken, and freeing its
    // context then lets its destruction (and with it the next instance) start at once instead
    // of a scene-graph frame later.
    bool settle(std::chrono::milliseconds limit);
    // Frees every context, waiting for unloads that have not finished.
    void freeAll();

private:
    struct Retired
    {
        mpv_render_context *context;
        MpvCorePtr core;
    };

    static void serve(mpv_render_context *context);
    static void free(const Retired &retired);

    std::vector<Retired> m_retired;
};
