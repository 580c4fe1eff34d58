#pragma once

#include "player/playback_timer.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

// Notices a stream that stops delivering without libmpv reporting an error: buffering that
// never ends, or a position that stands still while the engine claims to play.
class StallDetector : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kBufferingTimeout{12};
    static constexpr std::chrono::seconds kWatchdogInterval{6};
    // Unchanged watchdog ticks in a row that make a stall (about 18 s without progress).
    static constexpr int kFrozenTicks = 3;
    static constexpr auto kBufferingTimeoutText =
        "stall: no data received from source (buffering timeout)";
    static constexpr auto kFrozenPositionText = "stall: playback position stopped advancing";

    struct EngineState
    {
        bool playing = false;
        bool buffering = false;
        double position = 0;
    };
    using Probe = std::function<EngineState()>;

    explicit StallDetector(Probe probe, std::unique_ptr<PlaybackTimer> bufferingTimer = nullptr,
                           std::unique_ptr<PlaybackTimer> watchdogTimer = nullptr,
                           QObject *parent = nullptr);
    ~StallDetector() override;

    // Feed the engine's changes in.
    void bufferingChanged(bool buffering);
    void playingChanged(bool playing);
    // The engine is being replaced: no verdict about it may follow.
    void stop();
    // A failure is being handled: the buffering that led to it is no second one.
    void cancelBufferingTimeout() { m_bufferingTimer->stop(); }
    bool isActive() const { return m_bufferingTimer->isActive() || m_watchdogTimer->isActive(); }

signals:
    void stalled(const QString &text);

private:
    void startWatchdog();
    void bufferingTimedOut();
    void watchdogTick();

    Probe m_probe;
    std::unique_ptr<PlaybackTimer> m_bufferingTimer;
    std::unique_ptr<PlaybackTimer> m_watchdogTimer;
    int m_frozenTicks = 0;
    double m_lastPosition = 0;
};
