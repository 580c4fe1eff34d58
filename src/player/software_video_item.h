#pragma once

#include "player/mpv_core.h"
#include "player/retired_render_contexts.h"

#include <QImage>
#include <QQuickPaintedItem>

struct mpv_render_context;

// Draws an engine's frames where the scene graph has no OpenGL (the offscreen platform):
// libmpv's software renderer writes into an image on the GUI thread, which the item paints.
class SoftwareVideoItem : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit SoftwareVideoItem(QQuickItem *parent = nullptr);
    ~SoftwareVideoItem() override;

    // Binds to `core` (null to let go); the render context lives exactly as long as the binding.
    void setCore(MpvCorePtr core);
    void paint(QPainter *painter) override;

signals:
    void frameRendered();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    static void requestRender(void *context);
    Q_INVOKABLE void renderFrame();
    Q_INVOKABLE void sweepRetired();
    void renderInto(const QSize &size);
    void retireContext();

    MpvCorePtr m_core;
    mpv_render_context *m_context = nullptr;
    RetiredRenderContexts m_retired;
    QImage m_frame;
    bool m_hasFrame = false;
};
