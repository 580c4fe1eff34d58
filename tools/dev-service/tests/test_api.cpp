/*
 * Starts the real service once for the whole class and checks its HTTP answers from outside.
 * initTestCase() signs in one device, and later tests share its client and token. Signing that
 * device in again would replace the token, so tests that need a sign-in use device ids of their
 * own. A slot ending in _data fills the table whose rows the slot of the same name then runs
 * through one by one. The shared device must not gain a playlist, because the malformed-body test
 * expects its list to be empty.
 */
#include "service_client.h"
#include "service_process.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The "name=value" part of the session cookie a reply sets.
std::string sessionCookie(const ServiceClient::Reply &reply)
{
    const auto found = reply.m_headers.find("Set-Cookie");
    if (found == reply.m_headers.end())
        return {};
    // Cuts the attributes off at the first semicolon: "a=b; Path=/" gives "a=b". Without a
    // semicolon find() returns npos and substr() keeps the whole value.
    return found->second.substr(0, found->second.find(';'));
}

} // namespace

// Endpoint replies of the service for a device without any playlists (no demo catalogue).
class TestApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bootstrapValidation_data();
    void bootstrapValidation();
    void knownDeviceKeepsPasswordAndGetsFreshToken();
    void authenticatedCallsRefuseBadTokens_data();
    void authenticatedCallsRefuseBadTokens();
    void addPlaylistRefusesMalformedBodies_data();
    void addPlaylistRefusesMalformedBodies();
    void oversizedBodyIsRefused();
    void unknownPlaylistsAndPaths_data();
    void unknownPlaylistsAndPaths();
    void configurationOfNewDevice();
    void announcementWithoutCatalogueIsNull();
    void qrLinkSignsInOnce();
    void panelPasswordSignIn();
    void requestLogRedactsSecrets();

private:
    // Members are destroyed in reverse order, so the service is stopped before its data directory
    // is removed. Keep the directory declared first.
    QTemporaryDir m_dir;
    ServiceProcess m_service;
    // Created late, because the port is known only once the service has started.
    std::unique_ptr<ServiceClient> m_client;
    QString m_token;
};

// Qt Test calls this slot before the others and skips them when it fails, so they can rely on a
// running service and a non-empty token.
void TestApi::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data"))),
             qPrintable(m_service.standardError()));
    m_client = std::make_unique<ServiceClient>(m_service.port());
    m_token = m_client->signIn(QStringLiteral("MAC-TEST-0001"));
    QVERIFY(!m_token.isEmpty());
}

void TestApi::bootstrapValidation_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("valid")
        << QByteArray(R"({"device_id":"MAC-AB12-CD34","platform":"macos","app_version":"1.0.14"})")
        << 200;
    // Platform and version may be left out; only the id is required.
    QTest::newRow("only the id") << QByteArray(R"({"device_id":"MAC-AB12-CD35"})") << 200;
    // The status separates two kinds of refusal: 422 for a JSON object with a missing or
    // unsuitable field, 400 for a body that is not a JSON object at all.
    QTest::newRow("missing id") << QByteArray(R"({"platform":"macos"})") << 422;
    QTest::newRow("numeric id") << QByteArray(R"({"device_id":12345})") << 422;
    QTest::newRow("id with spaces") << QByteArray(R"({"device_id":"MAC AB12"})") << 422;
    // The id of 65 letters is joined in between two raw string pieces, which supply the quotes
    // around it.
    QTest::newRow("id too long") << QByteArray(R"({"device_id":")" + QByteArray(65, 'A') + R"("})")
                                 << 422;
    QTest::newRow("platform not text")
        << QByteArray(R"({"device_id":"MAC-AB12-CD36","platform":[1]})") << 422;
    QTest::newRow("not json") << QByteArray("device_id=MAC") << 400;
    QTest::newRow("json array") << QByteArray(R"(["MAC-AB12-CD34"])") << 400;
    QTest::newRow("truncated json") << QByteArray(R"({"device_id":"MAC-AB12)") << 400;
}

void TestApi::bootstrapValidation()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // No token is passed, since this is the call that hands one out.
    const ServiceClient::Reply reply = m_client->post("/api/v1/device/bootstrap", body);
    QCOMPARE(reply.m_status, status);
    QVERIFY(reply.m_isJson);
    QCOMPARE(reply.m_json.value(QLatin1String("success")).toBool(), status == 200);
    if (status == 200) {
        const QJsonObject device = reply.m_json.value(QLatin1String("device")).toObject();
        QVERIFY(reply.m_json.value(QLatin1String("token")).toString().size() >= 32);
        // The accepted rows use ids ending in CD34 and CD35, so the shared prefix fits both and
        // the table needs no extra column.
        QVERIFY(device.value(QLatin1String("device_id"))
                    .toString()
                    .startsWith(QLatin1String("MAC-AB12-CD3")));
        QVERIFY(!device.value(QLatin1String("password")).toString().isEmpty());
    } else {
        QVERIFY(!reply.m_json.value(QLatin1String("message")).toString().isEmpty());
    }
}

void TestApi::knownDeviceKeepsPasswordAndGetsFreshToken()
{
    QString firstPassword;
    QString secondPassword;
    QString otherPassword;
    const QString first = m_client->signIn(QStringLiteral("MAC-SAME-0001"), &firstPassword);
    const QString second = m_client->signIn(QStringLiteral("MAC-SAME-0001"), &secondPassword);
    // A second device shows that the password belongs to the device and is not one value given to
    // everybody.
    m_client->signIn(QStringLiteral("MAC-SAME-0002"), &otherPassword);
    QCOMPARE(secondPassword, firstPassword);
    QVERIFY(otherPassword != firstPassword);
    QVERIFY(first != second);
    QCOMPARE(m_client->get("/api/v1/playlists", second).m_status, 200);
    // Both sign-ins are done before either token is tried, so this asks for the first token after
    // it was replaced: a new sign-in has to end the old one.
    QCOMPARE(m_client->get("/api/v1/playlists", first).m_status, 401);
}

void TestApi::authenticatedCallsRefuseBadTokens_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("authorization");
    // The paths name playlist 1 although the shared device has none. Expecting 401 here means the
    // token has to be checked before the playlist is looked up.
    const QList<std::pair<QString, QString>> endpoints = {
        {QStringLiteral("GET"),
         QStringLiteral("/api/v1/web-player/config?app_version=1.0.14&device_model=macos")},
        {QStringLiteral("GET"), QStringLiteral("/api/v1/web-player/playlist/1/channels")},
        {QStringLiteral("GET"), QStringLiteral("/api/v1/web-player/playlist/1/live/101/epg")},
        {QStringLiteral("GET"), QStringLiteral("/api/v1/web-player/playlist/1/movie/201/info")},
        {QStringLiteral("GET"), QStringLiteral("/api/v1/web-player/playlist/1/series/301/info")},
        {QStringLiteral("GET"), QStringLiteral("/api/v1/playlists")},
        {QStringLiteral("POST"), QStringLiteral("/api/v1/playlists")},
        {QStringLiteral("POST"), QStringLiteral("/api/v1/playlists/1/delete")},
        {QStringLiteral("POST"), QStringLiteral("/api/v1/device/qr-login-token")},
    };
    const QList<std::pair<const char *, QString>> headers = {
        {"missing", QString()},
        {"wrong token", QStringLiteral("Bearer 0123456789abcdef")},
        {"empty token", QStringLiteral("Bearer ")},
        {"other scheme", QStringLiteral("Basic dXNlcjpwYXNz")},
    };
    // Crosses nine endpoints with four headers into 36 rows, each named after its method, path and
    // label so that a failure points at one combination.
    for (const auto &[method, path] : endpoints) {
        for (const auto &[label, header] : headers)
            QTest::addRow("%s %s, %s", qPrintable(method), qPrintable(path), label)
                << method << path << header;
    }
}

void TestApi::authenticatedCallsRefuseBadTokens()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, authorization);
    // ServiceClient::post() takes no extra headers and puts "Bearer " before its token, so the
    // Basic rows on POST paths need a plain httplib client.
    httplib::Client client("127.0.0.1", m_service.port());
    httplib::Headers headers;
    if (!authorization.isEmpty())
        headers.emplace("Authorization", authorization.toStdString());
    const httplib::Result result =
        method == QLatin1String("GET")
            ? client.Get(path.toStdString(), headers)
            : client.Post(path.toStdString(), headers, "{}", "application/json");
    // A failed connection holds no response, so this check has to come before the result is
    // dereferenced.
    QVERIFY(result);
    QCOMPARE(result->status, 401);
    const QJsonObject body =
        QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    // Comparing with a JSON false also catches a missing key, which toBool() would silently turn
    // into false.
    QCOMPARE(body.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY(!body.value(QLatin1String("message")).toString().isEmpty());
}

void TestApi::addPlaylistRefusesMalformedBodies_data()
{
    // The third column holds a word the error message has to contain, so a row passes only when
    // the refusal is about the intended field.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("broken json") << QByteArray("{\"name\": ") << 400
                                 << QStringLiteral("Malformed JSON");
    QTest::newRow("array") << QByteArray("[]") << 400 << QStringLiteral("JSON object");
    QTest::newRow("no name") << QByteArray(
                                    R"({"type":"m3u_url","m3u_url":"http://127.0.0.1:1/a.m3u"})")
                             << 422 << QStringLiteral("name");
    QTest::newRow("name not text")
        << QByteArray(R"({"name":5,"type":"m3u_url"})") << 422 << QStringLiteral("name");
    // A name of spaces alone counts as missing.
    QTest::newRow("blank name") << QByteArray(R"({"name":"   ","type":"m3u_url"})") << 422
                                << QStringLiteral("name");
    QTest::newRow("unknown type") << QByteArray(R"({"name":"x","type":"ftp"})") << 422
                                  << QStringLiteral("type");
    QTest::newRow("m3u without link")
        << QByteArray(R"({"name":"x","type":"m3u_url"})") << 422 << QStringLiteral("M3U link");
    QTest::newRow("xtream without password")
        << QByteArray(
               R"({"name":"x","type":"xtream","server_url":"http://127.0.0.1:1","username":"u"})")
        << 422 << QStringLiteral("password");
    // All the fields are filled in, which leaves the ftp scheme as the only reason to refuse.
    QTest::newRow("xtream bad address")
        << QByteArray(
               R"({"name":"x","type":"xtream","server_url":"ftp://h","username":"u","password":"p"})")
        << 422 << QStringLiteral("http");
}

void TestApi::addPlaylistRefusesMalformedBodies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, messagePart);
    const ServiceClient::Reply reply = m_client->post("/api/v1/playlists", body, m_token);
    QCOMPARE(reply.m_status, status);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY2(reply.m_json.value(QLatin1String("message"))
                 .toString()
                 .contains(messagePart, Qt::CaseInsensitive),
             qPrintable(reply.m_json.value(QLatin1String("message")).toString()));
    // A refused body must not leave a playlist behind. The count is absolute, so it holds only
    // while no other test adds a playlist to this device.
    QCOMPARE(m_client->get("/api/v1/playlists", m_token)
                 .m_json.value(QLatin1String("playlists"))
                 .toArray()
                 .size(),
             0);
}

void TestApi::oversizedBodyIsRefused()
{
    // The filler is 2 * 1024 * 1024 = 2097152 bytes, and the JSON around it adds 11 more. The body
    // is valid JSON, so its size rather than its syntax has to cause the 413.
    const QByteArray body = "{\"name\":\"" + QByteArray(qsizetype(2) * 1024 * 1024, 'x') + "\"}";
    const ServiceClient::Reply reply = m_client->post("/api/v1/playlists", body, m_token);
    QCOMPARE(reply.m_status, 413);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    // The same client must get a normal answer afterwards, which shows that the refusal did not
    // disturb the service.
    QCOMPARE(m_client->get("/api/v1/playlists", m_token).m_status, 200);
}

void TestApi::unknownPlaylistsAndPaths_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("channels") << QStringLiteral("GET")
                              << QStringLiteral("/api/v1/web-player/playlist/999/channels");
    QTest::newRow("guide") << QStringLiteral("GET")
                           << QStringLiteral("/api/v1/web-player/playlist/999/live/1/epg");
    QTest::newRow("movie") << QStringLiteral("GET")
                           << QStringLiteral("/api/v1/web-player/playlist/999/movie/1/info");
    QTest::newRow("series") << QStringLiteral("GET")
                            << QStringLiteral("/api/v1/web-player/playlist/999/series/1/info");
    QTest::newRow("delete") << QStringLiteral("POST")
                            << QStringLiteral("/api/v1/playlists/999/delete");
    QTest::newRow("id not a number")
        << QStringLiteral("GET") << QStringLiteral("/api/v1/web-player/playlist/abc/channels");
    QTest::newRow("unknown path") << QStringLiteral("GET") << QStringLiteral("/api/v2/nothing");
    // The path tries to climb out of /logos with "..", and has to end in a client error like the
    // other rows.
    QTest::newRow("traversal") << QStringLiteral("GET")
                               << QStringLiteral("/logos/../service.sqlite3");
}

void TestApi::unknownPlaylistsAndPaths()
{
    QFETCH(QString, method);
    QFETCH(QString, path);
    const ServiceClient::Reply reply = method == QLatin1String("GET")
                                           ? m_client->get(path.toStdString(), m_token)
                                           : m_client->post(path.toStdString(), "{}", m_token);
    // The rows fail for different reasons, so any 4xx status will do. A server error, or the
    // status 0 of a lost connection, does not pass.
    QVERIFY2(reply.m_status >= 400 && reply.m_status < 500,
             qPrintable(QString::number(reply.m_status)));
    QVERIFY(reply.m_isJson);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
}

void TestApi::configurationOfNewDevice()
{
    const ServiceClient::Reply config =
        m_client->get("/api/v1/web-player/config?app_version=1.0.14&device_model=macos", m_token);
    QCOMPARE(config.m_status, 200);
    QCOMPARE(config.m_json.value(QLatin1String("success")), QJsonValue(true));
    // An empty list passes, but a missing key or a null does not.
    QVERIFY(config.m_json.value(QLatin1String("playlists")).isArray());
    QCOMPARE(config.m_json.value(QLatin1String("device"))
                 .toObject()
                 .value(QLatin1String("device_id"))
                 .toString(),
             QStringLiteral("MAC-TEST-0001"));
    // Tests for the key itself, so even an empty password field in the configuration would fail.
    QVERIFY(!config.m_json.value(QLatin1String("device"))
                 .toObject()
                 .contains(QLatin1String("password")));
}

void TestApi::announcementWithoutCatalogueIsNull()
{
    const ServiceClient::Reply reply = m_client->get("/api/v1/announcement/active?lang=en");
    QCOMPARE(reply.m_status, 200);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(true));
    // The key must be present with an explicit null; a reply that drops it fails.
    QVERIFY(reply.m_json.contains(QLatin1String("data")));
    QVERIFY(reply.m_json.value(QLatin1String("data")).isNull());
}

void TestApi::qrLinkSignsInOnce()
{
    const ServiceClient::Reply reply = m_client->post("/api/v1/device/qr-login-token", {}, m_token);
    QCOMPARE(reply.m_status, 200);
    QCOMPARE(reply.m_json.value(QLatin1String("expires_in")).toInt(), 300);
    const QUrl link(reply.m_json.value(QLatin1String("login_url")).toString());
    // The service was started with port 0, so the link has to carry the port it was really given.
    QCOMPARE(link.port(), m_service.port());
    QCOMPARE(link.path(), QStringLiteral("/panel/qr"));
    // Only path and query are kept, because the client is already tied to a host and port.
    const std::string target = (link.path() + QLatin1Char('?') + link.query()).toStdString();

    const ServiceClient::Reply first = m_client->get(target);
    // The httplib client does not follow redirects by default, so the 303 and its cookie can be
    // read here.
    QCOMPARE(first.m_status, 303);
    const std::string cookie = sessionCookie(first);
    QVERIFY(cookie.rfind("tavrin_panel=", 0) == 0);
    // The client stores no cookies, so the session has to be sent by hand.
    const ServiceClient::Reply panel = m_client->get("/panel", {}, {{"Cookie", cookie}});
    QCOMPARE(panel.m_status, 200);
    QVERIFY(QString::fromStdString(panel.m_body).contains(QLatin1String("MAC-TEST-0001")));

    // The link was used up by the first request, so the very same address is refused now, just
    // like a made-up token.
    QCOMPARE(m_client->get(target).m_status, 401);
    QCOMPARE(m_client->get("/panel/qr?token=forged").m_status, 401);
}

void TestApi::panelPasswordSignIn()
{
    QString password;
    // A device of its own keeps the shared token valid.
    const QString token = m_client->signIn(QStringLiteral("MAC-PANL-0001"), &password);
    QVERIFY(!token.isEmpty());
    // One added character makes a near miss: a password "abc" would be sent as "abcx".
    const QByteArray wrong = "device_id=MAC-PANL-0001&password=" + password.toUtf8() + "x";
    QCOMPARE(
        m_client->post("/panel/login", wrong, {}, "application/x-www-form-urlencoded").m_status,
        401);
    // Percent-encoding keeps characters such as & or + in the password from being read as form
    // syntax.
    const QByteArray right =
        "device_id=MAC-PANL-0001&password=" + QUrl::toPercentEncoding(password);
    const ServiceClient::Reply reply =
        m_client->post("/panel/login", right, {}, "application/x-www-form-urlencoded");
    QCOMPARE(reply.m_status, 303);
    const ServiceClient::Reply panel =
        m_client->get("/panel", {}, {{"Cookie", sessionCookie(reply)}});
    QVERIFY(QString::fromStdString(panel.m_body).contains(QLatin1String("MAC-PANL-0001")));
    // The panel answers 200 without a session too, so the status proves nothing about being signed
    // in. The device id in the page shows a session, and the password field shows the sign-in
    // form.
    const ServiceClient::Reply anonymous = m_client->get("/panel");
    QCOMPARE(anonymous.m_status, 200);
    QVERIFY(QString::fromStdString(anonymous.m_body).contains(QLatin1String("name=\"password\"")));
}

void TestApi::requestLogRedactsSecrets()
{
    // The probe text in the query marks this request, so its entry can be found among those of the
    // earlier tests.
    QCOMPARE(m_client->get("/api/v1/playlists?probe=log", m_token).m_status, 200);
    const ServiceClient::Reply log = m_client->get("/dev/requests");
    QCOMPARE(log.m_status, 200);
    const QString text = QString::fromStdString(log.m_body);
    QVERIFY(!text.contains(m_token));
    QVERIFY(text.contains(QLatin1String("Bearer <redacted>")));
    // Looks for a token in a logged query. The value "forged" from the QR test does not match,
    // since it is not made of 16 hex digits.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("token=[0-9a-f]{16}"))));
    bool found = false;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject entry = QJsonDocument::fromJson(line.toUtf8()).object();
        // Each line is a JSON object of its own. A line that does not parse becomes an empty
        // object and fails here.
        QVERIFY(entry.contains(QLatin1String("method")));
        if (entry.value(QLatin1String("path")).toString() ==
            QLatin1String("/api/v1/playlists?probe=log")) {
            found = true;
            QCOMPARE(entry.value(QLatin1String("headers"))
                         .toObject()
                         .value(QLatin1String("Authorization"))
                         .toString(),
                     QStringLiteral("Bearer <redacted>"));
        }
    }
    // Without this check the loop would pass even if the marked request had never been logged.
    QVERIFY(found);
    // Repeats the token check on the log file in the data directory, so hiding the token only in
    // the HTTP answer is not enough.
    QFile file(m_dir.filePath(QStringLiteral("data/requests.jsonl")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(file.readAll()).contains(m_token));
}

// Provides a main() without a GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestApi)
#include "test_api.moc"
