#include "support/refusing_secret_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QProcess>

// Owns the Secret Service name on the session bus with a service that refuses every call,
// then runs the given command and exits with its status, so the command never sees the bus
// without the service.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList command = app.arguments().mid(1);
    if (command.isEmpty()) {
        qCritical("usage: refusing_secret_service COMMAND [ARGUMENT...]");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    RefusingSecretService service;
    if (!bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
        qCritical("Cannot own org.freedesktop.secrets: %s", qPrintable(bus.lastError().message()));
        return 2;
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    QObject::connect(&child, &QProcess::finished, &app, [&](int status, QProcess::ExitStatus how) {
        app.exit(how == QProcess::NormalExit ? status : 1);
    });
    QObject::connect(&child, &QProcess::errorOccurred, &app, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            qCritical("Cannot start %s", qPrintable(command.first()));
            app.exit(2);
        }
    });
    const QString program = command.takeFirst();
    child.start(program, command);
    return app.exec();
}
