#pragma once

#include "player/playback_timer.h"

#include <QList>
#include <chrono>
#include <memory>

// A clock tests move by hand. Its timers fire, in deadline order, only inside advance(), so a
// test states "800 ms later" without waiting for it.
class ManualClock
{
public:
    class Timer : public PlaybackTimer
    {
    public:
        explicit Timer(ManualClock &clock);
        ~Timer() override;

        void start(std::chrono::milliseconds interval, bool periodic = false) override;
        void stop() override;
        bool isActive() const override { return m_active; }

    private:
        friend class ManualClock;
        void fire();

        ManualClock &m_clock;
        bool m_active = false;
        bool m_periodic = false;
        std::chrono::milliseconds m_interval{0};
        std::chrono::milliseconds m_deadline{0};
    };

    std::unique_ptr<PlaybackTimer> createTimer() { return std::make_unique<Timer>(*this); }
    std::chrono::milliseconds now() const { return m_now; }
    // Moves the time on by `step`, firing every timer that falls due on the way.
    void advance(std::chrono::milliseconds step);
    void advanceTo(std::chrono::milliseconds time) { advance(time - m_now); }

private:
    Timer *nextDue(std::chrono::milliseconds until) const;

    std::chrono::milliseconds m_now{0};
    QList<Timer *> m_timers;
};
