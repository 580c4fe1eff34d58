#include "platform/platform_registry.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QtTest>

// Runs with a session bus address that leads nowhere: no Secret Service can be reached.
class TestCredentialStoreAbsent : public QObject
{
    Q_OBJECT

private slots:
    void readsAndWritesFailWithReason();
    void signInEndsAsConnectionFailure();
};

void TestCredentialStoreAbsent::readsAndWritesFailWithReason()
{
    const CredentialStore store(TestProfile::credentialServiceName());
    const CredentialWrite written = QCoro::waitFor(store.write("k", "v"));
    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    const CredentialRead read = QCoro::waitFor(store.read("k"));
    QVERIFY(!read.ok);
    QVERIFY(!read.value.has_value());
}

void TestCredentialStoreAbsent::signInEndsAsConnectionFailure()
{
    TestProfile profile;
    FakeService service;
    profile.pointAt(service.baseUrl());
    service.on("POST", "/api/v1/device/bootstrap",
               FakeService::json(200, Fixtures::read("signed_in")));

    QVERIFY(!QCoro::waitFor(ApiService::isAuthenticated()));
    const QVariantMap result = QCoro::waitFor(ApiService::bootstrap());
    QCOMPARE(result.value("success"), QVariant(false));
    QVERIFY(result.value("message").toString().startsWith(
        QString::fromUtf8(ApiService::kConnectionFailurePrefix)));
    // Nothing after the failed token write is stored, and the token went nowhere else.
    QCOMPARE(ApiService::getActiveDeviceId(), std::nullopt);
    QFile file(profile.preferencesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("\"t\""));
}

QTEST_GUILESS_MAIN(TestCredentialStoreAbsent)
#include "test_credential_store_absent.moc"
