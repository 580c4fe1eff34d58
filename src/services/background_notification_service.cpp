/*
 * Shows the service's current announcement as a desktop notification and manages the periodic task
 * that triggers the check. The application side uses initialize() and setEnabled(), which register
 * or cancel the timer; the background side enters at callbackDispatcher() and goes through
 * executeTask() and checkAndNotify() to notify(). The sides share no objects, only the preference
 * store with its switch, language and impression counts. Steps report trouble as a text, where
 * empty means success.
 */
#include "services/background_notification_service.h"

#include "core/localization/locale_repository.h"
#include "platform/logging_categories.h"
#include "platform/platform_registry.h"
#include "services/announcement_impressions.h"
#include "services/api_service.h"
#include "services/service_error.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QtEndian>
#include <limits>

// Failures travel as texts between these coroutines: an exception that leaves a coroutine
// nobody awaits would end the program.

namespace {

const auto kNoNotifications = QStringLiteral("No desktop notifications");
const auto kNoScheduler = QStringLiteral("No background task scheduler");

} // namespace

QCoro::Task<QString> BackgroundNotificationService::initialize()
{
    DesktopNotifications *notifications = PlatformRegistry::instance().notifications();
    if (!notifications)
        co_return kNoNotifications;
    if (const QString problem = co_await notifications->initialize(); !problem.isEmpty())
        co_return problem;
    if (!PlatformRegistry::instance().taskScheduler())
        co_return kNoScheduler;
    // A switch that is off counts as success and leaves the timer alone; cancelling belongs to
    // setEnabled().
    if (!isEnabled())
        co_return QString();
    co_return co_await registerPeriodicTask();
}

bool BackgroundNotificationService::isEnabled()
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    // On unless switched off: an unset key and a missing preference store both give true, so a
    // first start registers the timer.
    return !preferences || preferences->getBool(QString::fromLatin1(kEnabledKey)).value_or(true);
}

QCoro::Task<void> BackgroundNotificationService::setEnabled(bool value)
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (preferences)
        preferences->setBool(QString::fromLatin1(kEnabledKey), value);
    const QString problem = value ? co_await registerPeriodicTask() : co_await cancelPeriodicTask();
    if (!problem.isEmpty())
        qCInfo(lcService).noquote() << (value ? QStringLiteral("Register background task error: ")
                                              : QStringLiteral("Cancel background task error: ")) +
                                           problem;
}

QCoro::Task<QString> BackgroundNotificationService::registerPeriodicTask()
{
    BackgroundTaskScheduler *scheduler = PlatformRegistry::instance().taskScheduler();
    if (!scheduler)
        co_return kNoScheduler;
    co_return co_await scheduler->registerPeriodicTask(QString::fromLatin1(kTimerUnit));
}

QCoro::Task<QString> BackgroundNotificationService::cancelPeriodicTask()
{
    BackgroundTaskScheduler *scheduler = PlatformRegistry::instance().taskScheduler();
    if (!scheduler)
        co_return kNoScheduler;
    co_return co_await scheduler->cancel(QString::fromLatin1(kTimerUnit));
}

QCoro::Task<void> BackgroundNotificationService::callbackDispatcher()
{
    co_await executeTask(QString::fromLatin1(kTaskName));
}

QCoro::Task<bool> BackgroundNotificationService::executeTask(QString taskName)
{
    // An unknown name does no work and still answers true.
    if (taskName == QLatin1String(kTaskName))
        co_await checkAndNotify();
    co_return true;
}

QCoro::Task<void> BackgroundNotificationService::checkAndNotify()
{
    // The impression count lives in this store, so without it the run ends before any request is
    // made.
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        co_return;
    const QString language =
        preferences->getText(QString::fromLatin1(LocaleRepository::kSelectedLocaleKey))
            .value_or(QString::fromLatin1(kDefaultLanguage));
    const std::optional<AnnouncementRecord> record =
        co_await ApiService::fetchActiveAnnouncement(language);
    if (!record)
        co_return;
    try {
        // Counting comes before showing, so an announcement with a maximum of 3 is gone after
        // three runs even if the desktop refused it. The call also throws for a record without an
        // id, which means the code below has one to number.
        if (!AnnouncementImpressions::takeImpression(*record))
            co_return;
    } catch (const ServiceError &) {
        // A malformed record or a failing store ends the run quietly, like every failure here.
        co_return;
    }
    // Whether the desktop showed it or not, the impression stays counted.
    co_await notify(notificationNumber(record->value(QLatin1String("id"))),
                    record->value(QLatin1String("title")).toString(),
                    record->value(QLatin1String("content")).toString());
}

// Initializes the notification service again because the path from callbackDispatcher() never
// passes through initialize(). The returned reason is for the caller to use or drop;
// checkAndNotify() drops it.
QCoro::Task<QString> BackgroundNotificationService::notify(quint32 number, QString title,
                                                           QString text)
{
    DesktopNotifications *notifications = PlatformRegistry::instance().notifications();
    if (!notifications)
        co_return kNoNotifications;
    if (const QString problem = co_await notifications->initialize(); !problem.isEmpty())
        co_return problem;
    const DesktopNotification notification{number, title, text};
    co_return co_await notifications->show(notification);
}

quint32 BackgroundNotificationService::notificationNumber(const QJsonValue &id)
{
    // A value that is not a number becomes -1 and fails the range test. That test must precede the
    // cast, since converting an out-of-range double to quint32 is undefined. So 42 gives 42, while
    // 42.5 (cast to 42, not equal), -1 and the text "42" all go on to the hash.
    const double number = id.toDouble(-1);
    if (id.isDouble() && number >= 0 && number <= std::numeric_limits<quint32>::max() &&
        number == double(quint32(number)))
        return quint32(number);
    const QByteArray digest =
        QCryptographicHash::hash(id.toVariant().toString().toUtf8(), QCryptographicHash::Sha256);
    // Reading the bytes in a fixed order keeps the number the same on every processor.
    return qFromBigEndian<quint32>(digest.constData());
}
