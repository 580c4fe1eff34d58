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

private:
    template<typename T> static T wait(QCoro::Task<T> &&task)
    {
        return QCoro::waitFor(std::move(task));
    }
};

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

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "test_credential_store.moc"
