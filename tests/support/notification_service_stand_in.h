#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// One Notify call as the stand-in received it.
struct RecordedNotification
{
    QString applicationName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
};

// The desktop's notification service (org.freedesktop.Notifications) for tests: it answers on
// the session bus under a connection of its own, so calls from the test process travel through
// the bus like anyone else's, and it records every Notify call.
class NotificationServiceStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    NotificationServiceStandIn();
    ~NotificationServiceStandIn() override;

    // Returns whether the name and the object could be registered.
    bool registerOnSessionBus();
    // Gives the name up again, so calls find no notification service.
    bool unregisterFromSessionBus();

    void setCapabilities(const QStringList &capabilities) { m_capabilities = capabilities; }
    const QList<RecordedNotification> &notifications() const { return m_notifications; }
    void clear() { m_notifications.clear(); }

public slots:
    QStringList GetCapabilities() const;
    uint Notify(const QString &app_name, uint replaces_id, const QString &app_icon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expire_timeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &spec_version) const;

private:
    QString m_connectionName;
    QStringList m_capabilities{QStringLiteral("body")};
    QList<RecordedNotification> m_notifications;
};
