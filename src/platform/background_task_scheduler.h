#pragma once

#include <QCoroTask>
#include <QString>

// Periodic background work as systemd user timers. The timer and service units are installed
// with the application; registering a task enables its timer unit, cancelling disables it.
// Where the user's systemd manager runs, the timer starts and stops at once; elsewhere (a
// system not booted with systemd) only the unit state files under the user's configuration
// directory change, which the next user manager to start will follow.
// Both calls answer with an empty text on success and the reason otherwise.
class BackgroundTaskScheduler
{
public:
    static constexpr int kCallTimeLimitMs = 10'000;

    QCoro::Task<QString> registerPeriodicTask(QString timerUnit);
    QCoro::Task<QString> cancel(QString timerUnit);

    static bool userManagerCanRun();

private:
    static QCoro::Task<QString> systemctl(QStringList arguments);
};
