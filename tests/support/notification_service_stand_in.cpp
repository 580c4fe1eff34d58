/*
 * Plays the desktop's notification service over D-Bus and keeps the Notify calls for the test to
 * read back. Registering opens a named connection, exports the slots and only then claims the
 * service name. Unregistering gives up the name alone, so the object stays exported and can claim
 * it again.
 */
#include "support/notification_service_stand_in.h"

namespace {

const auto kService = QStringLiteral("org.freedesktop.Notifications");
const auto kPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

// Qt looks connections up by name, so the object's address keeps instances that live side by side
// apart.
NotificationServiceStandIn::NotificationServiceStandIn()
    : m_connectionName(QStringLiteral("notification-stand-in-%1").arg(quintptr(this)))
{}

NotificationServiceStandIn::~NotificationServiceStandIn()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool NotificationServiceStandIn::registerOnSessionBus()
{
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName);
    // After unregisterFromSessionBus() the object still sits at this path and a second export
    // would fail, so an existing one counts as success.
    const bool exported = bus.objectRegisteredAt(kPath) == this ||
                          bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    return exported && bus.registerService(kService);
}

bool NotificationServiceStandIn::unregisterFromSessionBus()
{
    return QDBusConnection(m_connectionName).unregisterService(kService);
}

QStringList NotificationServiceStandIn::GetCapabilities() const
{
    return m_capabilities;
}

uint NotificationServiceStandIn::Notify(const QString &app_name, uint replaces_id,
                                        const QString &app_icon, const QString &summary,
                                        const QString &body, const QStringList &actions,
                                        const QVariantMap &hints, int expire_timeout)
{
    m_notifications.append(
        {app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout});
    // The id is the new length of the list: 1 for the first call, 2 for the second, and 1 again
    // after clear().
    return uint(m_notifications.size());
}

void NotificationServiceStandIn::CloseNotification(uint) {}

QString NotificationServiceStandIn::GetServerInformation(QString &vendor, QString &version,
                                                         QString &spec_version) const
{
    // Over D-Bus the returned name is the first output value and these reference parameters follow
    // it.
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    spec_version = QStringLiteral("1.2");
    return QStringLiteral("notification-stand-in");
}
