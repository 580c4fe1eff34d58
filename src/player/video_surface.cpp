#include "player/video_surface.h"

#include "player/gl_video_item.h"
#include "player/mpv_engine.h"
#include "player/software_video_item.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

VideoSurface::VideoSurface(QQuickItem *parent) : QQuickItem(parent)
{
    setClip(true);
    // A parent given here joined its window before itemChange() was ours to receive.
    chooseBackend();
}

VideoSurface::~VideoSurface()
{
    setEngine(nullptr);
}

void VideoSurface::setEngine(MpvEngine *engine)
{
    if (engine == m_engine)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
    // No render context of ours is coming for it any more.
    if (m_engine)
        m_engine->videoOutputSettled();
    m_engine = engine;
    m_frameShown = false;
    if (m_engine) {
        m_engineConnections
            << connect(m_engine, &MpvEngine::released, this, &VideoSurface::onEngineReleased)
            << connect(m_engine, &MpvEngine::playingChanged, this, &VideoSurface::updateWakeLock)
            << connect(m_engine, &QObject::destroyed, this, &VideoSurface::onEngineReleased);
        applyFit();
    }
    bindOutput();
    updateWakeLock();
    emit engineChanged();
}

void VideoSurface::setFit(Fit fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    applyFit();
    emit fitChanged();
}

void VideoSurface::setUnderSceneWanted(bool wanted)
{
    if (wanted == m_underSceneWanted)
        return;
    m_underSceneWanted = wanted;
    if (auto *gl = qobject_cast<GlVideoItem *>(m_output))
        gl->setUnderSceneWanted(wanted);
    emit underSceneChanged();
}

bool VideoSurface::drawsUnderScene() const
{
    const auto *gl = qobject_cast<const GlVideoItem *>(m_output);
    return gl && gl->drawsUnderScene();
}

void VideoSurface::applyFit()
{
    if (!m_engine)
        return;
    // libmpv places the picture itself: letterboxed, cropped to fill, or stretched.
    m_engine->setMpvProperty(QStringLiteral("keepaspect"),
                             m_fit == Fit::Fill ? QStringLiteral("no") : QStringLiteral("yes"));
    m_engine->setMpvProperty(QStringLiteral("panscan"),
                             m_fit == Fit::Cover ? QStringLiteral("1.0") : QStringLiteral("0.0"));
}

void VideoSurface::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && data.window)
        chooseBackend();
}

void VideoSurface::chooseBackend()
{
    if (m_backend != Backend::Undecided || !window())
        return;
    // The window knows its graphics API from construction on, before its scene graph exists.
    const bool openGL =
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
    m_backend = openGL ? Backend::OpenGL : Backend::Software;
    createOutput();
    emit backendChanged();
}

void VideoSurface::createOutput()
{
    if (m_backend == Backend::OpenGL) {
        auto *output = new GlVideoItem(this);
        output->setUnderSceneWanted(m_underSceneWanted);
        connect(output, &GlVideoItem::frameRendered, this, &VideoSurface::onFrameRendered);
        connect(output, &GlVideoItem::videoOutputSettled, this,
                &VideoSurface::onVideoOutputSettled);
        m_output = output;
    } else {
        auto *output = new SoftwareVideoItem(this);
        connect(output, &SoftwareVideoItem::frameRendered, this, &VideoSurface::onFrameRendered);
        m_output = output;
    }
    m_output->setSize(size());
    bindOutput();
}

void VideoSurface::bindOutput()
{
    MpvCorePtr core = m_engine ? m_engine->core() : nullptr;
    if (auto *gl = qobject_cast<GlVideoItem *>(m_output)) {
        // The render thread makes the render context at its next frame.
        if (core && core != gl->core())
            m_engine->holdOpenUntilVideoOutput();
        const bool lettingGo = gl->core() && core != gl->core();
        gl->setCore(std::move(core));
        if (lettingGo)
            releaseSceneOfHiddenWindow();
    } else if (auto *software = qobject_cast<SoftwareVideoItem *>(m_output)) {
        software->setCore(std::move(core));
    }
}

void VideoSurface::releaseSceneOfHiddenWindow()
{
    // A window that is not shown draws no frames, so its render thread would never let go of
    // the render context, and the instance would live on: quitting after the last window was
    // closed would wait for it for ever. Dropping the window's scene graph frees it now; the
    // graph is built again when the window is shown.
    QQuickWindow *shownIn = window();
    if (!shownIn || shownIn->isExposed())
        return;
    shownIn->setPersistentSceneGraph(false);
    shownIn->releaseResources();
}

void VideoSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_output)
        m_output->setSize(newGeometry.size());
}

void VideoSurface::onFrameRendered()
{
    if (m_frameShown)
        return;
    m_frameShown = true;
    emit firstFrameRendered();
}

void VideoSurface::onVideoOutputSettled(const MpvCore *core)
{
    if (m_engine && m_engine->core().get() == core)
        m_engine->videoOutputSettled();
}

void VideoSurface::onEngineReleased()
{
    // The render context must go now: the engine's instance is destroyed once it has.
    m_engine = nullptr;
    for (const QMetaObject::Connection &connection : std::as_const(m_engineConnections))
        disconnect(connection);
    m_engineConnections.clear();
    bindOutput();
    updateWakeLock();
    emit engineChanged();
}

void VideoSurface::updateWakeLock()
{
    m_wakeLock.setHeld(m_engine && m_engine->isPlaying());
}
