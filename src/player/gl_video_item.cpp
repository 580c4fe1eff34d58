#include "player/gl_video_item.h"

#include "player/gl_video_refresh_job.h"
#include "player/gl_video_renderer.h"

#include <QQuickWindow>
#include <QSGSimpleTextureNode>

GlVideoItem::GlVideoItem(QQuickItem *parent) : QQuickFramebufferObject(parent)
{
    // libmpv already draws the picture the right way up (FLIP_Y 0).
    setMirrorVertically(false);
    followWindow(window());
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

void GlVideoItem::setUnderSceneWanted(bool wanted)
{
    if (wanted == m_underSceneWanted)
        return;
    m_underSceneWanted = wanted;
    updateUnderScene();
}

QSGNode *GlVideoItem::updatePaintNode(QSGNode *node, UpdatePaintNodeData *data)
{
    node = QQuickFramebufferObject::updatePaintNode(node, data);
    // Beneath the scene the picture is drawn before it: the texture would only cover it again.
    if (auto *texture = dynamic_cast<QSGSimpleTextureNode *>(node); texture && m_underScene)
        texture->setRect(QRectF());
    return node;
}

void GlVideoItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickFramebufferObject::itemChange(change, data);
    if (change == ItemSceneChange)
        followWindow(data.window);
    else if (change == ItemVisibleHasChanged || change == ItemOpacityHasChanged)
        updateUnderScene();
}

void GlVideoItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickFramebufferObject::geometryChange(newGeometry, oldGeometry);
    updateUnderScene();
}

void GlVideoItem::followWindow(QQuickWindow *window)
{
    disconnect(m_windowFrames);
    // A page sliding or fading in moves its ancestors, not this item: looked at again before
    // every frame the GUI thread asks for, and changed in that frame's synchronisation.
    if (window)
        m_windowFrames =
            connect(window, &QQuickWindow::afterAnimating, this, &GlVideoItem::updateUnderScene);
    updateUnderScene();
}

void GlVideoItem::updateUnderScene()
{
    const bool underScene = m_underSceneWanted && fillsWindowOpaquely();
    if (underScene == m_underScene)
        return;
    m_underScene = underScene;
    update();
}

bool GlVideoItem::fillsWindowOpaquely() const
{
    const QQuickWindow *shownIn = window();
    if (!shownIn || !isVisible())
        return false;
    for (const QQuickItem *item = this; item; item = item->parentItem()) {
        if (item->opacity() < 1.0)
            return false;
    }
    const QRectF inWindow = mapRectToScene(boundingRect());
    return inWindow.contains(QRectF(QPointF(0, 0), shownIn->size()));
}
