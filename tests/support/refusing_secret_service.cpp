/*
 * Answers the D-Bus calls it is handed with a Failed error and offers no introspection data.
 */
#include "support/refusing_secret_service.h"

#include <QDBusConnection>
#include <QDBusMessage>

QString RefusingSecretService::introspect(const QString &) const
{
    return {};
}

bool RefusingSecretService::handleMessage(const QDBusMessage &message,
                                          const QDBusConnection &connection)
{
    connection.send(
        message.createErrorReply(QDBusError::Failed, QString::fromLatin1(kErrorMessage)));
    // True marks the message as handled, so Qt sends no reply of its own.
    return true;
}
