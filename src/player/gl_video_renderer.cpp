#include "player/gl_video_renderer.h"

#include "player/gl_video_item.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <mpv/render_gl.h>
#include <utility>

namespace {
// How long a frame may wait for a closing instance before leaving the rest to later frames:
// about what an unload takes once its frames are taken, so a switch rarely draws one frame
// late, and never the 200 ms the video output would wait for a frame nobody takes.
constexpr std::chrono::milliseconds kCloseWait{40};

// From any thread: the item schedules a render job that brings its renderer up to date.
void refreshFromGuiThread(const QPointer<GlVideoItem> &item)
{
    QMetaObject::invokeMethod(
        qApp,
        [item] {
            if (item)
                item->refresh();
        },
        Qt::QueuedConnection);
}

} // namespace

GlVideoRenderer::GlVideoRenderer(GlVideoItem *item)
    : m_item(item), m_link(item->link()), m_window(item->window())
{
    m_link->attach(this);
    // Emitted on the render thread once the window's pass has begun (cleared), before the
    // scene is recorded into it.
    m_passStarts = QObject::connect(
        m_window, &QQuickWindow::beforeRenderPassRecording, m_window, [this] { drawUnderScene(); },
        Qt::DirectConnection);
}

GlVideoRenderer::~GlVideoRenderer()
{
    QObject::disconnect(m_passStarts);
    m_link->detach(this);
    // Before the core reference goes: the handle must outlive its render context.
    if (m_context)
        mpv_render_context_free(m_context);
    m_retired.freeAll();
}

QOpenGLFramebufferObject *GlVideoRenderer::createFramebufferObject(const QSize &size)
{
    return new QOpenGLFramebufferObject(size);
}

void GlVideoRenderer::synchronize(QQuickFramebufferObject *item)
{
    auto *video = static_cast<GlVideoItem *>(item);
    m_window = video->window();
    m_underScene = video->drawsUnderScene();
    m_windowPixels = m_window->size() * m_window->effectiveDevicePixelRatio();
    adopt(video->core());
}

bool GlVideoRenderer::refresh(const MpvCorePtr &core)
{
    // Another OpenGL context may be current where jobs run on the GUI thread.
    if (!sceneGraphContextIsCurrent())
        return false;
    if (adopt(core) && m_core)
        createContext();
    if (std::exchange(m_contextRetired, false))
        m_retired.settle(kCloseWait);
    else
        m_retired.sweep();
    // Drawn by the render thread alone: the GUI thread has nothing to synchronise for a frame,
    // and may be busy. A closed instance's last picture stays until the next one's first,
    // under the loading overlay: clearing it would cost a frame while the next one opens.
    if (m_context && (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME))
        update();
    return true;
}

bool GlVideoRenderer::adopt(const MpvCorePtr &core)
{
    if (core == m_core)
        return false;
    retireContext();
    m_core = core;
    m_frameReported = false;
    return true;
}

bool GlVideoRenderer::sceneGraphContextIsCurrent() const
{
    QOpenGLContext *current = QOpenGLContext::currentContext();
    return current && m_window &&
           current == m_window->rendererInterface()->getResource(
                          m_window, QSGRendererInterface::OpenGLContextResource);
}

void GlVideoRenderer::render()
{
    m_window->beginExternalCommands();
    prepareContexts();
    if (!m_underScene) {
        QOpenGLFramebufferObject *target = framebufferObject();
        // The framebuffer object is already the right way up for Qt Quick.
        draw(int(target->handle()), target->size(), false);
    }
    m_window->endExternalCommands();
}

void GlVideoRenderer::drawUnderScene()
{
    if (!m_underScene)
        return;
    m_window->beginExternalCommands();
    // The scene graph's state (culling among it) would hide libmpv's flipped drawing; this also
    // binds the window's own framebuffer.
    QQuickOpenGLUtils::resetOpenGLState();
    // A window's own framebuffer has its origin at the bottom.
    draw(int(QOpenGLContext::currentContext()->defaultFramebufferObject()), m_windowPixels, true);
    m_window->endExternalCommands();
}

void GlVideoRenderer::prepareContexts()
{
    if (!m_context && m_core)
        createContext();
    if (std::exchange(m_contextRetired, false))
        m_retired.settle(kCloseWait);
    else
        m_retired.sweep();
}

void GlVideoRenderer::draw(int framebuffer, QSize size, bool flipY)
{
    if (!m_context) {
        QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
        gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    const bool newFrame = mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME;
    mpv_opengl_fbo fbo{framebuffer, size.width(), size.height(), 0};
    int flip = flipY ? 1 : 0;
    // The scene graph paces its frames itself; waiting here for a frame's display time would
    // hold up the whole window (and the GUI thread at its next sync) for up to a frame.
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_context, params);
    if (newFrame)
        reportFirstFrame();
}

void GlVideoRenderer::createContext()
{
    mpv_opengl_init_params glInit{&GlVideoRenderer::procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_create(&m_context, m_core->handle(), params) < 0) {
        m_context = nullptr;
        reportVideoOutput();
        return;
    }
    mpv_render_context_set_update_callback(m_context, &GlVideoRenderer::requestUpdate, this);
    m_core->attachVideoOutput();
    reportVideoOutput();
}

void GlVideoRenderer::retireContext()
{
    if (m_context) {
        m_contextRetired = true;
        m_retired.retire(m_context, std::move(m_core),
                         [item = m_item] { refreshFromGuiThread(item); });
    }
    m_context = nullptr;
    m_core.reset();
}

void GlVideoRenderer::reportFirstFrame()
{
    if (m_frameReported)
        return;
    m_frameReported = true;
    QMetaObject::invokeMethod(
        qApp,
        [item = m_item] {
            if (item)
                emit item->frameRendered();
        },
        Qt::QueuedConnection);
}

void GlVideoRenderer::reportVideoOutput()
{
    // Settled either way: with a render context the instance may start decoding video, and
    // without one it must not wait for a picture it cannot show.
    QMetaObject::invokeMethod(
        qApp,
        [item = m_item, core = m_core.get()] {
            if (item)
                emit item->videoOutputSettled(core);
        },
        Qt::QueuedConnection);
}

void GlVideoRenderer::requestUpdate(void *context)
{
    // Runs on a libmpv thread, where libmpv may not be called back: whether there is a frame
    // is asked from the render thread.
    refreshFromGuiThread(static_cast<GlVideoRenderer *>(context)->m_item);
}

void *GlVideoRenderer::procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}
