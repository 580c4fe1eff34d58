#include "platform/credential_store.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QtTest>

// The credential store against the real Secret Service of the test session.
class TestCredentialStore : public QObject
{
    Q_OBJECT

private slots:
    void writeReadRemove();
    void answersWhenDeletionsAreSentFirst();
    void remembersWhatItReadOrWrote();

private:
    template<typename T> static T wait(QCoro::Task<T> &&task)
    {
        return QCoro::waitFor(std::move(task));
    }
    template<typename T> static std::optional<T> waitDeletingEarly(QCoro::Task<T> &&task);
};

// Runs the event loop one pass at a time and, after each pass, deletes whatever was marked
// for deletion before the events posted in that pass are delivered, as QTest::qWait does.
template<typename T> std::optional<T> TestCredentialStore::waitDeletingEarly(QCoro::Task<T> &&task)
{
    QDeadlineTimer deadline(10000);
    while (!task.isReady() && !deadline.hasExpired()) {
        QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    if (!task.isReady())
        return std::nullopt;
    return QCoro::waitFor(std::move(task));
}

void TestCredentialStore::writeReadRemove()
{
    const CredentialStore store(TestProfile::credentialServiceName());
    const QString key = QStringLiteral("kestro_jwt_token");

    QVERIFY(wait(store.remove(key)).ok);
    const CredentialRead absent = wait(store.read(key));
    QVERIFY2(absent.ok, qPrintable(absent.error));
    QVERIFY(!absent.value.has_value());

    const CredentialWrite written = wait(store.write(key, QStringLiteral("secret-ünïcode")));
    QVERIFY2(written.ok, qPrintable(written.error));
    const CredentialRead present = wait(store.read(key));
    QVERIFY(present.ok);
    QCOMPARE(present.value, std::optional<QString>(QStringLiteral("secret-ünïcode")));

    QVERIFY(wait(store.remove(key)).ok);
    QVERIFY(!wait(store.read(key)).value.has_value());
}

// A call must end however the event loop is driven meanwhile: a call that never returns would
// leave start-up waiting for ever.
void TestCredentialStore::answersWhenDeletionsAreSentFirst()
{
    const CredentialStore store(TestProfile::credentialServiceName());
    const QString key = QStringLiteral("kestro_jwt_token");

    const auto written = waitDeletingEarly(store.write(key, QStringLiteral("early")));
    QVERIFY(written.has_value());
    QVERIFY(written->ok);
    // Read by a store of its own, which has to ask the keychain.
    const CredentialStore reader(TestProfile::credentialServiceName());
    const auto read = waitDeletingEarly(reader.read(key));
    QVERIFY(read.has_value());
    QCOMPARE(read->value, std::optional<QString>(QStringLiteral("early")));
    const auto removed = waitDeletingEarly(store.remove(key));
    QVERIFY(removed.has_value());
    QVERIFY(removed->ok);
}

// A store answers from memory what it has read or written in this run, so a change made by
// another program to the same entry is seen by a store made afterwards. Its own removals and
// writes take effect at once.
void TestCredentialStore::remembersWhatItReadOrWrote()
{
    const CredentialStore store(TestProfile::credentialServiceName());
    const QString key = QStringLiteral("kestro_jwt_token");
    QVERIFY(wait(store.write(key, QStringLiteral("first"))).ok);

    const CredentialStore other(TestProfile::credentialServiceName());
    QCOMPARE(wait(other.read(key)).value, std::optional<QString>(QStringLiteral("first")));
    QVERIFY(wait(other.write(key, QStringLiteral("second"))).ok);
    QCOMPARE(wait(store.read(key)).value, std::optional<QString>(QStringLiteral("first")));
    QCOMPARE(wait(other.read(key)).value, std::optional<QString>(QStringLiteral("second")));
    const CredentialStore later(TestProfile::credentialServiceName());
    QCOMPARE(wait(later.read(key)).value, std::optional<QString>(QStringLiteral("second")));

    QVERIFY(wait(store.remove(key)).ok);
    QVERIFY(!wait(store.read(key)).value.has_value());
    QVERIFY(wait(store.write(key, QStringLiteral("third"))).ok);
    QCOMPARE(wait(store.read(key)).value, std::optional<QString>(QStringLiteral("third")));
    QVERIFY(wait(store.remove(key)).ok);
}

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "test_credential_store.moc"
