#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <memory>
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
// reached through the Secret Service. What a store has read or written is kept in memory for
// the rest of the run: every call to the service needs the token, and each trip to the
// keychain costs several D-Bus round trips and a decryption on both sides.
class CredentialStore
{
public:
    static constexpr auto kServiceName = "tavrin-player";

    explicit CredentialStore(QString serviceName = QString::fromLatin1(kServiceName));

    QCoro::Task<CredentialRead> read(const QString &key) const;
    QCoro::Task<CredentialWrite> write(const QString &key, const QString &value) const;
    QCoro::Task<CredentialWrite> remove(const QString &key) const;

private:
    // Shared with the calls in flight, which may end after the store is gone.
    struct Memory
    {
        QHash<QString, QString> values;
        // Counts writes and removals: a read that ends after one does not keep what it read.
        quint64 changes = 0;
    };

    QString m_serviceName;
    std::shared_ptr<Memory> m_memory = std::make_shared<Memory>();
};
