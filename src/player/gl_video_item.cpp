#include "player/gl_video_item.h"

#include "player/gl_video_renderer.h"

#include <QQuickWindow>
#include <QRunnable>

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
    update();
    // The next synchronisation waits for the GUI thread and a frame; a job runs as soon as the
    // render thread is free, so a closing instance goes and a new one opens that much sooner.
    if (window())
        window()->scheduleRenderJob(QRunnable::create([link = m_link] { link->follow(); }),
                                    QQuickWindow::NoStage);
}
