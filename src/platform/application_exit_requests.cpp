/*
 * An event filter on the application object swallows the Quit event and starts a coroutine that
 * awaits the registered handlers one after another, in order of registration. Then the exit action
 * runs; the default one posts a new Quit event and lets it through.
 */
#include "platform/application_exit_requests.h"

#include <QCoreApplication>
#include <QEvent>

ApplicationExitRequests &ApplicationExitRequests::instance()
{
    static ApplicationExitRequests *requests = new ApplicationExitRequests();
    return *requests;
}

ApplicationExitRequests::ApplicationExitRequests() : m_exitAction([this] { quitNow(); })
{
    // The filter is installed only here, so the first use of the instance must come after the
    // application object exists.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

int ApplicationExitRequests::add(Handler handler)
{
    const int registration = m_nextRegistration++;
    m_handlers.emplace(registration, std::move(handler));
    return registration;
}

void ApplicationExitRequests::remove(int registration)
{
    m_handlers.erase(registration);
}

void ApplicationExitRequests::setExitAction(std::function<void()> action)
{
    m_exitAction = action ? std::move(action) : [this] { quitNow(); };
}

bool ApplicationExitRequests::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() ||
        m_letQuitThrough)
        return false;
    if (m_handlers.empty() && !m_exiting)
        return false;
    // Further quit requests are swallowed while handlers run. The flag is set before the call
    // because the coroutine starts at once and may even finish within it.
    if (!m_exiting) {
        m_exiting = true;
        runHandlers();
    }
    return true;
}

QCoro::Task<void> ApplicationExitRequests::runHandlers()
{
    // A handler may unregister itself while it runs, so work on a copy.
    const std::map<int, Handler> handlers = m_handlers;
    for (const auto &[registration, handler] : handlers)
        co_await handler();
    m_exiting = false;
    emit handlersFinished();
    m_exitAction();
}

void ApplicationExitRequests::quitNow()
{
    m_letQuitThrough = true;
    QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
}
