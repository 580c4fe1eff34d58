#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// Why the credential store could not answer a read.
enum class CredentialFault
{
    None,
    // No Secret Service on the session bus, or no session bus at all.
    Missing,
    Locked,
    // The Secret Service is there but answered the read with an error.
    ReadFailed,
};

// What a read of the credential store found: the secret (absent when nothing is stored
// under the key), or the reason the store could not answer.
struct CredentialRead
{
    bool ok = false;
    std::optional<QString> value;
    QString error;
    CredentialFault fault = CredentialFault::None;
};

struct CredentialWrite
{
    bool ok = false;
    QString error;
};

// Secrets (the access token, the device password) live only in the desktop's keychain,
// reached through the Secret Service. Each call is one D-Bus round trip.
class CredentialStore
{
public:
    static constexpr auto kServiceName = "tavrin-player";

    explicit CredentialStore(QString serviceName = QString::fromLatin1(kServiceName));

    QCoro::Task<CredentialRead> read(const QString &key) const;
    QCoro::Task<CredentialWrite> write(const QString &key, const QString &value) const;
    QCoro::Task<CredentialWrite> remove(const QString &key) const;

private:
    QString m_serviceName;
};
