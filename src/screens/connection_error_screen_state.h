#pragma once

#include "platform/credential_store.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The screen shown when the first sign-in failed: one action, Retry.
class ConnectionErrorScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool keychainUnavailable READ keychainUnavailable NOTIFY keychainUnavailableChanged)
    Q_PROPERTY(bool keychainReadFailed READ keychainReadFailed NOTIFY keychainUnavailableChanged)

public:
    // Looks at once whether the credential store answers, so the screen can name that cause.
    explicit ConnectionErrorScreenState(QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    // The desktop keychain cannot be reached or read: no sign-in can be kept.
    bool keychainUnavailable() const { return m_keychainFault != CredentialFault::None; }
    // The keychain is there and unlocked but answered the read with an error.
    bool keychainReadFailed() const { return m_keychainFault == CredentialFault::ReadFailed; }

    // Signs in again; ignored while a sign-in is running.
    Q_INVOKABLE void retry();

signals:
    void busyChanged();
    void keychainUnavailableChanged();
    // The sign-in succeeded: the view replaces this screen with the dashboard.
    void signedIn();

private:
    void setBusy(bool busy);
    QCoro::Task<void> signInAgain();
    QCoro::Task<void> checkKeychain();

    bool m_busy = false;
    CredentialFault m_keychainFault = CredentialFault::None;
};
