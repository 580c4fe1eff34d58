/*
 * Exports the object before claiming the bus name, so a client that sees the name appear finds the
 * object already answering at its path.
 */
#include "accessibility_bus_stand_in.h"

#include <QDBusConnection>

bool AccessibilityBusStandIn::registerOnSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.registerObject(QStringLiteral("/org/a11y/bus"), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QStringLiteral("org.a11y.Bus"));
}

QString AccessibilityBusStandIn::GetAddress() const
{
    return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
}
