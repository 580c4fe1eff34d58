#include "platform/credential_store.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};

template<typename Job> using JobHandle = std::unique_ptr<Job, DeleteLater>;

// The call owns its job. A job left to delete itself marks itself for deletion as it
// announces its end, while the awaiting call resumes through an event posted to that job; an
// event loop that delivers deletions first (QTest::qWait does) would drop the resumption and
// leave the call waiting for ever.
template<typename Job> JobHandle<Job> startJob(const QString &service, const QString &key)
{
    JobHandle<Job> job(new Job(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// libsecret answers "not found" for an entry of a locked collection, so a locked keychain
// would pass for a device that never signed in.
bool defaultCollectionLocked()
{
    QDBusInterface collection(QStringLiteral("org.freedesktop.secrets"),
                              QStringLiteral("/org/freedesktop/secrets/aliases/default"),
                              QStringLiteral("org.freedesktop.Secret.Collection"));
    return collection.isValid() && collection.property("Locked").toBool();
}

bool secretServiceOnBus()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"));
}

} // namespace

CredentialStore::CredentialStore(QString serviceName) : m_serviceName(std::move(serviceName)) {}

QCoro::Task<CredentialRead> CredentialStore::read(const QString &key) const
{
    const std::shared_ptr<Memory> memory = m_memory;
    if (const auto known = memory->values.constFind(key); known != memory->values.cend())
        co_return CredentialRead{true, *known, {}};
    const quint64 changesBefore = memory->changes;
    const auto job = startJob<QKeychain::ReadPasswordJob>(m_serviceName, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError) {
        if (memory->changes == changesBefore)
            memory->values.insert(key, job->textData());
        co_return CredentialRead{true, job->textData(), {}};
    }
    if (job->error() == QKeychain::EntryNotFound && defaultCollectionLocked())
        co_return CredentialRead{false, std::nullopt, QStringLiteral("The keychain is locked"),
                                 CredentialFault::Locked};
    if (job->error() == QKeychain::EntryNotFound)
        co_return CredentialRead{true, std::nullopt, {}};
    co_return CredentialRead{false, std::nullopt, job->errorString(),
                             secretServiceOnBus() ? CredentialFault::ReadFailed
                                                  : CredentialFault::Missing};
}

QCoro::Task<CredentialWrite> CredentialStore::write(const QString &key, const QString &value) const
{
    const std::shared_ptr<Memory> memory = m_memory;
    const quint64 change = ++memory->changes;
    memory->values.remove(key);
    const auto job = startJob<QKeychain::WritePasswordJob>(m_serviceName, key);
    job->setTextData(value);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError) {
        if (memory->changes == change)
            memory->values.insert(key, value);
        co_return CredentialWrite{true, {}};
    }
    co_return CredentialWrite{false, job->errorString()};
}

QCoro::Task<CredentialWrite> CredentialStore::remove(const QString &key) const
{
    ++m_memory->changes;
    m_memory->values.remove(key);
    const auto job = startJob<QKeychain::DeletePasswordJob>(m_serviceName, key);
    job->start();
    co_await qCoro(job.get(), &QKeychain::Job::finished);
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound)
        co_return CredentialWrite{true, {}};
    co_return CredentialWrite{false, job->errorString()};
}
