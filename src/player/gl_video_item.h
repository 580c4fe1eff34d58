#pragma once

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
    // Binds to `core` (null to let go). The renderer picks the change up at its next
    // synchronisation and lets go of its render context first.
    void setCore(MpvCorePtr core);
    // Read by the renderer while the GUI thread waits for the synchronisation.
    MpvCorePtr core() const { return m_core; }

signals:
    void frameRendered();
    // The renderer has made a render context for `core` (or failed to): opens held back until
    // then may go ahead. Only compared, never dereferenced.
    void videoOutputSettled(const MpvCore *core);

private:
    MpvCorePtr m_core;
};
