#pragma once

#include "player/gl_video_link.h"
#include "player/mpv_core.h"

#include <QQuickFramebufferObject>

// Draws an engine's frames into an OpenGL framebuffer object of the scene graph. The render
// context belongs to the renderer on the render thread; this item only hands it the instance.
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

signals:
    void frameRendered();
    // The renderer has made a render context for `core` (or failed to): opens held back until
    // then may go ahead. Only compared, never dereferenced.
    void videoOutputSettled(const MpvCore *core);

private:
    const std::shared_ptr<GlVideoLink> m_link = std::make_shared<GlVideoLink>();
};
