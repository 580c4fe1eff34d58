#pragma once

#include "player/media_track.h"
#include "player/mpv_engine.h"
#include "player/playback_error.h"
#include "player/recovery_policy.h"
#include "player/video_surface.h"
#include "screens/player/progress_saver.h"
#include "services/channel_entry.h"
#include "services/player_modes.h"

#include <QColor>
#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

class FailureDebouncer;
class PlaybackTimer;

// The full-screen player page: one entry of a sibling list plays on one engine at a time.
// Holds every field of the page, the start and close sequences, engine creation and
// replacement, failure detection and recovery, the overlay's controls and the progress kept in
// the watch-progress store. The view only lays it out.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // Inputs, fixed for the life of the page.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY inputsChanged)
    Q_PROPERTY(QVariant playlistId READ playlistId WRITE setPlaylistId NOTIFY inputsChanged)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY inputsChanged)
    Q_PROPERTY(QVariant channels READ channelsValue WRITE setChannels NOTIFY inputsChanged)
    Q_PROPERTY(int initialIndex READ initialIndex WRITE setInitialIndex NOTIFY inputsChanged)
    Q_PROPERTY(QVariant logo READ logo WRITE setLogo NOTIFY inputsChanged)
    Q_PROPERTY(
        MpvEngine *existingPlayer READ existingPlayer WRITE setExistingPlayer NOTIFY inputsChanged)
    Q_PROPERTY(VideoSurface *existingController READ existingController WRITE setExistingController
                   NOTIFY inputsChanged)
    // False while the window is minimised or hidden, or the application is suspended.
    Q_PROPERTY(
        bool inForeground READ isInForeground WRITE setInForeground NOTIFY inForegroundChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY inputsChanged)
    Q_PROPERTY(bool hasChannels READ hasChannels NOTIFY inputsChanged)

    Q_PROPERTY(MpvEngine *engine READ engine NOTIFY engineChanged)
    Q_PROPERTY(int playbackGeneration READ playbackGeneration NOTIFY engineChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentLogo READ currentLogo NOTIFY currentEntryChanged)
    Q_PROPERTY(bool hasPrev READ hasPrev NOTIFY currentEntryChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY currentEntryChanged)

    Q_PROPERTY(bool isLoading READ isLoading NOTIFY playbackStateChanged)
    Q_PROPERTY(bool isReconnecting READ isReconnecting NOTIFY playbackStateChanged)
    Q_PROPERTY(bool hasFailed READ hasFailed NOTIFY playbackStateChanged)
    Q_PROPERTY(int retryCount READ retryCount NOTIFY playbackStateChanged)
    Q_PROPERTY(int fallbackStage READ fallbackStage NOTIFY playbackStateChanged)
    Q_PROPERTY(QString lastErrorText READ lastErrorText NOTIFY playbackStateChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY playbackStateChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY playbackStateChanged)
    Q_PROPERTY(QString errorExplanation READ errorExplanation NOTIFY playbackStateChanged)

    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(VideoSurface::Fit videoFit READ videoFit NOTIFY videoFitChanged)
    Q_PROPERTY(QString fitTooltip READ fitTooltip NOTIFY videoFitChanged)
    Q_PROPERTY(double volume READ volume NOTIFY levelsChanged)
    Q_PROPERTY(double brightness READ brightness NOTIFY levelsChanged)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY levelsChanged)
    Q_PROPERTY(QString brightnessIcon READ brightnessIcon NOTIFY levelsChanged)
    Q_PROPERTY(bool volumeIndicatorVisible READ volumeIndicatorVisible NOTIFY levelsChanged)
    Q_PROPERTY(bool brightnessIndicatorVisible READ brightnessIndicatorVisible NOTIFY levelsChanged)

    Q_PROPERTY(bool audioChoiceOffered READ audioChoiceOffered NOTIFY tracksChanged)
    Q_PROPERTY(QString audioBadge READ audioBadge NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitlesOffered READ subtitlesOffered NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitleVisible READ subtitleVisible NOTIFY tracksChanged)
    Q_PROPERTY(QColor subtitleColor READ subtitleColor NOTIFY subtitleStyleChanged)
    Q_PROPERTY(QColor subtitleBackground READ subtitleBackground NOTIFY subtitleStyleChanged)
    Q_PROPERTY(double subtitleSize READ subtitleSize NOTIFY subtitleStyleChanged)

    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool drawerOpen READ drawerOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool epgPanelOpen READ epgPanelOpen NOTIFY panelsChanged)

public:
    static constexpr std::chrono::milliseconds kControlsHideDelay{5000};
    static constexpr std::chrono::milliseconds kIndicatorHideDelay{1200};
    static constexpr std::chrono::milliseconds kProgressSaveInterval{10000};
    static constexpr std::chrono::milliseconds kMessageDuration{2000};
    static constexpr std::chrono::milliseconds kBufferingTimeout{12000};
    static constexpr std::chrono::milliseconds kWatchdogInterval{6000};
    static constexpr std::chrono::milliseconds kBlackFrameDelay{5000};
    static constexpr int kWatchdogStallTicks = 3;
    // The desktop has no screen brightness of its own: the dimming layer is off at 1.0.
    static constexpr double kSystemBrightness = 1.0;
    static constexpr double kMaxVolume = 100.0;
    static constexpr auto kBufferingTimeoutText =
        "stall: no data received from source (buffering timeout)";
    static constexpr auto kWatchdogText = "stall: playback position stopped advancing";

    explicit PlayerScreenState(QObject *parent = nullptr);
    ~PlayerScreenState() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QVariant playlistId() const { return m_playlistId; }
    void setPlaylistId(const QVariant &id);
    QString contentType() const { return m_contentType; }
    void setContentType(const QString &type);
    QVariant channelsValue() const { return QVariant::fromValue(m_channels); }
    void setChannels(const QVariant &channels);
    int initialIndex() const { return m_initialIndex; }
    void setInitialIndex(int index);
    QVariant logo() const { return m_logo ? QVariant(*m_logo) : QVariant(); }
    void setLogo(const QVariant &logo);
    bool isInForeground() const { return m_inForeground; }
    // Going to the background pauses playback; coming back leaves it paused for the user.
    void setInForeground(bool inForeground);
    MpvEngine *existingPlayer() const { return m_existingPlayer; }
    void setExistingPlayer(MpvEngine *engine);
    VideoSurface *existingController() const { return m_existingController; }
    void setExistingController(VideoSurface *surface);
    bool isLive() const;
    bool hasChannels() const { return !m_channels.isEmpty(); }

    MpvEngine *engine() const { return m_player; }
    int playbackGeneration() const { return m_playbackGeneration; }
    int currentIndex() const { return m_currentIndex; }
    QString currentName() const { return m_currentName; }
    QString currentUrl() const { return m_currentUrl; }
    QString currentLogo() const { return m_currentLogo.value_or(QString()); }
    bool hasPrev() const { return m_currentIndex > 0; }
    bool hasNext() const { return m_currentIndex < m_channels.size() - 1; }

    bool isLoading() const { return m_isLoading; }
    bool isReconnecting() const { return m_isReconnecting; }
    bool hasFailed() const { return m_hasFailed; }
    int retryCount() const { return m_policy.retryCount(); }
    int fallbackStage() const { return m_policy.fallbackStage(); }
    std::optional<DecodingMode> decodingOverride() const { return m_policy.decodingOverride(); }
    QString userAgent() const { return m_policy.userAgent(); }
    bool blackFrameFallbackDone() const { return m_policy.blackFrameFallbackDone(); }
    QString lastErrorText() const { return m_lastErrorText; }
    std::optional<PlaybackErrorCode> lastErrorCode() const { return m_lastErrorCode; }
    QString loadingText() const;
    QString errorTitle() const { return classifyError(m_lastErrorCode).title; }
    QString errorExplanation() const { return classifyError(m_lastErrorCode).explanation; }

    bool controlsVisible() const { return m_controlsVisible; }
    VideoSurface::Fit videoFit() const { return m_videoFit; }
    QString fitTooltip() const;
    double volume() const { return m_volume; }
    double brightness() const { return m_brightness; }
    QString volumeIcon() const;
    QString brightnessIcon() const;
    bool volumeIndicatorVisible() const { return m_volumeIndicatorTimer.isActive(); }
    bool brightnessIndicatorVisible() const { return m_brightnessIndicatorTimer.isActive(); }

    MediaTrackList audioTracks() const { return m_audioTracks; }
    MediaTrackList subtitleTracks() const { return m_subtitleTracks; }
    bool audioChoiceOffered() const;
    QString audioBadge() const;
    bool subtitlesOffered() const { return isLive() || !m_subtitleTracks.isEmpty(); }
    bool subtitleVisible() const;
    QColor subtitleColor() const { return QColor::fromRgba(m_subtitleSettings.textColor); }
    QColor subtitleBackground() const
    {
        return QColor::fromRgba(m_subtitleSettings.backgroundColor);
    }
    double subtitleSize() const { return m_subtitleSettings.size; }

    QString message() const { return m_message; }
    bool drawerOpen() const { return m_drawerOpen; }
    bool epgPanelOpen() const { return m_epgPanelOpen; }
    bool isClosed() const { return m_closed; }
    // Whether a recovery or overlay timer is still armed (all of them are idle once closed).
    bool hasActiveTimer() const;

    // The page was shown: reads the settings and opens the first entry.
    Q_INVOKABLE void start();
    // The page was removed: saves, stops every timer and releases the engine (not awaited).
    Q_INVOKABLE void close();
    // Back arrow and back navigation: closes the drawer or the guide first; true when the page
    // may be left.
    Q_INVOKABLE bool requestBack();
    // A key of the page; true when it was used.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);

    Q_INVOKABLE void resetHideControlsTimer();
    Q_INVOKABLE void handleUserActivity() { resetHideControlsTimer(); }
    Q_INVOKABLE void seekBackward();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void goPrev() { switchTo(m_currentIndex - 1); }
    Q_INVOKABLE void goNext() { switchTo(m_currentIndex + 1); }
    Q_INVOKABLE void switchTo(int index, bool keepDrawerOpen = false);
    Q_INVOKABLE void handleVolumeDrag(double verticalDelta, double zoneHeight);
    Q_INVOKABLE void handleBrightnessDrag(double verticalDelta, double zoneHeight);
    Q_INVOKABLE void cycleVideoFit();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleDrawer();
    Q_INVOKABLE void closeDrawer();
    Q_INVOKABLE void toggleEpgPanel();
    Q_INVOKABLE QString formatDuration(double seconds) const;

    void saveProgressNow();
    void handlePlaybackFailure(const QString &text);

signals:
    void inputsChanged();
    void inForegroundChanged();
    void engineChanged();
    void currentEntryChanged();
    void playbackStateChanged();
    void controlsVisibleChanged();
    void videoFitChanged();
    void levelsChanged();
    void tracksChanged();
    void subtitleStyleChanged();
    void messageChanged();
    void panelsChanged();

private:
    void connectRecoveryTimers();
    void initPlayer();
    void adoptExistingPlayer();
    void applyPlaybackTuning();
    void wirePlayerListeners();
    void afterOpen();
    QFuture<void> releasePlayer();
    QCoro::Task<void> reopenCurrentMedia();
    QCoro::Task<void> replacePlayer(int generation);
    QCoro::Task<void> reopenKeepingGeneration();
    QCoro::Task<void> prepareForExit();
    void recordLiveView();
    void startPositionWatchdog();
    void checkPositionWatchdog();
    void scheduleBlackFrameCheck();
    void checkBlackFrame();
    void onPlayingChanged(bool playing);
    void onBufferingChanged(bool buffering);
    void onPlaybackRunning();
    void applyPendingResume();
    void onTracksChanged();
    void onSelectedTracksChanged();
    void showMessage(const QString &text);
    void setPlaybackFlags(bool loading, bool reconnecting, bool failed);
    void stopTimers();
    DecodingMode decodingInForce() const { return m_policy.decodingInForce(m_decodingMode); }
    ProgressSaver progressSaver() const;

    // Inputs.
    QString m_name;
    QString m_url;
    QVariant m_playlistId;
    QString m_contentType;
    ChannelList m_channels;
    int m_initialIndex = 0;
    std::optional<QString> m_logo;
    QPointer<MpvEngine> m_existingPlayer;
    QPointer<VideoSurface> m_existingController;

    // The playing entry and its engine.
    QPointer<MpvEngine> m_player;
    int m_playbackGeneration = 0;
    int m_currentIndex = 0;
    QString m_currentName;
    QString m_currentUrl;
    std::optional<QString> m_currentLogo;
    StreamMode m_streamMode = StreamMode::balanced;
    DecodingMode m_decodingMode = DecodingMode::auto_;
    SubtitleSettings m_subtitleSettings;
    std::optional<std::chrono::seconds> m_pendingResume;
    bool m_positionReported = false;

    // Failure and recovery.
    RecoveryPolicy m_policy;
    bool m_isLoading = true;
    bool m_isReconnecting = false;
    bool m_hasFailed = false;
    QString m_lastErrorText;
    std::optional<PlaybackErrorCode> m_lastErrorCode;
    int m_stallCount = 0;
    double m_lastWatchdogPosition = 0;
    std::unique_ptr<FailureDebouncer> m_debouncer;
    std::unique_ptr<PlaybackTimer> m_retryTimer;
    std::unique_ptr<PlaybackTimer> m_bufferingTimer;
    std::unique_ptr<PlaybackTimer> m_watchdogTimer;
    std::unique_ptr<PlaybackTimer> m_blackFrameTimer;

    // What the overlay was last told of the playback state.
    struct PlaybackStateSnapshot
    {
        bool loading = true;
        bool reconnecting = false;
        bool failed = false;
        int retryCount = 0;
        int fallbackStage = 0;
        QString errorText;
        std::optional<PlaybackErrorCode> errorCode;

        bool operator==(const PlaybackStateSnapshot &) const = default;
    };
    PlaybackStateSnapshot m_announcedState;

    // Overlay.
    bool m_controlsVisible = true;
    VideoSurface::Fit m_videoFit = VideoSurface::Fit::Contain;
    double m_volume = kMaxVolume;
    double m_brightness = 0.5;
    MediaTrackList m_audioTracks;
    MediaTrackList m_subtitleTracks;
    std::optional<MediaTrack> m_currentAudioTrack;
    std::optional<MediaTrack> m_currentSubtitleTrack;
    QString m_message;
    bool m_drawerOpen = false;
    bool m_epgPanelOpen = false;
    QTimer m_hideControlsTimer;
    QTimer m_volumeIndicatorTimer;
    QTimer m_brightnessIndicatorTimer;
    QTimer m_progressTimer;
    QTimer m_messageTimer;

    bool m_started = false;
    bool m_closed = false;
    bool m_exiting = false;
    bool m_inForeground = true;
    int m_exitRegistration = 0;
};
