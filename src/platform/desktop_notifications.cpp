/*
 * Sends asynchronous D-Bus calls to the desktop's notification service and turns their errors into
 * texts for the caller. The two calls are linked by the markup flag: initialize() sets it from the
 * service's capabilities, and show() uses it to decide whether the body is escaped. Until
 * initialize() has succeeded, the body goes out unescaped.
 */
#include "platform/desktop_notifications.h"

#include <QCoroDBusPendingCall>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

constexpr auto kService = "org.freedesktop.Notifications";
constexpr auto kPath = "/org/freedesktop/Notifications";
constexpr auto kInterface = "org.freedesktop.Notifications";
// "normal": the desktop decides how long it stays.
constexpr uchar kNormalUrgency = 1;
// In a Notify call, -1 leaves the expiry to the service, whereas 0 would ask for a notification
// that never expires.
constexpr int kServerDefaultExpiry = -1;

QDBusMessage methodCall(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                          QString::fromLatin1(kInterface),
                                          QString::fromLatin1(method));
}

} // namespace

DesktopNotifications::DesktopNotifications(QString applicationName, QString desktopEntry)
    : m_applicationName(std::move(applicationName)), m_desktopEntry(std::move(desktopEntry))
{}

QCoro::Task<QString> DesktopNotifications::initialize()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return QStringLiteral("No session bus");
    // The awaiter keeps a reference to the call: it must outlive the suspension.
    const QDBusPendingCall call = bus.asyncCall(methodCall("GetCapabilities"), kCallTimeLimitMs);
    const QDBusPendingReply<QStringList> reply = co_await call;
    if (reply.isError())
        co_return reply.error().message();
    m_bodyMarkup = reply.value().contains(QLatin1String("body-markup"));
    co_return QString();
}

QCoro::Task<QString> DesktopNotifications::show(DesktopNotification notification)
{
    // The D-Bus type of each hint follows from the C++ type inside its variant: uchar travels as a
    // byte, which the urgency hint requires, and quint32 as an unsigned 32-bit number.
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), m_desktopEntry},
        {QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency)},
        {QString::fromLatin1(kNumberHint), QVariant::fromValue(notification.number)},
    };
    QDBusMessage message = methodCall("Notify");
    // Notify fixes the order and types of these arguments. The 0 means that no earlier
    // notification is replaced, the desktop entry name also serves as the icon name, and the empty
    // list offers no actions.
    message << m_applicationName << quint32(0) << m_desktopEntry << notification.title
            << bodyText(notification.text) << QStringList() << hints << kServerDefaultExpiry;
    const QDBusPendingCall call =
        QDBusConnection::sessionBus().asyncCall(message, kCallTimeLimitMs);
    const QDBusPendingReply<quint32> reply = co_await call;
    co_return reply.isError() ? reply.error().message() : QString();
}

// A service that draws markup would read the service's text as markup: links and tags in an
// announcement are shown as the characters they are.
QString DesktopNotifications::bodyText(const QString &text) const
{
    return m_bodyMarkup ? text.toHtmlEscaped() : text;
}
