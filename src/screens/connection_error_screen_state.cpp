/*
 * Drives the retry of a failed sign-in and reports whether the credential store is at fault.
 * retry() raises the busy flag, which blocks further retries, and signInAgain() lowers it only on
 * failure, then checks the store again.
 */
#include "screens/connection_error_screen_state.h"

#include "services/api_service.h"

#include <QPointer>

ConnectionErrorScreenState::ConnectionErrorScreenState(QObject *parent) : QObject(parent)
{
    checkKeychain();
}

QCoro::Task<void> ConnectionErrorScreenState::checkKeychain()
{
    QPointer<ConnectionErrorScreenState> self(this);
    const CredentialFault fault = co_await ApiService::credentialStoreFault();
    // The object may be destroyed during the wait, so `self` is tested before a member is read.
    if (!self || m_keychainFault == fault)
        co_return;
    m_keychainFault = fault;
    emit keychainUnavailableChanged();
}

void ConnectionErrorScreenState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void ConnectionErrorScreenState::retry()
{
    if (m_busy)
        return;
    setBusy(true);
    signInAgain();
}

QCoro::Task<void> ConnectionErrorScreenState::signInAgain()
{
    QPointer<ConnectionErrorScreenState> self(this);
    const QVariantMap result = co_await ApiService::bootstrap();
    if (!self)
        co_return;
    // On success the screen is replaced and stays busy until it is gone.
    if (result.value(QStringLiteral("success")) == QVariant(true)) {
        emit signedIn();
        co_return;
    }
    setBusy(false);
    co_await checkKeychain();
}
