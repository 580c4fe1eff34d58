/*
 * Each timer tick folds the time since the one before into a running maximum, so an idle loop
 * still reads about 2 ms, not zero.
 */
#include "event_loop_stall_probe.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr std::chrono::milliseconds kInterval{2};
} // namespace

EventLoopStallProbe::EventLoopStallProbe()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kInterval);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
}

void EventLoopStallProbe::start()
{
    m_longestMs = 0;
    // Must run before the first tick() reads it.
    m_sinceTick.start();
    m_timer.start();
}

void EventLoopStallProbe::stop()
{
    tick();
    m_timer.stop();
}

void EventLoopStallProbe::tick()
{
    m_longestMs = std::max(m_longestMs, double(m_sinceTick.nsecsElapsed()) / 1e6);
    m_sinceTick.restart();
}
