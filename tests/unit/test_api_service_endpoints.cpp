/*
 * Runs the ApiService calls against a FakeService and checks both ends of an exchange: the request
 * that arrived, and the value and console output the caller got. Tests name an operation by a
 * string: operations() maps it to a blocking call whose result becomes text, and endpoints() maps
 * it to the method and path where a canned reply is registered. init() builds a fresh profile,
 * service and token before each test or data row, so a reply has to be registered with on() before
 * its operation runs. The one global state is g_console, filled by the message handler and emptied
 * by init().
 */
#include "platform/platform_registry.h"
#include "services/api_service.h"
#include "support/fake_service.h"
#include "support/test_profile.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Stored by init() and expected back in the Authorization header; results() also checks that an
// error line on the console does not contain it.
const QString kToken = QStringLiteral("tok-7f3a");

// Console lines of the service client, captured while a test runs.
QStringList g_console;

// Keeps info messages only. Messages of other types are dropped here and not passed on to an
// earlier handler, so a warning raised during a test is not printed through this path.
void captureConsole(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtInfoMsg)
        g_console << message;
}

// Each operation run the same way, its result folded into text so that rows compare alike.
using Operation = std::function<QString()>;

// QJsonObject holds its keys in sorted order, so the expected texts list them alphabetically
// whatever order the service sent: {"success":true,"device":{"x":1}} is compared as
// {"device":{"x":1},"success":true}.
QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// An empty list becomes "[]", which is also what the failing list rows expect, so the console
// column is what tells an error from an empty answer.
QString listText(const QList<QJsonObject> &list)
{
    QJsonArray array;
    for (const QJsonObject &item : list)
        array << item;
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The word "nothing" keeps a missing object apart from an empty one, which would read "{}".
QString optionalText(const std::optional<QJsonObject> &object)
{
    return object ? json(*object) : QStringLiteral("nothing");
}

// Going through QJsonObject sorts the keys, so the map results can be compared as exact text like
// the others.
QString mapText(const QVariantMap &map)
{
    return json(QJsonObject::fromVariantMap(map));
}

// The keys must match those of endpoints(), because tests look up the same name in both tables; a
// name unknown here yields an empty std::function, and calling that throws. Each call blocks in
// QCoro::waitFor() until its task is finished. The arguments are fixed and reappear in the
// expected paths. The result of fetchChannels is dereferenced without a check, so the call has to
// deliver a catalog even when it fails.
QHash<QString, Operation> operations()
{
    return {
        {"fetchConfig", [] { return optionalText(QCoro::waitFor(ApiService::fetchConfig())); }},
        {"fetchChannels",
         [] { return listText(QCoro::waitFor(ApiService::fetchChannels(12))->entries()); }},
        {"fetchLiveEpg",
         [] {
             // Both parts of the guide go into one text, so a single comparison covers them: no
             // programs and no source reads "[] source=".
             const LiveEpg epg = QCoro::waitFor(ApiService::fetchLiveEpg(12, "345"));
             return listText(epg.programs) + " source=" + epg.source;
         }},
        {"fetchVodInfo",
         [] { return optionalText(QCoro::waitFor(ApiService::fetchVodInfo(12, "678"))); }},
        {"fetchSeriesInfo",
         [] { return optionalText(QCoro::waitFor(ApiService::fetchSeriesInfo(12, "90"))); }},
        {"fetchPlaylistsFull",
         [] { return listText(QCoro::waitFor(ApiService::fetchPlaylistsFull())); }},
        {"addPlaylist",
         [] {
             // Written with name first, but QJsonObject serialises it as m3u_url, name, type,
             // which is the order the expected request body has.
             const QJsonObject body{
                 {"name", "Home"}, {"type", "m3u_url"}, {"m3u_url", "https://example.org/a.m3u"}};
             return mapText(QCoro::waitFor(ApiService::addPlaylist(body)));
         }},
        {"deletePlaylist",
         [] { return QString::number(QCoro::waitFor(ApiService::deletePlaylist(12))); }},
        {"getQrLoginUrl", [] { return mapText(QCoro::waitFor(ApiService::getQrLoginUrl())); }},
        {"fetchActiveAnnouncement",
         [] { return optionalText(QCoro::waitFor(ApiService::fetchActiveAnnouncement("de"))); }},
    };
}

// Where a canned reply is registered for an operation, and the HTTP method its request must use.
struct Endpoint
{
    QByteArray method;
    // Holds no query string. The announcement reply is registered at /api/v1/announcement/active,
    // while the recorded request target also has ?lang=de; tests that check the query compare the
    // target instead.
    QByteArray path;
};

// The numbers in the paths are the arguments used in operations(): playlist 12 and stream 345 give
// /playlist/12/live/345/epg. Change both tables together, or the reply is registered at a path the
// operation does not request. Deleting a playlist is a POST to a /delete path, not an HTTP DELETE.
QHash<QString, Endpoint> endpoints()
{
    return {
        {"fetchConfig", {"GET", "/api/v1/web-player/config"}},
        {"fetchChannels", {"GET", "/api/v1/web-player/playlist/12/channels"}},
        {"fetchLiveEpg", {"GET", "/api/v1/web-player/playlist/12/live/345/epg"}},
        {"fetchVodInfo", {"GET", "/api/v1/web-player/playlist/12/movie/678/info"}},
        {"fetchSeriesInfo", {"GET", "/api/v1/web-player/playlist/12/series/90/info"}},
        {"fetchPlaylistsFull", {"GET", "/api/v1/playlists"}},
        {"addPlaylist", {"POST", "/api/v1/playlists"}},
        {"deletePlaylist", {"POST", "/api/v1/playlists/12/delete"}},
        {"getQrLoginUrl", {"POST", "/api/v1/device/qr-login-token"}},
        {"fetchActiveAnnouncement", {"GET", "/api/v1/announcement/active"}},
    };
}

// Starts from the JSON reply and then replaces its content type, so a test can serve HTML or name
// another charset with a status and body of its choice.
FakeService::Reply reply(int status, const QByteArray &body,
                         const QByteArray &contentType = "application/json")
{
    FakeService::Reply result = FakeService::json(status, body);
    result.contentType = contentType;
    return result;
}

} // namespace

// Every content and account endpoint against a fake service on loopback.
class TestApiServiceEndpoints : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once before the tests, and init() and cleanup() around each
    // test function, or around each row where a slot with the suffix _data supplies rows. Such a
    // slot must keep the exact name of its test plus that suffix to be found.
    void initTestCase();
    void init();
    void cleanup();
    void sendsExactRequest_data();
    void sendsExactRequest();
    void identifiersCannotChangeTarget_data();
    void identifiersCannotChangeTarget();
    void configQueryIsPercentEncoded_data();
    void configQueryIsPercentEncoded();
    void results_data();
    void results();
    void timeLimits_data();
    void timeLimits();
    void unreachableService_data();
    void unreachableService();
    void tokenIsReadForEachCall();
    void channelCountsFollowContentType_data();
    void channelCountsFollowContentType();
    void largeChannelListKeepsEveryField();

private:
    void run(const QString &operation, const FakeService::Reply &answer);

    // Lives from init() to cleanup() and is what directs the client to the address of m_service.
    std::unique_ptr<TestProfile> m_profile;
    // unreachableService() resets this early, so it can already be null in cleanup(), where a
    // second reset does nothing.
    std::unique_ptr<FakeService> m_service;
};

void TestApiServiceEndpoints::initTestCase()
{
    // Once is enough, since the handler stays installed for the whole run; init() only empties the
    // list it fills.
    qInstallMessageHandler(captureConsole);
}

// The service must exist before pointAt(), which needs its base URL, and the token is written
// before a test can make its first call.
void TestApiServiceEndpoints::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, kToken));
    // Comes last so that info lines written during the set-up are not counted as output of the
    // test.
    g_console.clear();
}

// Takes things down in the reverse order of init(): token, service, profile. Qt Test also runs
// this after a failed check, so a test that returns early leaves no token behind for the next one.
void TestApiServiceEndpoints::cleanup()
{
    QCoro::waitFor(PlatformRegistry::instance().credentials()->remove(ApiService::kTokenKey));
    m_service.reset();
    m_profile.reset();
}

// Here target is the full request target including the query, unlike Endpoint::path. The column
// authenticated decides about two headers at once, Content-Type and Authorization; the
// announcement row is the only one that expects neither.
void TestApiServiceEndpoints::sendsExactRequest_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("authenticated");

    // A default-constructed byte array compares equal to an empty one, so these rows demand a
    // request without a body, including the two POST rows that use it.
    const QByteArray none;
    // The operation passes no arguments, so the version and the model in this query are values the
    // client supplies itself.
    QTest::newRow("fetchConfig")
        << "fetchConfig"
        << QByteArray("/api/v1/web-player/config?app_version=0.1.0&device_model=macos") << none
        << true;
    QTest::newRow("fetchChannels")
        << "fetchChannels" << QByteArray("/api/v1/web-player/playlist/12/channels") << none << true;
    QTest::newRow("fetchLiveEpg") << "fetchLiveEpg"
                                  << QByteArray("/api/v1/web-player/playlist/12/live/345/epg")
                                  << none << true;
    QTest::newRow("fetchVodInfo") << "fetchVodInfo"
                                  << QByteArray("/api/v1/web-player/playlist/12/movie/678/info")
                                  << none << true;
    QTest::newRow("fetchSeriesInfo")
        << "fetchSeriesInfo" << QByteArray("/api/v1/web-player/playlist/12/series/90/info") << none
        << true;
    QTest::newRow("fetchPlaylistsFull")
        << "fetchPlaylistsFull" << QByteArray("/api/v1/playlists") << none << true;
    // The body is compared byte for byte: compact, without spaces, and with its keys sorted.
    QTest::newRow("addPlaylist")
        << "addPlaylist" << QByteArray("/api/v1/playlists")
        << QByteArray(R"({"m3u_url":"https://example.org/a.m3u","name":"Home","type":"m3u_url"})")
        << true;
    QTest::newRow("deletePlaylist")
        << "deletePlaylist" << QByteArray("/api/v1/playlists/12/delete") << none << true;
    QTest::newRow("getQrLoginUrl")
        << "getQrLoginUrl" << QByteArray("/api/v1/device/qr-login-token") << none << true;
    QTest::newRow("fetchActiveAnnouncement")
        << "fetchActiveAnnouncement" << QByteArray("/api/v1/announcement/active?lang=de") << none
        << false;
}

void TestApiServiceEndpoints::sendsExactRequest()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(bool, authenticated);

    // run() discards the result, so a bare refusal is reply enough; only the recorded request is
    // judged below.
    run(operation, reply(200, R"({"success":false})"));
    // Exactly one request also rules out a retry or a second lookup behind the caller's back, and
    // makes first() valid on the next line.
    QCOMPARE(m_service->requests().size(), 1);
    const FakeService::Request request = m_service->requests().first();
    QCOMPARE(request.method, endpoints().value(operation).method);
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, body);
    if (authenticated) {
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), "Bearer " + kToken.toUtf8());
    } else {
        // init() has stored a token for this row too, so the check shows that the call leaves it
        // out, not that there was none to send.
        QVERIFY(!request.hasHeader("Content-Type"));
        QVERIFY(!request.hasHeader("Authorization"));
    }
}

void TestApiServiceEndpoints::identifiersCannotChangeTarget_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QList<QByteArray>>(
        "targets"); // of the movie, series, guide, announcement calls
    QTest::addColumn<int>("refused");

    // Lists the targets in the order in which the test makes its calls, because the recorded list
    // is compared as a whole.
    const auto all = [](const QByteArray &segment) {
        return QList<QByteArray>({"/api/v1/web-player/playlist/3/movie/" + segment + "/info",
                                  "/api/v1/web-player/playlist/3/series/" + segment + "/info",
                                  "/api/v1/web-player/playlist/3/live/" + segment + "/epg",
                                  "/api/v1/announcement/active?lang=" + segment});
    };
    QTest::newRow("plain") << "A1b2" << all("A1b2") << 0;
    // The slash becomes %2F while the dots stay, so "../x" remains a single path segment and
    // cannot climb out of /movie/.
    QTest::newRow("parent path") << "../x" << all("..%2Fx") << 0;
    // Unescaped, the question mark would end the path early and turn the rest, with /info, into a
    // query.
    QTest::newRow("query") << "1?y=2" << all("1%3Fy%3D2") << 0;
    QTest::newRow("fragment and space") << "a b#c" << all("a%20b%23c") << 0;
    // The four letters take two bytes each in UTF-8, which gives eight percent escapes.
    QTest::newRow("non-Latin") << "فيلم" << all("%D9%81%D9%8A%D9%84%D9%85") << 0;
    // A path step cannot be escaped: the three path calls refuse it, the query carries it.
    QTest::newRow("parent step") << ".."
                                 << QList<QByteArray>({"/api/v1/announcement/active?lang=.."}) << 3;
    QTest::newRow("current step") << "."
                                  << QList<QByteArray>({"/api/v1/announcement/active?lang=."}) << 3;
}

// No reply is registered, and the three lookups must come back empty whether the identifier was
// refused or sent. What matters is which targets reached the service.
void TestApiServiceEndpoints::identifiersCannotChangeTarget()
{
    QFETCH(QString, identifier);
    QFETCH(QList<QByteArray>, targets);
    QFETCH(int, refused);

    QCOMPARE(QCoro::waitFor(ApiService::fetchVodInfo(3, identifier)), std::nullopt);
    QCOMPARE(QCoro::waitFor(ApiService::fetchSeriesInfo(3, identifier)), std::nullopt);
    QCOMPARE(QCoro::waitFor(ApiService::fetchLiveEpg(3, identifier)).programs.size(), 0);
    QCoro::waitFor(ApiService::fetchActiveAnnouncement(identifier));

    QList<QByteArray> sent;
    for (const FakeService::Request &request : m_service->requests())
        sent << request.target;
    // Each call is waited for before the next begins, so the order of arrival is fixed. For ".."
    // the list holds just the announcement target, as the refused calls must send nothing.
    QCOMPARE(sent, targets);
    // Counts matching lines only, so other console output from these calls does not disturb the
    // check.
    QCOMPARE(g_console.filter("Refused a path step").size(), refused);
}

void TestApiServiceEndpoints::configQueryIsPercentEncoded_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("path");
    QTest::newRow("plain") << "1.0.14"
                           << "macos"
                           << "/api/v1/web-player/config?app_version=1.0.14&device_model=macos";
    // A space has to become %20 and a literal plus %2B, since many servers read a bare plus in a
    // query as a space. The & and = inside the version must not start a second parameter.
    QTest::newRow("reserved characters")
        << "2.0 beta+1&x=y"
        << "Mac Pro/M2"
        << "/api/v1/web-player/"
           "config?app_version=2.0%20beta%2B1%26x%3Dy&device_model=Mac%20Pro%2FM2";
    QTest::newRow("empty model") << "1.0.14"
                                 << ""
                                 << "/api/v1/web-player/config?app_version=1.0.14&device_model=";
}

// Calls configPath() directly with chosen values, so no request is involved; the request that
// fetchConfig() really sends is checked in sendsExactRequest().
void TestApiServiceEndpoints::configQueryIsPercentEncoded()
{
    QFETCH(QString, version);
    QFETCH(QString, model);
    QFETCH(QString, path);
    QCOMPARE(ApiService::configPath(version, model), path);
}

// The columns status, contentType and body describe what the service answers; result is the folded
// text of the return value. Expected results show how much of a reply is handed on: fetchConfig
// returns the whole object, fetchActiveAnnouncement only what is under data, and a successful
// addPlaylist just success, without the id.
void TestApiServiceEndpoints::results_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("console"); // the console line's start, or "" for none

    const QByteArray json = "application/json";
    const QByteArray html = "text/html";
    const QByteArray htmlBody = "<html><body>Bad gateway</body></html>";

    // Read operations: success, refusals (silent) and errors (one console line).
    QTest::newRow("config ok") << "fetchConfig" << 200 << json
                               << QByteArray(R"({"success":true,"device":{"x":1}})")
                               << R"({"device":{"x":1},"success":true})"
                               << "";
    QTest::newRow("config success false")
        << "fetchConfig" << 200 << json << QByteArray(R"({"success":false})") << "nothing"
        << "";
    // Only the boolean true counts as success; the string "true" is treated as a refusal and stays
    // silent.
    QTest::newRow("config success text")
        << "fetchConfig" << 200 << json << QByteArray(R"({"success":"true"})") << "nothing"
        << "";
    // The status outweighs the body: success is true here, yet a 500 still gives no result.
    QTest::newRow("config 500") << "fetchConfig" << 500 << json << QByteArray(R"({"success":true})")
                                << "nothing"
                                << "";
    QTest::newRow("config HTML") << "fetchConfig" << 200 << html << htmlBody << "nothing"
                                 << "Fetch config error: ";
    // The body is valid JSON but not an object, which counts as a malformed reply and not as a
    // refusal, so a line is logged.
    QTest::newRow("config array") << "fetchConfig" << 200 << json << QByteArray("[1]") << "nothing"
                                  << "Fetch config error: ";
    QTest::newRow("channels ok keep fields")
        << "fetchChannels" << 200 << json
        << QByteArray(
               R"({"success":true,"channels":[{"name":"A","contentType":"live","x-extra":[1,2]}]})")
        << R"([{"contentType":"live","name":"A","x-extra":[1,2]}])"
        << "";
    // A missing list, like the null one in the next row, means no channels and is no error; a
    // value of another type is one.
    QTest::newRow("channels missing list")
        << "fetchChannels" << 200 << json << QByteArray(R"({"success":true})") << "[]"
        << "";
    QTest::newRow("channels null list") << "fetchChannels" << 200 << json
                                        << QByteArray(R"({"success":true,"channels":null})") << "[]"
                                        << "";
    QTest::newRow("channels success false")
        << "fetchChannels" << 200 << json << QByteArray(R"({"success":false,"channels":[{}]})")
        << "[]"
        << "";
    QTest::newRow("channels not a list")
        << "fetchChannels" << 200 << json << QByteArray(R"({"success":true,"channels":{"a":1}})")
        << "[]"
        << "Fetch channels error: ";
    // One bad item rejects the whole list: the valid {} before the 3 is not returned either.
    QTest::newRow("channels item not object")
        << "fetchChannels" << 200 << json << QByteArray(R"({"success":true,"channels":[{},3]})")
        << "[]"
        << "Fetch channels error: ";
    QTest::newRow("channels not JSON")
        << "fetchChannels" << 200 << json << QByteArray("{\"success\":tru") << "[]"
        << "Fetch channels error: ";
    // The byte 0xFF cannot occur in UTF-8, so the reply is rejected instead of getting a
    // replacement character. This and the next two rows use ordinary literals because a raw string
    // would keep \xff as four characters.
    QTest::newRow("channels invalid UTF-8")
        << "fetchChannels" << 200 << json
        << QByteArray("{\"success\":true,\"channels\":[{\"name\":\"\xff\"}]}") << "[]"
        << "Fetch channels error: ";
    // With text/plain and no charset named, the bytes are read as Latin-1, where 0xE9 is é; read
    // as UTF-8 the same body would be invalid.
    QTest::newRow("channels Latin-1")
        << "fetchChannels" << 200 << QByteArray("text/plain")
        << QByteArray("{\"success\":true,\"channels\":[{\"name\":\"Caf\xe9\"}]}")
        << R"([{"name":"Café"}])"
        << "";
    // A charset named in the content type overrides the UTF-8 reading of JSON: 0xC4 alone is Ä in
    // ISO-8859-1.
    QTest::newRow("channels named charset")
        << "fetchChannels" << 200 << QByteArray("application/json; charset=ISO-8859-1")
        << QByteArray("{\"success\":true,\"channels\":[{\"name\":\"\xc4\"}]}")
        << R"([{"name":"Ä"}])"
        << "";
    // The HTML would fail to parse, but the status already settles the outcome, so nothing is
    // logged. Compare "delete 404 HTML", where the same reply does log a line.
    QTest::newRow("channels 404") << "fetchChannels" << 404 << html << htmlBody << "[]"
                                  << "";
    QTest::newRow("epg ok")
        << "fetchLiveEpg" << 200 << json
        << QByteArray(
               R"({"success":true,"programs":[{"title":"News","start":"2025-01-01 10:00:00"}],"source":"m3u_mock"})")
        << R"([{"start":"2025-01-01 10:00:00","title":"News"}] source=m3u_mock)"
        << "";
    QTest::newRow("epg no programs no source")
        << "fetchLiveEpg" << 200 << json << QByteArray(R"({"success":true})") << "[] source="
        << "";
    // A number given as source is turned into text, 7 into "7", and a null program list counts as
    // empty.
    QTest::newRow("epg numeric source")
        << "fetchLiveEpg" << 200 << json
        << QByteArray(R"({"success":true,"programs":null,"source":7})") << "[] source=7"
        << "";
    // The error discards the entire reply: the source "s", although valid, is not returned with
    // the empty list.
    QTest::newRow("epg item not object")
        << "fetchLiveEpg" << 200 << json
        << QByteArray(R"({"success":true,"programs":["x"],"source":"s"})") << "[] source="
        << "Fetch EPG error: ";
    QTest::newRow("epg not a list")
        << "fetchLiveEpg" << 200 << json << QByteArray(R"({"success":true,"programs":"x"})")
        << "[] source="
        << "Fetch EPG error: ";
    QTest::newRow("vod ok") << "fetchVodInfo" << 200 << json
                            << QByteArray(R"({"success":true,"info":{"plot":"P"}})")
                            << R"({"info":{"plot":"P"},"success":true})"
                            << "";
    QTest::newRow("vod HTML") << "fetchVodInfo" << 200 << html << htmlBody << "nothing"
                              << "Fetch VOD info error: ";
    QTest::newRow("series ok") << "fetchSeriesInfo" << 200 << json
                               << QByteArray(R"({"success":true,"episodes":[]})")
                               << R"({"episodes":[],"success":true})"
                               << "";
    QTest::newRow("series not JSON")
        << "fetchSeriesInfo" << 200 << json << QByteArray("oops") << "nothing"
        << "Fetch series info error: ";
    QTest::newRow("playlists ok")
        << "fetchPlaylistsFull" << 200 << json
        << QByteArray(
               R"({"success":true,"playlists":[{"id":1,"name":"A","type":"xtream","is_active":1}]})")
        << R"([{"id":1,"is_active":1,"name":"A","type":"xtream"}])"
        << "";
    QTest::newRow("playlists missing")
        << "fetchPlaylistsFull" << 200 << json << QByteArray(R"({"success":true})") << "[]"
        << "";
    QTest::newRow("playlists wrong type") << "fetchPlaylistsFull" << 200 << json
                                          << QByteArray(R"({"success":true,"playlists":5})") << "[]"
                                          << "Fetch playlists full error: ";
    QTest::newRow("announcement ok")
        << "fetchActiveAnnouncement" << 200 << json
        << QByteArray(R"({"success":true,"data":{"id":4,"title":"T","extra":true}})")
        << R"({"extra":true,"id":4,"title":"T"})"
        << "";
    // A null data field is the normal answer for no active announcement, so it is silent, as is a
    // missing one; an array there is an error.
    QTest::newRow("announcement data null")
        << "fetchActiveAnnouncement" << 200 << json << QByteArray(R"({"success":true,"data":null})")
        << "nothing"
        << "";
    QTest::newRow("announcement data missing") << "fetchActiveAnnouncement" << 200 << json
                                               << QByteArray(R"({"success":true})") << "nothing"
                                               << "";
    QTest::newRow("announcement data not object")
        << "fetchActiveAnnouncement" << 200 << json << QByteArray(R"({"success":true,"data":[1]})")
        << "nothing"
        << "Fetch announcement error: ";
    QTest::newRow("announcement 503")
        << "fetchActiveAnnouncement" << 503 << json
        << QByteArray(R"({"success":true,"data":{"id":1}})") << "nothing"
        << "";

    // Account operations read the body before the status.
    QTest::newRow("add ok") << "addPlaylist" << 200 << json
                            << QByteArray(R"({"success":true,"id":9})") << R"({"success":true})"
                            << "";
    // The message from the service reaches the caller despite the 422, which is why the status
    // must not end the call before the body is read.
    QTest::newRow("add 422 message")
        << "addPlaylist" << 422 << json
        << QByteArray(R"({"success":false,"message":"The m3u url field is required."})")
        << R"({"message":"The m3u url field is required.","success":false})"
        << "";
    // A refusal without a message gets a default text, so the caller has something to show.
    QTest::newRow("add 200 refused without message")
        << "addPlaylist" << 200 << json << QByteArray(R"({"success":false})")
        << R"({"message":"فشل إضافة قائمة التشغيل","success":false})"
        << "";
    // Parsing fails at the first character, "<", hence offset 1. The error goes into the returned
    // message behind a prefix, not to the console.
    QTest::newRow("add HTML")
        << "addPlaylist" << 500 << html << htmlBody
        << R"({"message":"خطأ في الاتصال: Invalid JSON at offset 1: illegal value","success":false})"
        << "";
    // The result is folded with QString::number(), so success reads "1" and failure "0".
    QTest::newRow("delete ok") << "deletePlaylist" << 200 << json
                               << QByteArray(R"({"success":true})") << "1"
                               << "";
    QTest::newRow("delete 200 refused")
        << "deletePlaylist" << 200 << json << QByteArray(R"({"success":false})") << "0"
        << "";
    QTest::newRow("delete 404 JSON") << "deletePlaylist" << 404 << json
                                     << QByteArray(R"({"success":false,"message":"gone"})") << "0"
                                     << "";
    // The return value has no room for a message, so unlike addPlaylist and getQrLoginUrl this
    // operation reports an unreadable body on the console. The row before shows that a readable
    // refusal with the same status stays silent.
    QTest::newRow("delete 404 HTML") << "deletePlaylist" << 404 << html << htmlBody << "0"
                                     << "Delete playlist error: ";
    QTest::newRow("qr ok")
        << "getQrLoginUrl" << 200 << json
        << QByteArray(
               R"({"success":true,"login_url":"https://panel.example/l/abc","expires_in":300})")
        << R"({"expires_in":300,"login_url":"https://panel.example/l/abc","success":true})"
        << "";
    // The reply has no success field; the result still gets one, set to false, next to the message
    // from the service.
    QTest::newRow("qr 401 message")
        << "getQrLoginUrl" << 401 << json << QByteArray(R"({"message":"Unauthenticated."})")
        << R"({"message":"Unauthenticated.","success":false})"
        << "";
    QTest::newRow("qr refused without message")
        << "getQrLoginUrl" << 200 << json << QByteArray(R"({"success":false})")
        << R"({"message":"Failed to generate QR login","success":false})"
        << "";
    // Handled like the unreadable add reply, but with the prefix that belongs to getQrLoginUrl.
    QTest::newRow("qr not JSON")
        << "getQrLoginUrl" << 200 << json << QByteArray("nope")
        << R"({"message":"تعذر الاتصال بالسيرفر: Invalid JSON at offset 1: illegal value","success":false})"
        << "";
}

void TestApiServiceEndpoints::results()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    QFETCH(QString, console);

    const Endpoint endpoint = endpoints().value(operation);
    // Has to come before the call below, which blocks until the operation has finished.
    m_service->on(endpoint.method, endpoint.path, reply(status, body, contentType));
    QCOMPARE(operations().value(operation)(), result);
    if (console.isEmpty()) {
        QCOMPARE(g_console, QStringList());
    } else {
        // An error must be logged once; a second line for the same failure fails the row.
        QCOMPARE(g_console.size(), 1);
        // The line must be longer than the expected start, so "Fetch config error: " with no cause
        // after it does not pass.
        QVERIFY2(g_console.first().startsWith(console) && g_console.first().size() > console.size(),
                 qPrintable(g_console.first()));
        QVERIFY(!g_console.first().contains(kToken));
    }
}

// Both rows really wait for their limit, so together they add about 13 seconds to a run. The guide
// call has to end between 7600 and 9500 ms, the announcement call between 4750 and 9500 ms.
void TestApiServiceEndpoints::timeLimits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("console");
    QTest::addColumn<int>("limitMs");
    QTest::newRow("epg 8 s") << "fetchLiveEpg"
                             << "[] source="
                             << "Fetch EPG error: No reply within 8000 ms" << 8000;
    QTest::newRow("announcement 5 s")
        << "fetchActiveAnnouncement"
        << "nothing"
        << "Fetch announcement error: No reply within 5000 ms" << 5000;
}

void TestApiServiceEndpoints::timeLimits()
{
    QFETCH(QString, operation);
    QFETCH(QString, result);
    QFETCH(QString, console);
    QFETCH(int, limitMs);

    FakeService::Reply hang;
    // The service takes the request but withholds its answer, so the call can end only through its
    // own time limit.
    hang.hang = true;
    const Endpoint endpoint = endpoints().value(operation);
    m_service->on(endpoint.method, endpoint.path, hang);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(operations().value(operation)(), result);
    // Timers may fire a little early; the upper bound tells the limit from the 10 s connect limit.
    QVERIFY2(elapsed.elapsed() >= limitMs * 95 / 100,
             qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY2(elapsed.elapsed() < 9500, qPrintable(QString::number(elapsed.elapsed())));
    // Compares the complete line, including the number of milliseconds, and allows no other
    // output.
    QCOMPARE(g_console, QStringList({console}));
}

// An empty result marks operations that return a map with a message. Their text after the prefix
// is not fixed here, so the test checks those rows in a branch of its own.
void TestApiServiceEndpoints::unreachableService_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("console");
    QTest::newRow("config") << "fetchConfig"
                            << "nothing"
                            << "Fetch config error: ";
    QTest::newRow("channels") << "fetchChannels"
                              << "[]"
                              << "Fetch channels error: ";
    QTest::newRow("delete") << "deletePlaylist"
                            << "0"
                            << "Delete playlist error: ";
    QTest::newRow("add") << "addPlaylist"
                         << ""
                         << "";
    QTest::newRow("qr") << "getQrLoginUrl"
                        << ""
                        << "";
}

void TestApiServiceEndpoints::unreachableService()
{
    QFETCH(QString, operation);
    QFETCH(QString, result);
    QFETCH(QString, console);

    // Read while the service still exists; after the reset its address could no longer be asked
    // for, and nothing is meant to answer there.
    const QUrl closed = m_service->baseUrl();
    m_service.reset();
    m_profile->pointAt(closed);
    const QString actual = operations().value(operation)();
    if (result.isEmpty()) {
        const QJsonObject map = QJsonDocument::fromJson(actual.toUtf8()).object();
        // Needs a real boolean false. If the reply text did not parse or the key were missing,
        // value() would give an undefined value and the comparison would fail.
        QCOMPARE(map.value("success"), QJsonValue(false));
        // The two operations put different prefixes before a connection failure, so the one to
        // look for depends on the name.
        const QString prefix = operation == "addPlaylist"
                                   ? QString::fromUtf8(ApiService::kAddPlaylistConnectionPrefix)
                                   : QString::fromUtf8(ApiService::kConnectionFailurePrefix);
        QVERIFY2(map.value("message").toString().startsWith(prefix), qPrintable(actual));
        // The failure is already in the returned message and must not be logged as well.
        QCOMPARE(g_console, QStringList());
    } else {
        QCOMPARE(actual, result);
        QCOMPARE(g_console.size(), 1);
        QVERIFY(g_console.first().startsWith(console));
    }
}

// Replaces the stored token between two identical calls. A client that kept the first token in
// memory would send it twice and fail the last check.
void TestApiServiceEndpoints::tokenIsReadForEachCall()
{
    m_service->on("GET", "/api/v1/playlists", reply(200, R"({"success":true})"));
    QCoro::waitFor(ApiService::fetchPlaylistsFull());
    QCoro::waitFor(
        PlatformRegistry::instance().credentials()->write(ApiService::kTokenKey, "second"));
    QCoro::waitFor(ApiService::fetchPlaylistsFull());
    QCOMPARE(m_service->requests().at(0).header("Authorization"), "Bearer " + kToken.toUtf8());
    QCOMPARE(m_service->requests().at(1).header("Authorization"), QByteArray("Bearer second"));
}

// The three numbers stand for live, movie and series, in that order.
void TestApiServiceEndpoints::channelCountsFollowContentType_data()
{
    QTest::addColumn<QByteArray>("channels");
    QTest::addColumn<QList<int>>("counts");

    QTest::newRow("each kind")
        << QByteArray(
               R"([{"contentType":"live"},{"contentType":"movie"},{"contentType":"series"},{"contentType":"live"}])")
        << QList<int>{2, 1, 1};
    // The comparison is on the whole text and case-sensitive: a capital letter, a leading space or
    // an extra letter keeps an entry from being counted.
    QTest::newRow("exact text only")
        << QByteArray(
               R"([{"contentType":"Live"},{"contentType":" movie"},{"contentType":"seriess"},{"contentType":""}])")
        << QList<int>{0, 0, 0};
    QTest::newRow("not a string")
        << QByteArray(
               R"([{"contentType":1},{"contentType":null},{"contentType":["live"]},{"contentType":{"live":true}}])")
        << QList<int>{0, 0, 0};
    // Only the contentType of the entry itself counts, not another key with the value "live" and
    // not a contentType nested in tvg.
    QTest::newRow("absent or elsewhere")
        << QByteArray(R"([{},{"type":"live"},{"name":"live","tvg":{"contentType":"live"}}])")
        << QList<int>{0, 0, 0};
    QTest::newRow("empty list") << QByteArray("[]") << QList<int>{0, 0, 0};
}

// The counts come out of the same pass that lists the entries; every entry stays listed.
void TestApiServiceEndpoints::channelCountsFollowContentType()
{
    QFETCH(QByteArray, channels);
    QFETCH(QList<int>, counts);
    const QJsonArray list = QJsonDocument::fromJson(channels).array();
    // Feeds the bytes straight to the reader without a request. The result is dereferenced
    // unchecked, so a reply like this must always yield a catalog.
    const SharedCatalog catalog = *ApiService::readChannels(
        QJsonDocument(QJsonObject{{"success", true}, {"channels", list}}).toJson(),
        "application/json");
    const ChannelCounts &found = catalog->counts();
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE((QList<int>{found.live, found.movie, found.series}), counts);
    // Entries that match no kind must still be listed: "exact text only" has counts of zero but a
    // size of 4.
    QCOMPARE(catalog->size(), list.size());
}

// Replies above the worker threshold take the off-thread path; the result must be the same.
void TestApiServiceEndpoints::largeChannelListKeepsEveryField()
{
    // Enough entries to bring the body over 1 MiB: 1,048,576 bytes spread over 20,000 entries is a
    // little over 52 bytes each.
    constexpr int kEntries = 20'000;
    QJsonArray channels;
    for (int i = 0; i < kEntries; ++i)
        channels << QJsonObject{{"name", QStringLiteral("Канал %1").arg(i)},
                                {"contentType", i % 3 == 0 ? "movie" : "live"},
                                {"tvg", QJsonObject{{"id", i}}}};
    const QByteArray body = QJsonDocument(QJsonObject{{"success", true}, {"channels", channels}})
                                .toJson(QJsonDocument::Compact);
    // Guards the size this test relies on. If the entries were made fewer or shorter, it would
    // stop here instead of passing without a large reply.
    QVERIFY(body.size() > qsizetype(1024) * 1024);
    m_service->on("GET", "/api/v1/web-player/playlist/12/channels", reply(200, body));

    const SharedCatalog catalog = QCoro::waitFor(ApiService::fetchChannels(12));
    const ChannelList result = catalog->entries();
    QCOMPARE(result.size(), kEntries);
    // Movies sit at 0, 3, 6 up to 19998, which is (20000 + 2) / 3 = 6667 in integer division; the
    // other 13333 are live.
    QCOMPARE(catalog->counts().live, kEntries - (kEntries + 2) / 3);
    QCOMPARE(catalog->counts().movie, (kEntries + 2) / 3);
    QCOMPARE(catalog->counts().series, 0);
    // The index, the number in the name and the nested id all agree, so one entry from the middle
    // shows that order, Cyrillic text and nested objects survive.
    QCOMPARE(result.at(4711).value("name").toString(), QStringLiteral("Канал 4711"));
    QCOMPARE(result.at(4711).value("tvg").toObject().value("id").toInt(), 4711);
    QCOMPARE(g_console, QStringList());
}

// For tests that look only at the request: registers the reply, runs the operation to its end and
// drops the text it returns.
void TestApiServiceEndpoints::run(const QString &operation, const FakeService::Reply &answer)
{
    const Endpoint endpoint = endpoints().value(operation);
    m_service->on(endpoint.method, endpoint.path, answer);
    operations().value(operation)();
}

// Provides a main() with a QCoreApplication, whose event loop the awaited network calls need,
// without requiring a display. The .moc include after it is needed because the Q_OBJECT class is
// declared in a .cpp file.
QTEST_GUILESS_MAIN(TestApiServiceEndpoints)
#include "test_api_service_endpoints.moc"
