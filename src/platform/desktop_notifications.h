#pragma once

#include <QCoroTask>
#include <QString>

// One desktop notification: a number of the application's own (carried as a hint, since the
// service hands out its own identifiers), a title and a plain text.
struct DesktopNotification
{
    quint32 number = 0;
    QString title;
    QString text;
};

// Shows notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Both calls answer with an empty text on
// success and the reason otherwise, and give up after kCallTimeLimit.
class DesktopNotifications
{
public:
    static constexpr int kCallTimeLimitMs = 5'000;
    static constexpr auto kNumberHint = "x-tavrin-notification-number";

    explicit DesktopNotifications(QString applicationName, QString desktopEntry);

    // Asks the service what it can draw; fails when no service answers.
    QCoro::Task<QString> initialize();
    QCoro::Task<QString> show(DesktopNotification notification);

private:
    QString bodyText(const QString &text) const;

    QString m_applicationName;
    QString m_desktopEntry;
    bool m_bodyMarkup = false;
};
