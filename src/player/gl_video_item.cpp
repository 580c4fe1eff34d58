#include "player/gl_video_item.h"

#include "player/gl_video_refresh_job.h"
#include "player/gl_video_renderer.h"

#include <QQuickWindow>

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
    if (core == m_link->wanted())
        return;
    m_link->want(std::move(core));
    refresh();
}

void GlVideoItem::refresh()
{
    // A job runs as soon as the render thread is free; a synchronisation waits for the GUI
    // thread and then draws a whole frame, which while a stream opens only holds it up.
    if (window())
        window()->scheduleRenderJob(new GlVideoRefreshJob(m_link, this), QQuickWindow::NoStage);
    else
        update();
}
