#include "app/application_identity.h"
#include "platform/platform_registry.h"
#include "register_platform_adapters.h"
#include "services/background_notification_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTimer>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// Longer than every call of one check together; a keychain that waits for the user to
// unlock it has no limit of its own.
constexpr auto kRunTimeLimit = 30s;

void quitSoon()
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace

// The background program the systemd user timer starts: one announcement check against the
// application's own stores, then it ends. It reads everything it needs from the preference
// and credential stores and takes no arguments.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    ApplicationIdentity::apply();
    registerPlatformAdapters(PlatformRegistry::instance());
    QTimer::singleShot(kRunTimeLimit, &application, &QCoreApplication::quit);
    QCoro::connect(BackgroundNotificationService::callbackDispatcher(), &application, quitSoon);
    return QCoreApplication::exec();
}
