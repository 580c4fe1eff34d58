#pragma once

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The screen shown when the first sign-in failed: one action, Retry.
class ConnectionErrorScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    bool busy() const { return m_busy; }

    // Signs in again; ignored while a sign-in is running.
    Q_INVOKABLE void retry();

signals:
    void busyChanged();
    // The sign-in succeeded: the view replaces this screen with the dashboard.
    void signedIn();

private:
    void setBusy(bool busy);
    QCoro::Task<void> signInAgain();

    bool m_busy = false;
};
