/*
 * Each lock reports only changes of its own state to a process-wide counter. The first holder
 * sends an Inhibit call, whose reply brings the cookie needed to end the inhibition, and the last
 * release sends that cookie back. Since the reply comes later, holders may come and go before it,
 * and the reply handler settles what is still wanted.
 */
#include "platform/display_wake_lock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <optional>

namespace {

constexpr auto kService = "org.freedesktop.ScreenSaver";
constexpr auto kPath = "/org/freedesktop/ScreenSaver";
constexpr auto kInterface = "org.freedesktop.ScreenSaver";

// The one inhibition shared by every lock of the process.
class Inhibition
{
public:
    static Inhibition &instance()
    {
        static Inhibition inhibition;
        return inhibition;
    }

    void acquire()
    {
        // If the only holder lets go and takes the lock again before the reply, the count goes 1,
        // 0, 1 while m_pending stays true: no second request is sent, and the one reply serves the
        // new holder.
        if (m_holders++ == 0 && !m_cookie && !m_pending)
            inhibit();
    }

    void release()
    {
        // While the reply is still pending there is no cookie and this does nothing; the reply
        // handler then ends the inhibition.
        if (--m_holders == 0)
            uninhibit();
    }

private:
    static QDBusMessage call(const char *method)
    {
        return QDBusMessage::createMethodCall(
            QString::fromLatin1(kService), QString::fromLatin1(kPath),
            QString::fromLatin1(kInterface), QString::fromLatin1(method));
    }

    void inhibit()
    {
        QDBusMessage message = call("Inhibit");
        message << QCoreApplication::applicationName() << QStringLiteral("Playing video");
        m_pending = true;
        // Asynchronous, so a slow or missing service never holds up playback.
        auto *watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [this](QDBusPendingCallWatcher *call) {
                             call->deleteLater();
                             m_pending = false;
                             const QDBusPendingReply<uint> reply = *call;
                             // Without a cookie the present holders go on without an inhibition;
                             // the next request is made when the count rises from 0 again.
                             if (reply.isError())
                                 return;
                             m_cookie = reply.value();
                             // Everyone let go while the answer was on its way.
                             if (m_holders == 0)
                                 uninhibit();
                         });
    }

    void uninhibit()
    {
        if (!m_cookie)
            return;
        QDBusMessage message = call("UnInhibit");
        message << *m_cookie;
        // Clearing the cookie lets the next first holder ask anew and keeps this one from being
        // sent twice.
        m_cookie.reset();
        QDBusConnection::sessionBus().asyncCall(message);
    }

    int m_holders = 0;
    bool m_pending = false;
    std::optional<uint> m_cookie;
};

} // namespace

DisplayWakeLock::DisplayWakeLock(QObject *parent) : QObject(parent) {}

DisplayWakeLock::~DisplayWakeLock()
{
    // Gives back the share of a lock destroyed while held; otherwise the count could not return to
    // 0.
    setHeld(false);
}

void DisplayWakeLock::setHeld(bool held)
{
    // A repeated call must not count twice: the shared counter relies on each lock adding at most
    // one.
    if (held == m_held)
        return;
    m_held = held;
    if (held)
        Inhibition::instance().acquire();
    else
        Inhibition::instance().release();
}
