#include "player/gl_video_item.h"

#include "player/gl_video_renderer.h"

GlVideoItem::GlVideoItem(QQuickItem *parent) : QQuickFramebufferObject(parent)
{
    // libmpv already draws the picture the right way up (FLIP_Y 0).
    setMirrorVertically(false);
}

QQuickFramebufferObject::Renderer *GlVideoItem::createRenderer() const
{
    return new GlVideoRenderer(const_cast<GlVideoItem *>(this));
}

void GlVideoItem::setCore(MpvCorePtr core)
{
    if (core == m_core)
        return;
    m_core = std::move(core);
    update();
}
