/*
 * Drives the playlists screen state and the add-playlist form against a fake HTTP service and
 * checks what they show, what they send and which signals they raise. Before a test, init() points
 * a new profile at a new service, stores a token and registers default replies; a test then swaps
 * in the replies it needs. Constructing the state already starts its requests, so stored values
 * and replies must be in place first. Results arrive through the event loop, so tests wait on the
 * loading flags or on a signal before comparing getters and the requests the service recorded.
 */
#include "platform/platform_registry.h"
#include "screens/management/add_playlist_form.h"
#include "screens/management/playlists_management_screen_state.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QtTest>

namespace {

// An upper bound, not a delay: the waiting macros and QSignalSpy::wait() return as soon as their
// condition holds, so only a failing test takes this long.
constexpr int kWaitMs = 15'000;
const QByteArray kPlaylists = "/api/v1/playlists";
const QByteArray kQrLogin = "/api/v1/device/qr-login-token";
// The second entry, id 4, is the one deleteReloads() deletes and the one
// opensWithListAccountAndLink() looks up at index 1.
const QByteArray kTwoPlaylists =
    R"({"success":true,"playlists":[{"id":3,"name":"Home","type":"xtream","is_active":1},{"id":4,"name":"News","type":"m3u_url","is_active":0}]})";
// The same list without id 4. Served after a delete, it makes a reload visible as a drop from two
// rows to one.
const QByteArray kOnePlaylist =
    R"({"success":true,"playlists":[{"id":3,"name":"Home","type":"xtream","is_active":1}]})";

// Builds the map a test expects for one list entry. The id is a qint64, which is why rows()
// converts the id it receives before comparing.
QVariantMap row(qint64 id, const QString &name, bool isM3u, bool isActive)
{
    return {{"id", id}, {"name", name}, {"isM3u", isM3u}, {"isActive", isActive}};
}

} // namespace

class TestPlaylistsManagementState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rows_data();
    void rows();
    void opensWithListAccountAndLink();
    void accountWithoutDeviceIdOrPassword();
    void loginLink_data();
    void loginLink();
    void deleteReloads_data();
    void deleteReloads();
    void validation_data();
    void validation();
    void requestCarriesOnlyTheShownType();
    void addOutcome_data();
    void addOutcome();

private:
    void waitLoaded(PlaylistsManagementScreenState &state);

    // Both fixtures are held by pointer so that init() can build new ones for a test or data row
    // and cleanup() can choose the order in which they go.
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
};

// Qt Test runs this before each test function and again for each data row. The service has to
// exist before pointAt(), which needs its base address.
void TestPlaylistsManagementState::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    // The write is asynchronous. Waiting here guarantees that the token is stored before a test
    // constructs a state, which sends its requests at once.
    QCoro::waitFor(PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "tok"));
    // These are defaults. loginLink() and deleteReloads() register the same method and path again
    // and count on the newer reply being the one served.
    m_service->on("GET", kPlaylists, FakeService::json(200, kTwoPlaylists));
    m_service->on("POST", kQrLogin,
                  FakeService::json(200, R"({"success":true,"login_url":"https://p/l?t=1",)"
                                         R"("expires_in":300})"));
}

// The credentials are removed while the profile still exists. The password goes too, although only
// one test writes it: accountWithoutDeviceIdOrPassword() expects to find none.
void TestPlaylistsManagementState::cleanup()
{
    QCoro::waitFor(PlatformRegistry::instance().credentials()->remove(ApiService::kTokenKey));
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->remove(ApiService::kDevicePasswordKey));
    m_service.reset();
    m_profile.reset();
}

// Waits for the list and the login link, which have separate flags. The account details are
// covered by neither flag, so tests that need them wait on the password or on accountChanged.
void TestPlaylistsManagementState::waitLoaded(PlaylistsManagementScreenState &state)
{
    QTRY_VERIFY_WITH_TIMEOUT(!state.loading() && !state.loginUrlLoading(), kWaitMs);
}

void TestPlaylistsManagementState::rows_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QVariantMap>("row");
    QTest::newRow("active Xtream server")
        << QByteArray(R"({"id":1,"name":"A","type":"xtream","is_active":1})")
        << row(1, "A", false, true);
    QTest::newRow("inactive M3U link")
        << QByteArray(R"({"id":2,"name":"B","type":"m3u_url","is_active":0})")
        << row(2, "B", true, false);
    // Only the JSON number 1 marks a playlist as active. A boolean true reads as inactive.
    QTest::newRow("true is not the number 1")
        << QByteArray(R"({"id":3,"name":"C","type":"m3u_url","is_active":true})")
        << row(3, "C", true, false);
    // This row checks two rules: a type other than "m3u_url" is shown as a server, and the text
    // "1" does not count as the number 1, so the entry is inactive.
    QTest::newRow("unknown type shows as a server")
        << QByteArray(R"({"id":4,"name":"D","type":"other","is_active":"1"})")
        << row(4, "D", false, false);
}

void TestPlaylistsManagementState::rows()
{
    QFETCH(QByteArray, record);
    QFETCH(QVariantMap, row);
    // rowsOf() is called without an instance, so this test sends no request. The record is wrapped
    // in a one-element list, hence exactly one row back.
    const QVariantList rows =
        PlaylistsManagementScreenState::rowsOf({QJsonDocument::fromJson(record).object()});
    QCOMPARE(rows.size(), 1);
    QVariantMap shown = rows.first().toMap();
    // Puts the id in the same numeric type that row() uses, so the map comparison does not depend
    // on how the JSON number was carried.
    shown["id"] = shown.value("id").toLongLong();
    QCOMPARE(shown, row);
}

void TestPlaylistsManagementState::opensWithListAccountAndLink()
{
    // The device id and password are stored before the state is constructed, because it starts
    // reading as soon as it exists.
    PlatformRegistry::instance().preferences()->setText(ApiService::kDeviceIdKey, "MAC-1");
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kDevicePasswordKey, "pw-9"));
    PlaylistsManagementScreenState state;
    // True before the event loop has run again, which shows that the constructor itself starts
    // loading.
    QVERIFY(state.loading());
    waitLoaded(state);
    QCOMPARE(state.playlists().size(), 2);
    QCOMPARE(state.playlists().at(1).toMap().value("name").toString(), QString("News"));
    // The password is read asynchronously and may arrive after both loading flags have dropped, so
    // this comparison retries instead of checking once.
    QTRY_COMPARE_WITH_TIMEOUT(state.password(), QString("pw-9"), kWaitMs);
    QCOMPARE(state.deviceId(), QString("MAC-1"));
    QCOMPARE(state.panelUrl(), m_service->baseUrl().toString() + "/panel");
    QCOMPARE(state.loginUrl(), QString("https://p/l?t=1"));
}

void TestPlaylistsManagementState::accountWithoutDeviceIdOrPassword()
{
    m_profile->pointAt(QUrl(m_service->baseUrl().toString() + "/"));
    PlaylistsManagementScreenState state;
    // Connecting after construction is early enough because the account is announced later, from
    // the event loop. wait() returns true only if the signal comes while it is waiting.
    QSignalSpy account(&state, &PlaylistsManagementScreenState::accountChanged);
    QVERIFY(account.wait(kWaitMs));
    QCOMPARE(state.deviceId(), QString());
    QCOMPARE(state.password(), QString());
    // The service client drops a trailing slash from the base address.
    QCOMPARE(state.panelUrl(), m_service->baseUrl().toString() + "/panel");
}

void TestPlaylistsManagementState::loginLink_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("link");
    QTest::newRow("link") << 200 << QByteArray(R"({"success":true,"login_url":"https://a/b"})")
                          << "https://a/b";
    // A number in login_url is not turned into the text "5"; the link stays empty although the
    // reply reports success.
    QTest::newRow("success without a textual link")
        << 200 << QByteArray(R"({"success":true,"login_url":5})") << "";
    QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"message":"no"})") << "";
    QTest::newRow("server error") << 500 << QByteArray("{}") << "";
}

void TestPlaylistsManagementState::loginLink()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, link);
    // Replaces the default reply before the state exists, since the constructor sends the first
    // link request.
    m_service->on("POST", kQrLogin, FakeService::json(status, body));
    PlaylistsManagementScreenState state;
    QVERIFY(state.loginUrlLoading());
    waitLoaded(state);
    QCOMPARE(state.loginUrl(), link);

    // Refreshing asks again; a second press while loading is ignored.
    state.loadQrLoginUrl();
    state.loadQrLoginUrl();
    QVERIFY(state.loginUrlLoading());
    waitLoaded(state);
    // One request from the constructor and one from the first of the two calls make 2. Had the
    // second call not been ignored, there would be 3.
    QCOMPARE(m_service->requestsTo(kQrLogin).size(), 2);
}

// The listRequests column counts fetches of the list: 1 for the initial load, plus 1 if the delete
// succeeded. Both replies are sent with status 200, so the outcome is decided by the success field
// in the body.
void TestPlaylistsManagementState::deleteReloads_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("listRequests");
    QTest::newRow("deleted") << QByteArray(R"({"success":true})") << "Playlist deleted successfully"
                             << 2;
    QTest::newRow("refused") << QByteArray(R"({"success":false})") << "Failed to delete playlist"
                             << 1;
}

void TestPlaylistsManagementState::deleteReloads()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(int, listRequests);
    PlaylistsManagementScreenState state;
    waitLoaded(state);
    // The replies change only after the first load has finished. Swapped earlier, the shorter list
    // could be what the first load sees, and the reload would no longer show.
    m_service->on("POST", "/api/v1/playlists/4/delete", FakeService::json(200, reply));
    m_service->on("GET", kPlaylists, FakeService::json(200, kOnePlaylist));

    QSignalSpy shown(&state, &PlaylistsManagementScreenState::messageRequested);
    state.deletePlaylist(4);
    QVERIFY(shown.wait(kWaitMs));
    QCOMPARE(shown.first().first().toString(), message);
    waitLoaded(state);
    // The delete request goes to a longer path and is not counted here: the refused row sends one
    // too and still expects 1.
    QCOMPARE(m_service->requestsTo(kPlaylists).size(), listRequests);
    // Two list requests mean the one-entry list was fetched; a single request means the two
    // original rows are still shown.
    QCOMPARE(state.playlists().size(), listRequests == 2 ? 1 : 2);
}

// The errors column follows a fixed order: name, M3U URL, server URL, username, password.
// validation() collects the form's errors in that same order, so the two must change together.
void TestPlaylistsManagementState::validation_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("M3U, all empty")
        << "m3u_url" << QStringList{} << QStringList{"Name required", "URL required", "", "", ""};
    QTest::newRow("Xtream, all empty") << "xtream" << QStringList{}
                                       << QStringList{"Name required", "", "Server URL required",
                                                      "Username required", "Password required"};
    QTest::newRow("Xtream, M3U link typed does not count")
        << "xtream" << QStringList{"name", "m3uUrl"}
        << QStringList{"", "", "Server URL required", "Username required", "Password required"};
    // validation() fills fields with two spaces. They pass as filled, so the form does not trim
    // before checking for emptiness.
    QTest::newRow("blanks are not empty")
        << "m3u_url" << QStringList{"name", "m3uUrl"} << QStringList{"", "", "", "", ""};
}

void TestPlaylistsManagementState::validation()
{
    QFETCH(QString, type);
    QFETCH(QStringList, filled);
    QFETCH(QStringList, errors);
    AddPlaylistForm form;
    form.setProperty("type", type);
    // The entries are Qt property names. setProperty() with an undeclared name creates a dynamic
    // property instead of failing to compile, so a misspelt field shows up only as an unexpected
    // error text.
    for (const QString &field : filled)
        form.setProperty(field.toLatin1(), "  ");
    // The joined text is empty exactly when all five errors are empty, and only then may
    // validate() return true.
    QCOMPARE(form.validate(), errors.join(QString()).isEmpty());
    QCOMPARE(QStringList({form.nameError(), form.m3uUrlError(), form.serverUrlError(),
                          form.usernameError(), form.passwordError()}),
             errors);
}

void TestPlaylistsManagementState::requestCarriesOnlyTheShownType()
{
    AddPlaylistForm form;
    form.setProperty("name", " Mine ");
    form.setProperty("type", "xtream");
    form.setProperty("serverUrl", "http://x");
    // The server URL was typed under the other type. It has to stay out of the M3U request, and
    // the spaces around the name and the link are sent as typed.
    form.setProperty("type", "m3u_url");
    form.setProperty("m3uUrl", "http://list.m3u ");
    QCOMPARE(
        form.request(),
        QJsonObject({{"name", " Mine "}, {"type", "m3u_url"}, {"m3u_url", "http://list.m3u "}}));
    // The server URL is not set again, yet it is expected below: switching the type hides a
    // field's value without clearing it.
    form.setProperty("type", "xtream");
    form.setProperty("username", "u");
    form.setProperty("password", "p");
    QCOMPARE(form.request(), QJsonObject({{"name", " Mine "},
                                          {"type", "xtream"},
                                          {"server_url", "http://x"},
                                          {"username", "u"},
                                          {"password", "p"}}));
}

void TestPlaylistsManagementState::addOutcome_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("added");
    QTest::addColumn<QString>("message");
    QTest::newRow("added") << 200 << QByteArray(R"({"success":true})") << true << "";
    // The reason is taken from the body even though the status is 422, and the UTF-8 text must
    // reach the signal unchanged.
    QTest::newRow("service's own words, in Arabic")
        << 422 << QByteArray(R"({"success":false,"message":"الرابط غير صالح"})") << false
        << QString::fromUtf8("الرابط غير صالح");
    // With no message in the reply, the form falls back to the service's fixed text.
    QTest::newRow("refused without words") << 200 << QByteArray(R"({"success":false})") << false
                                           << QString::fromUtf8(ApiService::kAddPlaylistFailed);
}

void TestPlaylistsManagementState::addOutcome()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(bool, added);
    QFETCH(QString, message);
    m_service->on("POST", kPlaylists, FakeService::json(status, reply));
    AddPlaylistForm form;
    form.setProperty("name", "Mine");
    form.setProperty("m3uUrl", "http://list.m3u");
    QSignalSpy addedSpy(&form, &AddPlaylistForm::added);
    QSignalSpy failedSpy(&form, &AddPlaylistForm::failed);
    form.save();
    // saving() is already true when save() returns, before any reply can have been handled, so the
    // wait below cannot end too early.
    QVERIFY(form.saving());
    QTRY_VERIFY_WITH_TIMEOUT(!form.saving(), kWaitMs);
    QCOMPARE(addedSpy.size(), added ? 1 : 0);
    QCOMPARE(failedSpy.size(), added ? 0 : 1);
    if (!added)
        QCOMPARE(failedSpy.first().first().toString(), message);
    const QList<FakeService::Request> sent = m_service->requestsTo(kPlaylists);
    // No screen state exists in this test, so the form's POST is the only request expected on this
    // path. A list fetch by the form would raise the count.
    QCOMPARE(sent.size(), 1);
    // request() is built again after the save has ended, so this also requires the form to keep
    // its fields after success and after failure.
    QCOMPARE(QJsonDocument::fromJson(sent.first().body).object(), form.request());
    QCOMPARE(form.property("name").toString(), QString("Mine"));
}

// The class with Q_OBJECT is defined in this .cpp file, so the generated .moc has to be included
// after it; without it the meta-object code would be missing at link time.
QTEST_MAIN(TestPlaylistsManagementState)
#include "test_playlists_management_state.moc"
