#pragma once

#include "player/gl_video_link.h"
#include "player/mpv_core.h"

#include <QQuickFramebufferObject>

// Draws an engine's frames into an OpenGL framebuffer object of the scene graph. The render
// context belongs to the renderer on the render thread; this item only hands it the instance.
//
// Asked to, and while it fills its window at full opacity, it lets libmpv draw straight into
// the window beneath the whole scene instead: the scene then draws only what lies above the
// picture, not the picture a second time, which on a software rasteriser halves the cost of
// every video frame. Whatever lies below the item is then drawn over the picture, so only ask
// where nothing opaque does.
class GlVideoItem : public QQuickFramebufferObject
{
    Q_OBJECT
public:
    explicit GlVideoItem(QQuickItem *parent = nullptr);

    Renderer *createRenderer() const override;
    // Binds to `core` (null to let go). The renderer lets go of its render context first and
    // makes the next one in a render job, between frames, or at its next synchronisation.
    void setCore(MpvCorePtr core);
    // Brings the renderer up to date with a render job, between frames: the instance to draw,
    // closed instances' render contexts to free, a new frame to draw.
    void refresh();
    MpvCorePtr core() const { return m_link->wanted(); }
    const std::shared_ptr<GlVideoLink> &link() const { return m_link; }

    void setUnderSceneWanted(bool wanted);
    // Read by the renderer at synchronisation.
    bool drawsUnderScene() const { return m_underScene; }

signals:
    void frameRendered();
    // The renderer has made a render context for `core` (or failed to): opens held back until
    // then may go ahead. Only compared, never dereferenced.
    void videoOutputSettled(const MpvCore *core);

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followWindow(QQuickWindow *window);
    void updateUnderScene();
    bool fillsWindowOpaquely() const;

    const std::shared_ptr<GlVideoLink> m_link = std::make_shared<GlVideoLink>();
    QMetaObject::Connection m_windowFrames;
    bool m_underSceneWanted = false;
    bool m_underScene = false;
};
