#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest the event loop goes without running a 2 ms timer while it is on: what a window
// would show as a frozen frame.
class EventLoopStallProbe
{
public:
    EventLoopStallProbe();

    void start();
    // Counts the time since the last tick too, so work that ends the measurement is included.
    void stop();
    double longestMs() const { return m_longestMs; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    double m_longestMs = 0;
};
