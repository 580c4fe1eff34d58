#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <map>

// Holds a request to quit the application (the last window closed, or the desktop asked) until
// every registered handler has finished, so that a playing stream can save its position and
// release its engine before the process goes away. Nobody can refuse the exit.
class ApplicationExitRequests : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<QCoro::Task<void>()>;

    static ApplicationExitRequests &instance();

    // Returns the registration to pass to remove().
    int add(Handler handler);
    void remove(int registration);
    bool isExiting() const { return m_exiting; }

    // What happens once the handlers are done; by default the held quit request goes on.
    // Tests put in their own, since quitting would end their event loops.
    void setExitAction(std::function<void()> action);

signals:
    // Every handler has finished; the exit action runs next.
    void handlersFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ApplicationExitRequests();
    QCoro::Task<void> runHandlers();
    void quitNow();

    std::map<int, Handler> m_handlers;
    int m_nextRegistration = 1;
    bool m_exiting = false;
    bool m_letQuitThrough = false;
    std::function<void()> m_exitAction;
};
