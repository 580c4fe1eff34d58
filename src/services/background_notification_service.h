#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QString>

// The service's current announcement as a desktop notification while the application is not
// in front. A systemd user timer starts the background program, which runs one check under
// the same impression and dismissal rules as the dashboard banner; the two count on the same
// keys of the shared preference store.
class BackgroundNotificationService
{
public:
    static constexpr auto kEnabledKey = "kestro_background_notifications_enabled";
    static constexpr auto kTaskName = "kestro_check_announcement";
    // The task's unique name with the scheduler: the timer unit installed with the program.
    static constexpr auto kTimerUnit = "tavrin-announcement-check.timer";
    static constexpr auto kDefaultLanguage = "ar";

    // Start-up set-up: the notification service must answer, a scheduler must exist, and
    // the timer is registered again while the switch is on. Answers with an empty text, or
    // the reason the first failing step gave.
    static QCoro::Task<QString> initialize();

    static bool isEnabled();
    // Stores the switch first, then registers or cancels the timer; a scheduler that
    // refuses leaves one console line and the stored switch as it is.
    static QCoro::Task<void> setEnabled(bool value);
    // An empty text, or why the scheduler is missing or refused.
    static QCoro::Task<QString> registerPeriodicTask();

    // The background program's entry: runs the task it was started for.
    static QCoro::Task<void> callbackDispatcher();
    // Runs one due task by name; every task counts as done, whatever happened.
    static QCoro::Task<bool> executeTask(QString taskName);
    // One run: fetch the announcement, count the impression, show it. Any failure ends the
    // run quietly; an impression already counted stays counted.
    static QCoro::Task<void> checkAndNotify();

    // The announcement's id when it is a whole number that fits, otherwise the first four
    // bytes of the SHA-256 of its text form: the same id always gives the same number.
    static quint32 notificationNumber(const QJsonValue &id);

private:
    static QCoro::Task<QString> cancelPeriodicTask();
    static QCoro::Task<QString> notify(quint32 number, QString title, QString text);
};
