#include "loopback_server.h"
#include "service_client.h"
#include "service_process.h"
#include "xtream_stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

namespace {

// Stream URLs carry the password as a path segment, so the '@' and the space have to appear
// percent-encoded there. This must stay the encoded form of XtreamStandIn::password, or the URL
// checks fail.
const QString encodedPassword = QStringLiteral("p%40ss%20word");

// The password goes in unencoded, as a user would type it. User and password may be empty when the
// server field holds a whole pasted link.
QJsonObject xtreamBody(const std::string &server, const std::string &user, const std::string &pass)
{
    return {{QStringLiteral("name"), QStringLiteral("Xtream")},
            {QStringLiteral("type"), QStringLiteral("xtream")},
            {QStringLiteral("server_url"), QString::fromStdString(server)},
            {QStringLiteral("username"), QString::fromStdString(user)},
            {QStringLiteral("password"), QString::fromStdString(pass)}};
}

using Answers = std::map<std::string, std::string>;

// What a reply says, in one line: the entries of a catalogue, the episodes of a series, the
// first programme of a guide, the cover of a movie, or the status of a refusal.
QString summary(const std::string &path, const ServiceClient::Reply &reply)
{
    // A refusal becomes text such as "status 404", so a data row can expect it in the same column
    // as a catalogue.
    if (reply.m_status != 200)
        return QStringLiteral("status %1").arg(reply.m_status);
    QStringList parts;
    const QJsonObject &json = reply.m_json;
    // The request path decides how the reply is read. A catalogue gives "News 24/News,
    // Quiet/News", in the order the service returned the entries.
    if (path.ends_with("/channels")) {
        for (const QJsonValue &value : json.value(QLatin1String("channels")).toArray()) {
            const QJsonObject entry = value.toObject();
            parts << entry.value(QLatin1String("name")).toString() + QLatin1Char('/') +
                         entry.value(QLatin1String("category")).toString();
        }
    } else if (path.ends_with("/epg")) {
        // On an empty guide first() yields an undefined value, which turns into an empty object,
        // so the title and start come out blank instead of failing.
        const QJsonObject first =
            json.value(QLatin1String("programs")).toArray().first().toObject();
        parts << json.value(QLatin1String("source")).toString() + QLatin1Char(' ') +
                     first.value(QLatin1String("title")).toString() + QStringLiteral(" @ ") +
                     first.value(QLatin1String("start")).toString();
    } else if (path.find("/series/") != std::string::npos) {
        for (const QJsonValue &value : json.value(QLatin1String("episodes")).toArray()) {
            const QJsonObject episode = value.toObject();
            // Going through QVariant prints a number and a text alike, whereas
            // QJsonValue::toString() would return nothing for a number. The three-argument arg()
            // fills all places in one pass, so a '%1' inside a name is left as it is.
            parts << QStringLiteral("S%1E%2 %3")
                         .arg(episode.value(QLatin1String("season")).toVariant().toString(),
                              episode.value(QLatin1String("episodeNum")).toVariant().toString(),
                              episode.value(QLatin1String("name")).toString());
        }
    } else {
        parts << json.value(QLatin1String("info"))
                     .toObject()
                     .value(QLatin1String("cover"))
                     .toString();
    }
    return parts.join(QLatin1String(", "));
}

// The first match wins. Without a match the result is an empty object, so the caller's comparisons
// fail with a readable message.
QJsonObject entryNamed(const QJsonArray &entries, const QString &name)
{
    for (const QJsonValue &entry : entries) {
        if (entry.toObject().value(QLatin1String("name")).toString() == name)
            return entry.toObject();
    }
    return {};
}

} // namespace

// Makes the map usable as a test data column in quirks_data. The alias is needed because the comma
// in the std::map type would split the macro's argument, and the macro has to stand outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Answers)

// Xtream Codes playlists, read from a stand-in server inside the test.
class TestXtreamImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase first and then the other slots in the order declared here; a slot
    // ending in _data fills the table for the slot it is named after. If initTestCase fails, none
    // of the tests run.
    void initTestCase();
    void entriesAreMapped();
    void seriesAndMovieDetails();
    void guideComesFromServerOrIsEstimated();
    void refusedOrUnreachableServers_data();
    void refusedOrUnreachableServers();
    void quirks_data();
    void quirks();
    void pastedLinkGivesServerUserAndPassword();
    void sameServerAndUserIsOnePlaylist();
    void catalogueIsKeptForAFewMinutes();
    // Last: it stops the stand-in.
    void serverGoneAfterAdding();

private:
    // Adds the stand-in at `server` for the device and returns the playlist's id, 0 on failure.
    std::int64_t addPlaylist(ServiceClient &client, const QString &token,
                             const std::string &server);
    // Puts `rest` behind the path of the shared playlist, so it is only useful once initTestCase
    // has set m_playlistId.
    std::string playlistPath(const std::string &rest) const;

    QTemporaryDir m_dir;
    XtreamStandIn m_standIn;
    LoopbackServer m_xtream;
    // Set in initTestCase and read by refusedOrUnreachableServers_data for the row where nothing
    // answers.
    int m_closedPort = 0;
    ServiceProcess m_service;
    // A pointer, because the client needs the service's port, which is known only after the
    // process has started.
    std::unique_ptr<ServiceClient> m_client;
    QString m_token;
    std::int64_t m_playlistId = 0;
};

void TestXtreamImport::initTestCase()
{
    // The route is registered before the server starts, so no request can arrive ahead of it.
    m_standIn.registerOn(m_xtream.routes());
    m_xtream.start();
    m_closedPort = LoopbackServer::closedPort();

    QVERIFY(m_dir.isValid());
    // Every request reads the server anew here, so a server that goes away is seen at once.
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data")),
                             {QStringLiteral("--xtream-cache-seconds"), QStringLiteral("0")}),
             qPrintable(m_service.standardError()));
    m_client = std::make_unique<ServiceClient>(m_service.port());
    m_token = m_client->signIn(QStringLiteral("MAC-XTRM-0001"));
    // The address is sent with a trailing slash on purpose: entriesAreMapped later expects stream
    // URLs with a single slash after the port, so the service has to drop this one.
    const ServiceClient::Reply added = m_client->postJson(
        "/api/v1/playlists",
        xtreamBody(m_xtream.url("/"), XtreamStandIn::username, XtreamStandIn::password), m_token);
    QCOMPARE(added.m_status, 200);
    // A missing playlist or id reads as 0 through this chain, which the check below turns into a
    // failure.
    m_playlistId = added.m_json.value(QLatin1String("playlist"))
                       .toObject()
                       .value(QLatin1String("id"))
                       .toInteger();
    QVERIFY(m_playlistId > 0);
}

std::string TestXtreamImport::playlistPath(const std::string &rest) const
{
    return "/api/v1/web-player/playlist/" + std::to_string(m_playlistId) + rest;
}

void TestXtreamImport::entriesAreMapped()
{
    const QJsonArray playlists = m_client->get("/api/v1/playlists", m_token)
                                     .m_json.value(QLatin1String("playlists"))
                                     .toArray();
    // Holds only while this device has the one playlist from initTestCase. The rows of quirks add
    // more under the same token, so this test has to run before them.
    QCOMPARE(playlists.size(), 1);
    QCOMPARE(playlists.first().toObject().value(QLatin1String("type")).toString(),
             QStringLiteral("xtream"));
    // Searching the whole entry as JSON text finds the password whichever key it might sit under.
    QVERIFY(!QJsonDocument(playlists.first().toObject())
                 .toJson()
                 .contains(QByteArray::fromStdString(XtreamStandIn::password)));

    const ServiceClient::Reply reply = m_client->get(playlistPath("/channels"), m_token);
    QCOMPARE(reply.m_status, 200);
    const QJsonArray entries = reply.m_json.value(QLatin1String("channels")).toArray();
    QCOMPARE(entries.size(), 4);
    const QString server = QString::fromStdString(m_xtream.url(""));

    const QJsonObject live = entryNamed(entries, QStringLiteral("News 24"));
    // The URL is built from server, kind, user, encoded password and stream id. Live entries end
    // in .ts, while the movie below takes its ending, mkv, from container_extension.
    QCOMPARE(live.value(QLatin1String("url")).toString(),
             server + QStringLiteral("/live/viewer/") + encodedPassword + QStringLiteral("/11.ts"));
    QCOMPARE(live.value(QLatin1String("logo")).toString(), QStringLiteral("http://logo/n.png"));
    // The stream itself carries only category_id "1"; the name comes from matching that id against
    // the answer to get_live_categories.
    QCOMPARE(live.value(QLatin1String("category")).toString(), QStringLiteral("News"));
    QCOMPARE(live.value(QLatin1String("contentType")).toString(), QStringLiteral("live"));

    const QJsonObject movie = entryNamed(entries, QStringLiteral("Fast Film"));
    QCOMPARE(movie.value(QLatin1String("url")).toString(),
             server + QStringLiteral("/movie/viewer/") + encodedPassword +
                 QStringLiteral("/21.mkv"));
    QCOMPARE(movie.value(QLatin1String("category")).toString(), QStringLiteral("Action"));
    QCOMPARE(movie.value(QLatin1String("contentType")).toString(), QStringLiteral("movie"));
    QCOMPARE(movie.value(QLatin1String("id")).toString(), QStringLiteral("21"));

    const QJsonObject series = entryNamed(entries, QStringLiteral("Long Show"));
    // A series has no stream of its own; its episodes have URLs. An absent url and an empty one
    // both pass. The id 31 checked below is what the details request uses.
    QCOMPARE(series.value(QLatin1String("url")).toString(), QString());
    QCOMPARE(series.value(QLatin1String("contentType")).toString(), QStringLiteral("series"));
    QCOMPARE(series.value(QLatin1String("id")).toString(), QStringLiteral("31"));
    QCOMPARE(series.value(QLatin1String("category")).toString(), QStringLiteral("Drama"));
    QCOMPARE(series.value(QLatin1String("plot")).toString(), QStringLiteral("A plot"));
}

void TestXtreamImport::seriesAndMovieDetails()
{
    const ServiceClient::Reply series = m_client->get(playlistPath("/series/31/info"), m_token);
    QCOMPARE(series.m_status, 200);
    QCOMPARE(series.m_json.value(QLatin1String("success")), QJsonValue(true));
    const QJsonArray episodes = series.m_json.value(QLatin1String("episodes")).toArray();
    QCOMPARE(episodes.size(), 2);
    // The episode of the second season is picked because it shows that both seasons were read, not
    // just the first.
    const QJsonObject second = entryNamed(episodes, QStringLiteral("Long Show S02E01"));
    QCOMPARE(second.value(QLatin1String("season")).toVariant().toString(), QStringLiteral("2"));
    QCOMPARE(second.value(QLatin1String("episodeNum")).toVariant().toString(), QStringLiteral("1"));
    // An episode's URL uses the episode's own id, 302, and its own container extension, not the
    // series id 31.
    QCOMPARE(second.value(QLatin1String("url")).toString(),
             QString::fromStdString(m_xtream.url("")) + QStringLiteral("/series/viewer/") +
                 encodedPassword + QStringLiteral("/302.mkv"));
    const QJsonObject info = series.m_json.value(QLatin1String("info")).toObject();
    // The catalogue gives this series the plot "A plot", so this text shows that the details came
    // from get_series_info.
    QCOMPARE(info.value(QLatin1String("plot")).toString(), QStringLiteral("Series plot"));
    QCOMPARE(info.value(QLatin1String("director")).toString(), QStringLiteral("C"));

    const ServiceClient::Reply movie = m_client->get(playlistPath("/movie/21/info"), m_token);
    QCOMPARE(movie.m_status, 200);
    const QJsonObject movieInfo = movie.m_json.value(QLatin1String("info")).toObject();
    QCOMPARE(movieInfo.value(QLatin1String("cover")).toString(),
             QStringLiteral("http://logo/cover.png"));
    QCOMPARE(movieInfo.value(QLatin1String("releaseDate")).toString(),
             QStringLiteral("2019-05-05"));
    QCOMPARE(movieInfo.value(QLatin1String("duration")).toString(), QStringLiteral("01:30:00"));
    QCOMPARE(movieInfo.value(QLatin1String("youtubeTrailer")).toString(), QStringLiteral("abc123"));
}

void TestXtreamImport::guideComesFromServerOrIsEstimated()
{
    const ServiceClient::Reply real = m_client->get(playlistPath("/live/11/epg"), m_token);
    QCOMPARE(real.m_json.value(QLatin1String("source")).toString(), QStringLiteral("xtream"));
    const QJsonObject programme =
        real.m_json.value(QLatin1String("programs")).toArray().first().toObject();
    QCOMPARE(programme.value(QLatin1String("title")).toString(), QStringLiteral("Morning Show"));
    QCOMPARE(programme.value(QLatin1String("description")).toString(), QStringLiteral("Wake up"));
    // This listing has no timestamps, so the start is expected exactly as the server wrote it.
    // With a timestamp the form differs, as the guide rows of quirks show.
    QCOMPARE(programme.value(QLatin1String("start")).toString(),
             QStringLiteral("2024-05-01 08:00:00"));

    const ServiceClient::Reply estimated = m_client->get(playlistPath("/live/12/epg"), m_token);
    QCOMPARE(estimated.m_json.value(QLatin1String("source")).toString(),
             QStringLiteral("m3u_mock"));
    QVERIFY(!estimated.m_json.value(QLatin1String("programs")).toArray().isEmpty());
}

void TestXtreamImport::refusedOrUnreachableServers_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("wrong password") << QString::fromStdString(m_xtream.url(""))
                                    << QString::fromStdString(XtreamStandIn::username)
                                    << QStringLiteral("nope") << QStringLiteral("refused");
    QTest::newRow("unreachable") << QStringLiteral("http://127.0.0.1:%1").arg(m_closedPort)
                                 << QStringLiteral("u") << QStringLiteral("p")
                                 << QStringLiteral("Could not download");
}

void TestXtreamImport::refusedOrUnreachableServers()
{
    QFETCH(QString, server);
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(QString, messagePart);
    const ServiceClient::Reply reply = m_client->postJson(
        "/api/v1/playlists",
        xtreamBody(server.toStdString(), user.toStdString(), pass.toStdString()), m_token);
    // The exact status is left open; the message is what tells a refused login from an unreachable
    // server.
    QVERIFY(reply.m_status >= 400);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY2(reply.m_json.value(QLatin1String("message")).toString().contains(messagePart),
             qPrintable(reply.m_json.value(QLatin1String("message")).toString()));
}

void TestXtreamImport::serverGoneAfterAdding()
{
    // The shared service runs with a cache time of 0 seconds, so the next request has to go to the
    // stopped server. With a kept catalogue it could still succeed.
    m_xtream.stop();
    const ServiceClient::Reply reply = m_client->get(playlistPath("/channels"), m_token);
    QCOMPARE(reply.m_status, 502);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY(
        reply.m_json.value(QLatin1String("message")).toString().contains(QLatin1String("Xtream")));
}

std::int64_t TestXtreamImport::addPlaylist(ServiceClient &client, const QString &token,
                                           const std::string &server)
{
    // The status is not looked at. A refusal has no playlist object, so the lookups fall through
    // to 0, which callers check with id > 0.
    const ServiceClient::Reply added = client.postJson(
        "/api/v1/playlists", xtreamBody(server, XtreamStandIn::username, XtreamStandIn::password),
        token);
    return added.m_json.value(QLatin1String("playlist"))
        .toObject()
        .value(QLatin1String("id"))
        .toInteger();
}

void TestXtreamImport::quirks_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("notePart");

    // The order matters, as the texts are compared whole: live streams first, then movies, then
    // series.
    const QString catalogue =
        QStringLiteral("News 24/News, Quiet/News, Fast Film/Action, Long Show/Drama");
    // An empty notePart is a check too: it requires the reply to have no notes at all.
    const QString none;
    // The empty key stands for the request without an action, which is the login. Only the form of
    // auth changes, so the catalogue must be the usual one.
    QTest::newRow("auth as a boolean")
        << Answers{{"", R"({"user_info":{"auth":true,"status":"Active"}})"}} << "/channels"
        << catalogue << none;
    QTest::newRow("auth as the text 1")
        << Answers{{"", R"({"user_info":{"auth":"1"}})"}} << "/channels" << catalogue << none;
    // Both live streams have category_id "1", so the one replaced name shows up on both of them.
    QTest::newRow("categories as an object of objects")
        << Answers{{"get_live_categories",
                    R"({"1":{"category_id":"1","category_name":"Nachrichten"}})"}}
        << "/channels"
        << "News 24/Nachrichten, Quiet/Nachrichten, Fast Film/Action, Long Show/Drama" << none;
    QTest::newRow("categories as an object of names")
        << Answers{{"get_vod_categories", R"({"5":"Kino"})"}} << "/channels"
        << "News 24/News, Quiet/News, Fast Film/Kino, Long Show/Drama" << none;
    // Ghost must go because of its null id. Quiet is missing only because the replaced list
    // doesn't contain it.
    QTest::newRow("streams without an id are skipped")
        << Answers{{"get_live_streams",
                    R"([{"stream_id":null,"name":"Ghost","category_id":"1"},
                        {"stream_id":11,"name":"News 24","category_id":"1"}])"}}
        << "/channels"
        << "News 24/News, Fast Film/Action, Long Show/Drama" << none;
    // The answer is valid JSON but a text instead of a list. The movies drop out, the live streams
    // and series stay, and a note must name the action that failed.
    QTest::newRow("one odd list leaves the others")
        << Answers{{"get_vod_streams", R"("temporarily disabled")"}} << "/channels"
        << "News 24/News, Quiet/News, Long Show/Drama"
        << "get_vod_streams";
    QTest::newRow("a list that is not JSON leaves the others")
        << Answers{{"get_series", "<html>busy</html>"}} << "/channels"
        << "News 24/News, Quiet/News, Fast Film/Action"
        << "get_series";
    // These episodes have no season field, so the season comes from the position of the inner
    // list: the first gives S1E1 and S1E2, the second gives S2E1.
    QTest::newRow("episodes as a list of season lists")
        << Answers{{"get_series_info",
                    R"({"info":{"name":"Long Show"},"episodes":[
                        [{"id":"301","episode_num":1,"title":"Pilot"},{"id":"303","episode_num":2,"title":"Next"}],
                        [{"id":"302","episode_num":1,"title":"Return"}]]})"}}
        << "/series/31/info"
        << "S1E1 Pilot, S1E2 Next, S2E1 Return" << none;
    // Nothing is replaced here; the standard answer already groups its episodes under the keys "1"
    // and "2".
    QTest::newRow("episodes as a map of seasons")
        << Answers{} << "/series/31/info"
        << "S1E1 Long Show S01E01, S2E1 Long Show S02E01" << none;
    // Here info is an empty list rather than an object. With no episodes either there is nothing
    // to show, so a 404 is expected instead of an empty success.
    QTest::newRow("series with empty info")
        << Answers{{"get_series_info", R"({"info":[],"episodes":[]})"}} << "/series/31/info"
        << "status 404" << none;
    QTest::newRow("movie with an empty info list")
        << Answers{{"get_vod_info", R"({"info":[]})"}} << "/movie/21/info"
        << "status 404" << none;
    // The keys are present but hold nothing, which must count as no details, just like the empty
    // list above.
    QTest::newRow("movie with only nulls")
        << Answers{{"get_vod_info",
                    R"({"info":{"movie_image":null,"plot":null},"movie_data":null})"}}
        << "/movie/21/info"
        << "status 404" << none;
    // The title is plain text made only of letters that base64 also uses, so the service can't
    // decode everything that looks like base64. The timestamp wins over the start text: 1714550400
    // is 08:00 UTC, although the text says 10:00.
    QTest::newRow("plain-text guide title, time from the timestamp in UTC")
        << Answers{{"get_short_epg",
                    R"({"epg_listings":[{"title":"News","description":"Today",
                        "start":"2024-05-01 10:00:00","start_timestamp":"1714550400",
                        "stop_timestamp":"1714554000"}]})"}}
        << "/live/11/epg"
        << "xtream News @ 2024-05-01T08:00:00Z" << none;
    // The timestamp is a number here and a text in the row above; both must give the same start.
    QTest::newRow("base64 guide title")
        << Answers{{"get_short_epg",
                    R"({"epg_listings":[{"title":"TW9ybmluZyBTaG93","start_timestamp":1714550400}]})"}}
        << "/live/11/epg"
        << "xtream Morning Show @ 2024-05-01T08:00:00Z" << none;
}

void TestXtreamImport::quirks()
{
    QFETCH(Answers, answers);
    QFETCH(QString, request);
    QFETCH(QString, notePart);
    XtreamStandIn standIn(answers);
    LoopbackServer server;
    standIn.registerOn(server.routes());
    server.start();
    const std::int64_t id = addPlaylist(*m_client, m_token, server.url(""));
    QVERIFY(id > 0);
    const std::string path =
        "/api/v1/web-player/playlist/" + std::to_string(id) + request.toStdString();
    const ServiceClient::Reply reply = m_client->get(path, m_token);
    // QTEST compares with the column "expected" of the current row, which is why that column isn't
    // fetched above.
    QTEST(summary(path, reply), "expected");
    // A reply without notes, such as a 404, gives an empty string here.
    const QString notes = reply.m_json.value(QLatin1String("notes"))
                              .toVariant()
                              .toStringList()
                              .join(QLatin1String("; "));
    QVERIFY2(notePart.isEmpty() ? notes.isEmpty() : notes.contains(notePart), qPrintable(notes));
}

void TestXtreamImport::pastedLinkGivesServerUserAndPassword()
{
    // A new device keeps this playlist apart from the one initTestCase added for the same server
    // and user.
    const QString token = m_client->signIn(QStringLiteral("MAC-XTRM-0002"));
    // The password is percent-encoded inside the link, and the separate user and password fields
    // stay empty, so the service has to take both out of the query and decode them.
    const std::string link =
        m_xtream.url("/get.php?username=viewer&password=p%40ss%20word&type=m3u_plus&output=ts");
    const ServiceClient::Reply added =
        m_client->postJson("/api/v1/playlists", xtreamBody(link, "", ""), token);
    QCOMPARE(added.m_status, 200);
    const QJsonObject playlist = added.m_json.value(QLatin1String("playlist")).toObject();
    // Only the server's base address may remain, without get.php and its query.
    QCOMPARE(playlist.value(QLatin1String("server_url")).toString(),
             QString::fromStdString(m_xtream.url("")));
    QCOMPARE(playlist.value(QLatin1String("username")).toString(), QStringLiteral("viewer"));
    const std::string channels = "/api/v1/web-player/playlist/" +
                                 std::to_string(playlist.value(QLatin1String("id")).toInteger()) +
                                 "/channels";
    QCOMPARE(
        m_client->get(channels, token).m_json.value(QLatin1String("channels")).toArray().size(), 4);
}

void TestXtreamImport::sameServerAndUserIsOnePlaylist()
{
    const QString token = m_client->signIn(QStringLiteral("MAC-XTRM-0003"));
    const std::int64_t first = addPlaylist(*m_client, token, m_xtream.url("/"));
    QVERIFY(first > 0);
    // The address differs from the first only in the trailing slash. Adding it again must return
    // the existing id, and the list below must still have one entry.
    QCOMPARE(addPlaylist(*m_client, token, m_xtream.url("")), first);
    QCOMPARE(m_client->get("/api/v1/playlists", token)
                 .m_json.value(QLatin1String("playlists"))
                 .toArray()
                 .size(),
             1);
}

void TestXtreamImport::catalogueIsKeptForAFewMinutes()
{
    XtreamStandIn standIn;
    LoopbackServer server;
    standIn.registerOn(server.routes());
    server.start();
    QTemporaryDir dir;
    ServiceProcess service;
    // No cache option is passed, unlike in initTestCase, so the service uses its default cache
    // time.
    QVERIFY2(service.start(dir.filePath(QStringLiteral("data"))),
             qPrintable(service.standardError()));
    ServiceClient client(service.port());
    const QString token = client.signIn(QStringLiteral("MAC-XTRM-0004"));
    const std::int64_t id = addPlaylist(client, token, server.url(""));
    QVERIFY(id > 0);
    const std::string channels = "/api/v1/web-player/playlist/" + std::to_string(id) + "/channels";
    for (int load = 0; load < 3; ++load)
        QCOMPARE(
            client.get(channels, token).m_json.value(QLatin1String("channels")).toArray().size(),
            4);
    // One call per action covers adding the playlist and all three loads together, so the later
    // loads must come from the kept catalogue. The login, which has no action, is not counted
    // here.
    for (const char *action : {"get_live_categories", "get_live_streams", "get_vod_categories",
                               "get_vod_streams", "get_series_categories", "get_series"})
        QCOMPARE(standIn.calls(action), 1);
}

QTEST_GUILESS_MAIN(TestXtreamImport)
#include "test_xtream_import.moc"
