/*
 * Two timers feed one stalled signal: a 12 s one-shot armed when buffering starts, and a 6 s
 * periodic watchdog armed when playing starts. Both read the engine's state through the probe when
 * they fire, so the probe must stay callable while they run.
 */
#include "player/stall_detector.h"

StallDetector::StallDetector(Probe probe, std::unique_ptr<PlaybackTimer> bufferingTimer,
                             std::unique_ptr<PlaybackTimer> watchdogTimer, QObject *parent)
    : QObject(parent), m_probe(std::move(probe)),
      m_bufferingTimer(bufferingTimer ? std::move(bufferingTimer)
                                      : std::make_unique<PlaybackTimer>()),
      m_watchdogTimer(watchdogTimer ? std::move(watchdogTimer) : std::make_unique<PlaybackTimer>())
{
    connect(m_bufferingTimer.get(), &PlaybackTimer::timeout, this,
            &StallDetector::bufferingTimedOut);
    connect(m_watchdogTimer.get(), &PlaybackTimer::timeout, this, &StallDetector::watchdogTick);
}

StallDetector::~StallDetector()
{
    stop();
}

void StallDetector::bufferingChanged(bool buffering)
{
    m_bufferingTimer->stop();
    if (buffering)
        m_bufferingTimer->start(kBufferingTimeout);
}

void StallDetector::playingChanged(bool playing)
{
    if (playing)
        startWatchdog();
    else
        m_watchdogTimer->stop();
}

void StallDetector::stop()
{
    m_bufferingTimer->stop();
    m_watchdogTimer->stop();
}

void StallDetector::startWatchdog()
{
    m_frozenTicks = 0;
    m_lastPosition = m_probe().position;
    m_watchdogTimer->start(kWatchdogInterval, true);
}

void StallDetector::bufferingTimedOut()
{
    if (m_probe().buffering)
        emit stalled(QString::fromLatin1(kBufferingTimeoutText));
}

void StallDetector::watchdogTick()
{
    const EngineState state = m_probe();
    // Exact comparison on purpose: any progress at all means data still arrives.
    if (state.playing && !state.buffering && state.position == m_lastPosition) {
        // Ticks 1 and 2 return here; the third, about 18 s after the last progress seen, reports
        // the stall.
        if (++m_frozenTicks < kFrozenTicks)
            return;
        // Stopped before the signal, so one stall is reported once and a slot that restarts the
        // watchdog is not undone.
        m_watchdogTimer->stop();
        emit stalled(QString::fromLatin1(kFrozenPositionText));
        return;
    }
    // A pause or buffering also clears the count, so only frozen ticks in a row add up.
    m_frozenTicks = 0;
    m_lastPosition = state.position;
}
