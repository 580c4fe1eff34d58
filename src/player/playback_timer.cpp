/*
 * Forwards each call to one precise QTimer, single-shot unless periodic is asked for, and relays
 * its timeout as this class's own signal for the owner to receive.
 */
#include "player/playback_timer.h"

PlaybackTimer::PlaybackTimer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &PlaybackTimer::timeout);
}

PlaybackTimer::~PlaybackTimer()
{
    m_timer.stop();
}

void PlaybackTimer::start(std::chrono::milliseconds interval, bool periodic)
{
    m_timer.setSingleShot(!periodic);
    m_timer.start(interval);
}

void PlaybackTimer::stop()
{
    m_timer.stop();
}

bool PlaybackTimer::isActive() const
{
    return m_timer.isActive();
}
