/*
 * Guards the wanted instance with a mutex because threads share it; the renderer pointer has no
 * lock, being used on the render thread only.
 */
#include "player/gl_video_link.h"

#include "player/gl_video_renderer.h"

void GlVideoLink::want(MpvCorePtr core)
{
    const std::lock_guard lock(m_mutex);
    m_wanted = std::move(core);
}

MpvCorePtr GlVideoLink::wanted() const
{
    const std::lock_guard lock(m_mutex);
    return m_wanted;
}

void GlVideoLink::detach(const GlVideoRenderer *renderer)
{
    // A renderer attached since then stays in place.
    if (m_renderer == renderer)
        m_renderer = nullptr;
}

bool GlVideoLink::refresh()
{
    return m_renderer && m_renderer->refresh(wanted());
}
