#pragma once

#include "player/mpv_engine.h"
#include "player/playback_timer.h"
#include "player/video_surface.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

// The overlay's own state: whether the controls show (hidden a while after the last activity,
// held open while a panel is open), the picture's fit, the volume and brightness the gesture
// zones set with their indicators, and the floating message. It holds no engine: a new volume
// goes out as volumeRequested().
class OverlayControls : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its overlay controls.")
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(VideoSurface::Fit fit READ fit NOTIFY fitChanged)
    Q_PROPERTY(QString fitTooltip READ fitTooltip NOTIFY fitChanged)
    Q_PROPERTY(double volume READ volume NOTIFY levelsChanged)
    Q_PROPERTY(double brightness READ brightness NOTIFY levelsChanged)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY levelsChanged)
    Q_PROPERTY(QString brightnessIcon READ brightnessIcon NOTIFY levelsChanged)
    Q_PROPERTY(bool volumeIndicatorVisible READ volumeIndicatorVisible NOTIFY levelsChanged)
    Q_PROPERTY(bool brightnessIndicatorVisible READ brightnessIndicatorVisible NOTIFY levelsChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(double position READ position NOTIFY transportChanged)
    Q_PROPERTY(double duration READ duration NOTIFY transportChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY transportChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY transportChanged)
    Q_PROPERTY(bool seekable READ isSeekable NOTIFY transportChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY transportChanged)
    Q_PROPERTY(bool pausedByUser READ isPausedByUser NOTIFY transportChanged)
    Q_PROPERTY(bool ended READ hasEnded NOTIFY transportChanged)

public:
    static constexpr std::chrono::milliseconds kControlsHideDelay{5000};
    static constexpr std::chrono::milliseconds kIndicatorHideDelay{1200};
    static constexpr std::chrono::milliseconds kMessageDuration{2000};
    // The desktop has no screen brightness of its own: the dimming layer is off at 1.0.
    static constexpr double kSystemBrightness = 1.0;
    static constexpr double kMaxVolume = 100.0;

    using TimerFactory = std::function<std::unique_ptr<PlaybackTimer>()>;

    explicit OverlayControls(const TimerFactory &createTimer = {}, QObject *parent = nullptr);
    ~OverlayControls() override;

    bool isVisible() const { return m_visible; }
    VideoSurface::Fit fit() const { return m_fit; }
    QString fitTooltip() const;
    double volume() const { return m_volume; }
    double brightness() const { return m_brightness; }
    QString volumeIcon() const;
    QString brightnessIcon() const;
    bool volumeIndicatorVisible() const { return m_volumeIndicatorTimer->isActive(); }
    bool brightnessIndicatorVisible() const { return m_brightnessIndicatorTimer->isActive(); }
    QString message() const { return m_message; }
    bool hasActiveTimer() const;

    // What the transport controls show of the playing stream.
    struct Transport
    {
        double position = 0;
        double duration = 0;
        bool playing = false;
        bool pausedByUser = false;
        bool ended = false;

        bool operator==(const Transport &) const = default;
    };
    // While the controls are hidden a new position alone is kept without telling anyone, until
    // they show again.
    void setTransport(const Transport &transport);
    // At the end the position reads as the duration: the last frame is a frame short of it.
    double position() const { return m_transport.ended ? duration() : m_transport.position; }
    double duration() const { return m_transport.duration; }
    QString positionText() const;
    QString durationText() const;
    // A movie or an episode with a known duration can be scrubbed. A live source cannot, even
    // when libmpv estimates a duration from what it buffered.
    void setLive(bool live) { m_live = live; }
    bool isSeekable() const { return !m_live && m_transport.duration > 0; }
    bool isPlaying() const { return m_transport.playing; }
    bool isPausedByUser() const { return m_transport.pausedByUser; }
    bool hasEnded() const { return m_transport.ended; }

    // Shows the controls and hides them again after the delay, unless held open.
    Q_INVOKABLE void showForActivity();
    // While a panel is open the controls stay; closing it arms no timer by itself.
    void setHeldOpen(bool heldOpen) { m_heldOpen = heldOpen; }
    bool isHeldOpen() const { return m_heldOpen || m_transport.ended; }
    Q_INVOKABLE void dragVolume(double verticalDelta, double zoneHeight);
    Q_INVOKABLE void dragBrightness(double verticalDelta, double zoneHeight);
    Q_INVOKABLE void cycleFit();
    void showMessage(const QString &text);
    void resetBrightness();
    // The page goes: every timer stops and activity shows nothing any more.
    void stop();

signals:
    void visibleChanged();
    void fitChanged();
    void levelsChanged();
    void messageChanged();
    void transportChanged();
    void volumeRequested(double volume);

private:
    std::unique_ptr<PlaybackTimer> m_hideTimer;
    std::unique_ptr<PlaybackTimer> m_volumeIndicatorTimer;
    std::unique_ptr<PlaybackTimer> m_brightnessIndicatorTimer;
    std::unique_ptr<PlaybackTimer> m_messageTimer;
    bool m_visible = true;
    bool m_heldOpen = false;
    bool m_stopped = false;
    bool m_live = false;
    // The position moved while the controls were hidden; told when they show.
    bool m_positionHeldBack = false;
    VideoSurface::Fit m_fit = VideoSurface::Fit::Contain;
    double m_volume = kMaxVolume;
    double m_brightness = 0.5;
    QString m_message;
    Transport m_transport;
};
