/*
 * Checks what device sign-in sends, what it returns and what it stores. A test registers a reply
 * for the bootstrap path, runs ApiService::bootstrap() through signIn(), then reads the result
 * map, the recorded requests and the credential store. Failures come back as a map with success
 * false and a message, so the tests look at values and expect no exceptions. The credential store
 * and the preferences are shared through PlatformRegistry, so init() has to clear the secrets
 * before each test.
 */
#include "platform/platform_registry.h"
#include "services/api_service.h"
#include "services/device_id_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QByteArray kBootstrap = "/api/v1/device/bootstrap";
// Start of the message for failures without a usable reply; some detail follows it, so tests
// compare the beginning only.
const QString kConnectionFailure = QString::fromUtf8(ApiService::kConnectionFailurePrefix);

// Blocks until the coroutine has finished while the event loop keeps running, so a test can check
// results and stored values on the next line.
QVariantMap signIn()
{
    return QCoro::waitFor(ApiService::bootstrap());
}

// Reads the store directly and not through ApiService, so a test sees what was really written. An
// empty optional means that there is no entry.
std::optional<QString> storedSecret(const char *key)
{
    return QCoro::waitFor(
               PlatformRegistry::instance().credentials()->read(QString::fromLatin1(key)))
        .value;
}

} // namespace

// Device sign-in against a fake service on loopback, with the real credential store.
class TestApiServiceBootstrap : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sendsExactRequest();
    void successStoresCredentialsAndDeviceId();
    void missingPasswordKeepsStoredOne_data();
    void missingPasswordKeepsStoredOne();
    void failures_data();
    void failures();
    void unreachableService();
    void silentServiceEndsByConnectLimit();
    void invalidBaseUrl_data();
    void invalidBaseUrl();
    void isAuthenticated_data();
    void isAuthenticated();

private:
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
};

// Both secrets are removed because tests here write them, and a leftover token would break the
// checks that expect none, such as the "absent" row of isAuthenticated().
void TestApiServiceBootstrap::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    CredentialStore *credentials = PlatformRegistry::instance().credentials();
    QCoro::waitFor(credentials->remove(QString::fromLatin1(ApiService::kTokenKey)));
    QCoro::waitFor(credentials->remove(QString::fromLatin1(ApiService::kDevicePasswordKey)));
}

void TestApiServiceBootstrap::cleanup()
{
    m_service.reset();
    m_profile.reset();
}

void TestApiServiceBootstrap::sendsExactRequest()
{
    // Any valid reply would do, as only the request is examined here.
    m_service->on("POST", kBootstrap, FakeService::json(200, Fixtures::read("refused")));
    signIn();

    QCOMPARE(m_service->requests().size(), 1);
    const FakeService::Request request = m_service->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, kBootstrap);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    // Sign-in is what obtains the token, so the request must go out without one.
    QVERIFY(!request.hasHeader("Authorization"));

    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. Comparing the
    // whole list also catches an extra field.
    QCOMPARE(body.keys(), QStringList({"app_version", "device_id", "platform"}));
    QCOMPARE(body.value("platform"), QJsonValue("macos"));
    // Asked for after the request, the id must equal the one sent, so it may not be generated anew
    // on each call.
    QCOMPARE(body.value("device_id"), QJsonValue(DeviceIdService::getOrCreateDeviceId()));
    QVERIFY(body.value("app_version").isString());
    QVERIFY(!body.value("app_version").toString().isEmpty());
}

void TestApiServiceBootstrap::successStoresCredentialsAndDeviceId()
{
    m_service->on("POST", kBootstrap, FakeService::json(200, R"({"success":true,"token":"tok-1",
                      "device":{"device_id":"DEV-42","password":"pw-1","name":"Desk"}})"));
    const QVariantMap result = signIn();

    QCOMPARE(result.value("success"), QVariant(true));
    QCOMPARE(result.value("device").toMap().value("name"), QVariant("Desk"));
    QCOMPARE(storedSecret(ApiService::kTokenKey), std::optional<QString>("tok-1"));
    QCOMPARE(storedSecret(ApiService::kDevicePasswordKey), std::optional<QString>("pw-1"));
    // The active id is the one from the service's reply, not necessarily the one sent in the
    // request.
    QCOMPARE(ApiService::getActiveDeviceId(), std::optional<QString>("DEV-42"));
    QVERIFY(QCoro::waitFor(ApiService::isAuthenticated()));
    // Secrets never land in the preference store; the device id shows the read finds values.
    QVERIFY(m_profile->storedText().contains("DEV-42"));
    QVERIFY(!m_profile->storedText().contains("tok-1"));
    QVERIFY(!m_profile->storedText().contains("pw-1"));
}

// A password that is absent or null means there is no new one. A password of another type is an
// error instead, as a row in failures_data() shows.
void TestApiServiceBootstrap::missingPasswordKeepsStoredOne_data()
{
    QTest::addColumn<QByteArray>("device");
    QTest::newRow("absent") << QByteArray(R"({"device_id":"D"})");
    QTest::newRow("null") << QByteArray(R"({"device_id":"D","password":null})");
}

void TestApiServiceBootstrap::missingPasswordKeepsStoredOne()
{
    QFETCH(QByteArray, device);
    // init() has removed the password, so the old one must be written before sign-in for there to
    // be something to keep.
    QCoro::waitFor(PlatformRegistry::instance().credentials()->write(
        QString::fromLatin1(ApiService::kDevicePasswordKey), QStringLiteral("old-pw")));
    // The row's object is placed inside the reply, giving for "absent"
    // {"success":true,"token":"t","device":{"device_id":"D"}}.
    m_service->on(
        "POST", kBootstrap,
        FakeService::json(200, R"({"success":true,"token":"t","device":)" + device + "}"));

    QCOMPARE(signIn().value("success"), QVariant(true));
    QCOMPARE(storedSecret(ApiService::kDevicePasswordKey), std::optional<QString>("old-pw"));
}

// Rows fall into two groups. If the body is a JSON object that can be read as a refusal, the
// message is the service's own or a default text, compared exactly. If the body cannot be parsed,
// or claims success with missing or wrongly typed fields, the message only has to begin with the
// connection failure prefix.
void TestApiServiceBootstrap::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // exact, or the prefix when prefixOnly
    QTest::addColumn<bool>("prefixOnly");

    const QByteArray json = "application/json";
    QTest::newRow("refused with message")
        << 200 << json << QByteArray(R"({"success":false,"message":"Device blocked"})")
        << "Device blocked" << false;
    QTest::newRow("refused without message") << 200 << json << QByteArray(R"({"success":false})")
                                             << "Auto-registration unavailable" << false;
    // Only the JSON value true counts as success; the string "true" is handled as a refusal
    // without a message.
    QTest::newRow("success not exactly true")
        << 200 << json << QByteArray(R"({"success":"true","token":"t"})")
        << "Auto-registration unavailable" << false;
    // The status outweighs the body: success is true here, but a 500 still fails and its message
    // is passed on.
    QTest::newRow("500 with message")
        << 500 << json << QByteArray(R"({"success":true,"message":"Maintenance"})") << "Maintenance"
        << false;
    QTest::newRow("200 not JSON") << 200 << QByteArray("text/html")
                                  << QByteArray("<html>oops</html>") << kConnectionFailure << true;
    QTest::newRow("500 not JSON") << 500 << QByteArray("text/plain") << QByteArray("Internal error")
                                  << kConnectionFailure << true;
    // Valid JSON, but not an object, so it has no fields to read.
    QTest::newRow("JSON array") << 200 << json << QByteArray("[1,2]") << kConnectionFailure << true;
    // The number 5 is not converted to the string "5"; the whole reply is rejected.
    QTest::newRow("token not a string")
        << 200 << json << QByteArray(R"({"success":true,"token":5,"device":{"device_id":"D"}})")
        << kConnectionFailure << true;
    QTest::newRow("device id not a string")
        << 200 << json << QByteArray(R"({"success":true,"token":"t","device":{"device_id":7}})")
        << kConnectionFailure << true;
    // A token alone is not enough for success, as the device object is required too.
    QTest::newRow("device missing") << 200 << json << QByteArray(R"({"success":true,"token":"t"})")
                                    << kConnectionFailure << true;
    QTest::newRow("password not a string")
        << 200 << json
        << QByteArray(R"({"success":true,"token":"t","device":{"device_id":"D","password":1}})")
        << kConnectionFailure << true;
    // The byte 0xFF never occurs in valid UTF-8. Without it this would be an ordinary refusal with
    // a message. The literal is not a raw string because the escape has to become a real byte.
    QTest::newRow("invalid UTF-8")
        << 200 << json << QByteArray("{\"success\":false,\"message\":\"\xff\"}")
        << kConnectionFailure << true;
}

void TestApiServiceBootstrap::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, prefixOnly);

    FakeService::Reply reply = FakeService::json(status, body);
    // json() prepares a complete reply; the type is then replaced so that rows can pose as HTML or
    // plain text.
    reply.contentType = contentType;
    m_service->on("POST", kBootstrap, reply);
    const QVariantMap result = signIn();

    QCOMPARE(result.value("success"), QVariant(false));
    const QString actual = result.value("message").toString();
    // With prefixOnly the text must also be longer than the prefix, so a failure without any
    // detail does not pass.
    if (prefixOnly)
        QVERIFY2(actual.startsWith(message) && actual.size() > message.size(), qPrintable(actual));
    else
        QCOMPARE(actual, message);
}

void TestApiServiceBootstrap::unreachableService()
{
    // The address must be read while the service exists; once it is gone, the connection has
    // nothing to reach.
    const QUrl closed = m_service->baseUrl();
    m_service.reset();
    m_profile->pointAt(closed);
    const QVariantMap result = signIn();
    QCOMPARE(result.value("success"), QVariant(false));
    QVERIFY(result.value("message").toString().startsWith(kConnectionFailure));
    // A failed sign-in must leave no token behind, or a later start would take the device for
    // signed in.
    QVERIFY(!storedSecret(ApiService::kTokenKey).has_value());
}

void TestApiServiceBootstrap::silentServiceEndsByConnectLimit()
{
    // The service takes the request but never answers, so only a time limit on the client's side
    // can end the call.
    FakeService::Reply hang;
    hang.hang = true;
    m_service->on("POST", kBootstrap, hang);
    QElapsedTimer elapsed;
    elapsed.start();
    const QVariantMap result = signIn();
    QCOMPARE(result.value("success"), QVariant(false));
    QVERIFY(result.value("message").toString().startsWith(kConnectionFailure));
    // The lower bound, in milliseconds, shows that sign-in really waited and did not fail at once
    // for another reason. It also means this test needs at least nine seconds.
    QVERIFY(elapsed.elapsed() >= 9000);
}

void TestApiServiceBootstrap::invalidBaseUrl_data()
{
    QTest::addColumn<QString>("baseUrl");
    QTest::newRow("not a URL") << "not a url";
    QTest::newRow("no scheme") << "example.org/api";
    QTest::newRow("file scheme") << "file:///etc";
    QTest::newRow("empty") << "";
}

void TestApiServiceBootstrap::invalidBaseUrl()
{
    QFETCH(QString, baseUrl);
    // Has to follow init(), which pointed the profile at the fake service.
    PlatformRegistry::instance().preferences()->setText(ApiService::kBaseUrlKey, baseUrl);
    const QVariantMap result = signIn();
    QCOMPARE(result.value("success"), QVariant(false));
    QVERIFY(result.value("message").toString().contains("Invalid service base URL"));
    // The address is rejected before anything is sent, so the running fake service must have seen
    // no request.
    QVERIFY(m_service->requests().isEmpty());
}

// Tells a missing entry from one that holds an empty string; neither counts as signed in.
void TestApiServiceBootstrap::isAuthenticated_data()
{
    QTest::addColumn<std::optional<QString>>("token");
    QTest::addColumn<bool>("authenticated");
    QTest::newRow("absent") << std::optional<QString>() << false;
    QTest::newRow("empty") << std::optional<QString>(QString()) << false;
    QTest::newRow("present") << std::optional<QString>("abc") << true;
}

void TestApiServiceBootstrap::isAuthenticated()
{
    QFETCH(std::optional<QString>, token);
    QFETCH(bool, authenticated);
    // For the "absent" row nothing is written, so the store stays as init() left it.
    if (token)
        QCoro::waitFor(
            PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, *token));
    QCOMPARE(QCoro::waitFor(ApiService::isAuthenticated()), authenticated);
}

// Sign-in needs an event loop but no window, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestApiServiceBootstrap)
#include "test_api_service_bootstrap.moc"
