#pragma once

#include "player/mpv_core.h"

#include <mutex>

class GlVideoRenderer;

// What a GlVideoItem and its renderer share, so that a render job can bring the renderer up to
// date between the scene graph's frames instead of at the next synchronisation: the instance
// the item wants drawn, and the renderer once it exists.
class GlVideoLink
{
public:
    // GUI thread.
    void want(MpvCorePtr core);
    // Any thread.
    MpvCorePtr wanted() const;

    // Render thread only, where the renderer is made and destroyed and where jobs run.
    void attach(GlVideoRenderer *renderer) { m_renderer = renderer; }
    void detach(const GlVideoRenderer *renderer);
    // Makes or lets go of render contexts to match what is wanted, frees closed instances' ones
    // and asks for a frame when libmpv has one, where the scene graph's OpenGL context is
    // current; false when there is no renderer yet or no such context.
    bool refresh();

private:
    mutable std::mutex m_mutex;
    MpvCorePtr m_wanted;
    GlVideoRenderer *m_renderer = nullptr;
};
