#pragma once

#include "platform/display_wake_lock.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MpvCore;
class MpvEngine;

// Shows an engine's picture in a Qt Quick scene. With an OpenGL scene graph libmpv renders
// into a framebuffer object on the render thread; otherwise (the offscreen platform) its
// software renderer draws into an image. The display is kept awake while the engine plays.
class VideoSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MpvEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(Fit fit READ fit WRITE setFit NOTIFY fitChanged)
    Q_PROPERTY(Backend backend READ backend NOTIFY backendChanged)
    Q_PROPERTY(bool frameShown READ isFrameShown NOTIFY firstFrameRendered)
    // While it fills the window, the picture is drawn beneath the whole scene (OpenGL only):
    // items below the surface then cover it, so set it only where nothing opaque lies below.
    Q_PROPERTY(
        bool underScene READ isUnderSceneWanted WRITE setUnderSceneWanted NOTIFY underSceneChanged)

public:
    enum class Fit
    {
        Contain,
        Cover,
        Fill
    };
    Q_ENUM(Fit)
    enum class Backend
    {
        Undecided,
        OpenGL,
        Software
    };
    Q_ENUM(Backend)

    explicit VideoSurface(QQuickItem *parent = nullptr);
    ~VideoSurface() override;

    MpvEngine *engine() const { return m_engine; }
    void setEngine(MpvEngine *engine);
    Fit fit() const { return m_fit; }
    void setFit(Fit fit);
    Backend backend() const { return m_backend; }
    bool isFrameShown() const { return m_frameShown; }
    bool isUnderSceneWanted() const { return m_underSceneWanted; }
    void setUnderSceneWanted(bool wanted);
    // Whether the picture is drawn beneath the scene now.
    bool drawsUnderScene() const;
    bool isDisplayKeptAwake() const { return m_wakeLock.isHeld(); }

signals:
    void engineChanged();
    void fitChanged();
    void backendChanged();
    void underSceneChanged();
    // The first frame of the current engine reached the scene.
    void firstFrameRendered();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void chooseBackend();
    void createOutput();
    void bindOutput();
    void releaseSceneOfHiddenWindow();
    void applyFit();
    void onFrameRendered();
    void onVideoOutputSettled(const MpvCore *core);
    void onEngineReleased();
    void updateWakeLock();

    QPointer<MpvEngine> m_engine;
    QList<QMetaObject::Connection> m_engineConnections;
    Fit m_fit = Fit::Contain;
    Backend m_backend = Backend::Undecided;
    QQuickItem *m_output = nullptr;
    bool m_frameShown = false;
    bool m_underSceneWanted = false;
    DisplayWakeLock m_wakeLock;
};
