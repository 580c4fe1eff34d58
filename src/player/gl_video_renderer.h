#pragma once

#include "player/gl_video_link.h"
#include "player/mpv_core.h"
#include "player/retired_render_contexts.h"

#include <QPointer>
#include <QQuickFramebufferObject>

class GlVideoItem;
class QQuickWindow;
struct mpv_render_context;

// The render-thread half of GlVideoItem: creates, uses and frees libmpv's OpenGL render context,
// always with the scene graph's OpenGL context current. Draws into the item's framebuffer object,
// or into the window itself at the start of each frame while the item draws beneath the scene.
class GlVideoRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit GlVideoRenderer(GlVideoItem *item);
    ~GlVideoRenderer() override;

    // From a render job: lets go of the current instance's render context and makes one for
    // `core` if it changed, frees the render contexts of instances that have closed, and when
    // libmpv has a new frame asks the render thread to draw it, without the GUI thread. Does
    // nothing and answers false unless the scene graph's OpenGL context is current.
    bool refresh(const MpvCorePtr &core);

protected:
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;
    void render() override;

private:
    // Into `framebuffer` of `size` pixels, bound by the caller; black without a render context.
    void draw(int framebuffer, QSize size, bool flipY);
    void drawUnderScene();
    void prepareContexts();
    static void requestUpdate(void *context);
    static void *procAddress(void *context, const char *name);
    // Lets go of the current instance for `core`; false when `core` is already the current one.
    bool adopt(const MpvCorePtr &core);
    bool sceneGraphContextIsCurrent() const;
    void createContext();
    void retireContext();
    void reportFirstFrame();
    void reportVideoOutput();

    // Guarded, because the item may go away on the GUI thread while this renderer lives on.
    const QPointer<GlVideoItem> m_item;
    const std::shared_ptr<GlVideoLink> m_link;
    QQuickWindow *m_window = nullptr;
    QMetaObject::Connection m_passStarts;
    bool m_underScene = false;
    QSize m_windowPixels;
    MpvCorePtr m_core;
    mpv_render_context *m_context = nullptr;
    RetiredRenderContexts m_retired;
    bool m_frameReported = false;
    // A context was let go at the last synchronisation: its instance is closing now.
    bool m_contextRetired = false;
};
