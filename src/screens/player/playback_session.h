#pragma once

#include "player/mpv_engine.h"
#include "player/playback_error.h"
#include "player/playback_timer.h"
#include "player/recovery_policy.h"
#include "services/player_modes.h"

#include <QCoroTask>
#include <QFuture>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class FailureDebouncer;
class StallDetector;

// One stream on one engine at a time, and what keeps it playing: the engine's creation,
// tuning, opening and release, the generation that tells a replaced engine's late events
// apart, the failure detectors (error lines, stalls, a missing picture) and the recovery
// escalation with its back-off, and the loading, reconnecting and failed flags they drive.
class PlaybackSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its playback session.")
    Q_PROPERTY(MpvEngine *engine READ engine NOTIFY engineChanged)
    Q_PROPERTY(int playbackGeneration READ playbackGeneration NOTIFY engineChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool isReconnecting READ isReconnecting NOTIFY stateChanged)
    Q_PROPERTY(bool hasFailed READ hasFailed NOTIFY stateChanged)
    Q_PROPERTY(int retryCount READ retryCount NOTIFY stateChanged)
    Q_PROPERTY(int fallbackStage READ fallbackStage NOTIFY stateChanged)
    Q_PROPERTY(QString lastErrorText READ lastErrorText NOTIFY stateChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY stateChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY stateChanged)
    Q_PROPERTY(QString errorExplanation READ errorExplanation NOTIFY stateChanged)

public:
    static constexpr std::chrono::milliseconds kBlackFrameDelay{5000};

    using TimerFactory = std::function<std::unique_ptr<PlaybackTimer>()>;

    explicit PlaybackSession(const TimerFactory &createTimer = {}, QObject *parent = nullptr);
    ~PlaybackSession() override;

    void setModes(StreamMode streamMode, DecodingMode decodingMode);
    // A live source never ends by itself: its end is a failure.
    void setLive(bool live) { m_live = live; }

    MpvEngine *engine() const { return m_engine; }
    int playbackGeneration() const { return m_generation; }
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
    bool hasActiveTimer() const;

    // The entry the next opens belong to: its playlist may name the request headers it needs.
    void setEntry(const QJsonObject &entry) { m_entry = entry; }
    // Creates an engine for `url` and opens it.
    void open(const QString &url);
    // Takes over an engine that already plays `url` (the live preview's). One that no longer
    // plays (its open failed, or it was stopped) is replaced by a fresh open of `url`, so the
    // page never waits on an engine that will report nothing more.
    void adopt(MpvEngine *engine, const QString &url);
    // Another entry: a new generation, everything back to the start, the old engine gone
    // before the new one opens `url`.
    QCoro::Task<void> switchTo(const QString &url);
    // The error card's button: back to the start on the same address, in the same generation.
    QCoro::Task<void> retry();
    // The page goes: no detector or reopen runs any more; the release is not awaited.
    void shutDown();
    // The application exits: the same, and the release is awaited.
    QCoro::Task<void> shutDownAndWait();
    void handlePlaybackFailure(const QString &text);

signals:
    void engineChanged();
    void stateChanged();
    // A new engine was created and opened (not an adopted one).
    void streamOpened();

private:
    void createAndOpen();
    void applyPlaybackTuning();
    void wireEngine();
    QFuture<void> release();
    QCoro::Task<void> reopen();
    QCoro::Task<void> replace(int generation);
    void onPlayingChanged(bool playing);
    void onBufferingChanged(bool buffering);
    void onPlaybackRunning();
    void checkBlackFrame();
    void setFlags(bool loading, bool reconnecting, bool failed);
    bool mayOpen(int generation) const;
    void stopDetectors();

    QPointer<MpvEngine> m_engine;
    int m_generation = 0;
    QString m_url;
    QJsonObject m_entry;
    bool m_live = false;
    StreamMode m_streamMode = StreamMode::balanced;
    DecodingMode m_decodingMode = DecodingMode::auto_;
    RecoveryPolicy m_policy;
    bool m_positionReported = false;
    bool m_isLoading = true;
    bool m_isReconnecting = false;
    bool m_hasFailed = false;
    bool m_shutDown = false;
    QString m_lastErrorText;
    std::optional<PlaybackErrorCode> m_lastErrorCode;
    std::unique_ptr<FailureDebouncer> m_debouncer;
    std::unique_ptr<StallDetector> m_stallDetector;
    std::unique_ptr<PlaybackTimer> m_retryTimer;
    std::unique_ptr<PlaybackTimer> m_blackFrameTimer;

    // What the overlay was last told, so that position reports announce nothing.
    struct Announced
    {
        bool loading = true;
        bool reconnecting = false;
        bool failed = false;
        int retryCount = 0;
        int fallbackStage = 0;
        QString errorText;
        std::optional<PlaybackErrorCode> errorCode;

        bool operator==(const Announced &) const = default;
    };
    Announced m_announced;
};
