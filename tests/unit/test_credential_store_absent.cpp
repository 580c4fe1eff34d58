#include "platform/platform_registry.h"
#include "screens/connection_error_screen_state.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/refusing_secret_service.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QtTest>

// Runs where the keychain cannot be used: with a session bus address that leads nowhere (no
// Secret Service can be reached); with TAVRIN_KEYCHAIN_TROUBLE=locked, in a private session
// whose keychain holds a token and is then locked (no prompt can unlock it here); or, with
// TAVRIN_KEYCHAIN_TROUBLE=read-error, in a private session whose Secret Service answers every
// call with an error.
class TestCredentialStoreAbsent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsAndWritesFailWithReason();
    void signInEndsAsConnectionFailure();
    void contentCallsFailWithoutSending_data();
    void contentCallsFailWithoutSending();
    void connectionErrorScreenNamesTheKeychain();
};

namespace {

QStringList g_console;

bool serviceRefusesReads()
{
    return qEnvironmentVariable("TAVRIN_KEYCHAIN_TROUBLE") == QLatin1String("read-error");
}

void captureConsole(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtInfoMsg)
        g_console << message;
}

} // namespace

void TestCredentialStoreAbsent::initTestCase()
{
    if (qEnvironmentVariable("TAVRIN_KEYCHAIN_TROUBLE") != QLatin1String("locked"))
        return;
    const CredentialStore store(TestProfile::credentialServiceName());
    QVERIFY(QCoro::waitFor(store.write(ApiService::kTokenKey, "tok-locked-7f3a")).ok);
    QDBusInterface service("org.freedesktop.secrets", "/org/freedesktop/secrets",
                           "org.freedesktop.Secret.Service");
    const QDBusMessage locked =
        service.call("Lock", QVariant::fromValue(QList<QDBusObjectPath>{
                                 QDBusObjectPath("/org/freedesktop/secrets/collection/login")}));
    QVERIFY2(locked.type() == QDBusMessage::ReplyMessage, qPrintable(locked.errorMessage()));
}

void TestCredentialStoreAbsent::readsAndWritesFailWithReason()
{
    const CredentialStore store(TestProfile::credentialServiceName());
    const CredentialWrite written = QCoro::waitFor(store.write("k", "v"));
    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    const CredentialRead read = QCoro::waitFor(store.read(ApiService::kTokenKey));
    QVERIFY(!read.ok);
    QVERIFY(!read.value.has_value());
}

void TestCredentialStoreAbsent::signInEndsAsConnectionFailure()
{
    TestProfile profile;
    FakeService service;
    profile.pointAt(service.baseUrl());
    service.on(
        "POST", "/api/v1/device/bootstrap",
        FakeService::json(
            200, R"({"success":true,"token":"tok-absent-7f3a","device":{"device_id":"D"}})"));

    QVERIFY(!QCoro::waitFor(ApiService::isAuthenticated()));
    const QVariantMap result = QCoro::waitFor(ApiService::bootstrap());
    QCOMPARE(result.value("success"), QVariant(false));
    QVERIFY(result.value("message").toString().startsWith(
        QString::fromUtf8(ApiService::kConnectionFailurePrefix)));
    // Nothing after the failed token write is stored, and the token went nowhere else.
    QCOMPARE(ApiService::getActiveDeviceId(), std::nullopt);
    QVERIFY(profile.storedText().contains(service.baseUrl().toString()));
    QVERIFY(!profile.storedText().contains("tok-absent-7f3a"));
}

void TestCredentialStoreAbsent::contentCallsFailWithoutSending_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("console");
    QTest::newRow("channels") << "channels"
                              << "Fetch channels error: ";
    QTest::newRow("playlists") << "playlists"
                               << "Fetch playlists full error: ";
}

// A token that cannot be read never becomes an empty "Bearer": the call fails before sending,
// and the console names the keychain's error.
void TestCredentialStoreAbsent::contentCallsFailWithoutSending()
{
    QFETCH(QString, operation);
    QFETCH(QString, console);
    TestProfile profile;
    FakeService service;
    profile.pointAt(service.baseUrl());
    g_console.clear();
    qInstallMessageHandler(captureConsole);
    if (operation == "channels")
        QCOMPARE(QCoro::waitFor(ApiService::fetchChannels(3))->size(), qsizetype(0));
    else
        QCOMPARE(QCoro::waitFor(ApiService::fetchPlaylistsFull()).size(), 0);
    qInstallMessageHandler(nullptr);

    QCOMPARE(service.requests().size(), 0);
    QCOMPARE(g_console.size(), 2);
    QVERIFY2(g_console.at(0).startsWith("Credential store error: ") && g_console.at(0).size() > 24,
             qPrintable(g_console.at(0)));
    if (serviceRefusesReads())
        QVERIFY2(g_console.at(0).contains(RefusingSecretService::kErrorMessage),
                 qPrintable(g_console.at(0)));
    QVERIFY2(g_console.at(1).startsWith(console + "The access token cannot be read: "),
             qPrintable(g_console.at(1)));
}

void TestCredentialStoreAbsent::connectionErrorScreenNamesTheKeychain()
{
    TestProfile profile;
    ConnectionErrorScreenState state;
    QTRY_VERIFY(state.keychainUnavailable());
    // A keychain that answers with an error is neither locked nor missing.
    QCOMPARE(state.keychainReadFailed(), serviceRefusesReads());
}

QTEST_GUILESS_MAIN(TestCredentialStoreAbsent)
#include "test_credential_store_absent.moc"
