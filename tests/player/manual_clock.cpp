/*
 * Keeps virtual time by stepping from one due timer to the next: timers stay registered with their
 * clock for their whole life, and advance() fires the earliest until none is due.
 */
#include "manual_clock.h"

ManualClock::Timer::Timer(ManualClock &clock) : m_clock(clock)
{
    m_clock.m_timers << this;
}

ManualClock::Timer::~Timer()
{
    m_clock.m_timers.removeOne(this);
}

void ManualClock::Timer::start(std::chrono::milliseconds interval, bool periodic)
{
    m_active = true;
    m_periodic = periodic;
    m_interval = interval;
    m_deadline = m_clock.now() + interval;
}

void ManualClock::Timer::stop()
{
    m_active = false;
}

void ManualClock::Timer::fire()
{
    // Update first, so a handler's start() or stop() is not overwritten.
    if (m_periodic)
        m_deadline += m_interval;
    else
        m_active = false;
    emit timeout();
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds until = m_now + step;
    while (Timer *timer = nextDue(until)) {
        // Time stands at the deadline while a handler runs, so a timer started there counts from
        // it and may still fire within this step.
        m_now = timer->m_deadline;
        timer->fire();
    }
    m_now = until;
}

ManualClock::Timer *ManualClock::nextDue(std::chrono::milliseconds until) const
{
    Timer *next = nullptr;
    for (Timer *timer : m_timers)
        if (timer->m_active && timer->m_deadline <= until &&
            (!next || timer->m_deadline < next->m_deadline))
            next = timer;
    return next;
}
