#pragma once

#include <QDBusVirtualObject>

// A Secret Service that is present on the session bus but answers every call with an error,
// the way a broken or misconfigured keychain daemon does.
class RefusingSecretService : public QDBusVirtualObject
{
public:
    static constexpr auto kErrorMessage = "The keychain refused the request (test stand-in)";

    using QDBusVirtualObject::QDBusVirtualObject;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;
};
