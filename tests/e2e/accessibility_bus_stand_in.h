#pragma once

#include <QObject>
#include <QString>

// Answers for the accessibility bus launcher ("org.a11y.Bus") on the session bus and names the
// session bus itself as the accessibility bus. Qt applications started afterwards with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 then publish their accessibility tree where the test can
// read it, without the launcher's daemons, which would outlive the test.
class AccessibilityBusStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")

public:
    // Returns whether the name and the object could be registered.
    bool registerOnSessionBus();

public slots:
    QString GetAddress() const;
};
