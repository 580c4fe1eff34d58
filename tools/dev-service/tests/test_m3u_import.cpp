/*
 * Runs a real service process and adds playlists to it over HTTP, while a loopback server inside
 * the test plays the provider. The setup slot registers the provider's routes, starts both sides
 * and signs in. Later slots share that client and token and leave playlists behind, so they
 * compare counts with one taken at their own start. Two routes hold back their answer behind a
 * mutex, a flag and a condition variable, which lets a test act while an import is under way. The
 * kill test uses its own service and folder and reads the database file directly.
 */
#include "loopback_server.h"
#include "provider_playlist.h"
#include "service_client.h"
#include "service_process.h"
#include "sqlite_statement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// The three addresses are expected to come back as live, movie and series, in this order. The 501
// in the first one is the stream number the guide test asks for, and the film's logo is what its
// info page must show as cover.
const char *goodPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"one\" tvg-logo=\"http://logos/one.png\" group-title=\"News\",News One\n"
    "http://streams/channel/501.m3u8\n"
    "#EXTINF:-1 group-title=\"Films\" tvg-logo=\"http://logos/film.png\",A Film\n"
    "http://streams/movie/u/p/77.mp4\n"
    "#EXTINF:-1 group-title=\"Shows\",Show S01E02\n"
    "http://streams/series/u/p/88.mkv\n";

// No #EXTM3U, a relative address, junk, a spare address and per-channel headers.
const char *untidyPlaylist = "Channel list for March\n"
                             "#EXTINF:-1 tvg-id=\"a\" group-title=\"Local\",Local One\n"
                             "#EXTVLCOPT:http-user-agent=Box/1.0\n"
                             "streams/1.ts\n"
                             "http://spare/1.ts\n"
                             "#EXTINF:-1,Remote Two\n"
                             "(offline)\n"
                             "http://streams/2.ts|Referer=http://portal/\n";

// Three channels whose addresses end in the same word, and one with a number of its own.
const char *sameEndings = "#EXTM3U\n"
                          "#EXTINF:-1,Alpha\nhttp://a.example/alpha/index.m3u8\n"
                          "#EXTINF:-1,Beta\nhttp://b.example/beta/index.m3u8\n"
                          "#EXTINF:-1,Gamma\nhttp://c.example/hls/playlist.m3u8\n"
                          "#EXTINF:-1,Delta\nhttp://d.example/live/u/p/7001.ts\n";

// More entries than one stored batch, so part of the list is written before the rest arrives.
constexpr int stalledEntries = 5000;

// The count a query gives on a service's database file, read while the service may be running.
qint64 countIn(const QString &databasePath, const char *sql)
{
    // The count stays -1 when the file can't be opened or the query gives no row. A poll for "more
    // than 0" then simply goes on waiting, and a comparison with 0 fails instead of passing by
    // accident.
    sqlite3 *database = nullptr;
    qint64 count = -1;
    if (sqlite3_open_v2(databasePath.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE,
                        nullptr) == SQLITE_OK) {
        // The service may hold a write lock at this moment, so SQLite retries for up to 5000 ms
        // before it reports the database as busy.
        sqlite3_busy_timeout(database, 5000);
        // The statement lives in this inner block so that it is gone before the connection is
        // closed: SQLite refuses to close a connection that still has unfinalized statements.
        SqliteStatement statement(database, sql);
        if (statement.step())
            count = statement.integer(0);
    }
    // This runs after a failed open as well, because SQLite usually hands out a handle even then
    // and it has to be released. Closing a null handle does nothing.
    sqlite3_close(database);
    return count;
}

// Builds the body of an add request. The name is the same for each link, so tests tell playlists
// apart by id and not by name.
QJsonObject m3uBody(const std::string &link)
{
    return {{QStringLiteral("name"), QStringLiteral("Linked")},
            {QStringLiteral("type"), QStringLiteral("m3u_url")},
            {QStringLiteral("m3u_url"), QString::fromStdString(link)}};
}

} // namespace

// Playlists added by an M3U link, served by a stand-in inside the test.
class TestM3uImport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot once, before the others, and then the tests in the order they are
    // declared. A slot ending in _data fills the table for the test it is named after.
    void initTestCase();
    void addedPlaylistShowsItsEntries();
    void failedImportsExplainWhy_data();
    void failedImportsExplainWhy();
    void playlistsSurviveRestartAndCanBeDeleted();
    void untidyListIsReadWithANote();
    void guideNeverNamesAnotherChannel_data();
    void guideNeverNamesAnotherChannel();
    void sameLinkAddedAgainIsOnePlaylist();
    void textThatIsNotUtf8ThroughoutIsReadAsLatin1();
    void movedListIsFollowed();
    void interruptedImportLeavesNothingBehind();

private:
    // Gives 0 when the service refuses the playlist, so callers check for an id above 0 before
    // they use it.
    std::int64_t addGoodPlaylist();
    std::int64_t addPlaylist(const std::string &path, QString *message = nullptr);
    int addRequestsLogged();

    QTemporaryDir m_dir;
    LoopbackServer m_source;
    int m_closedPort = 0;
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    // Token of the first device. It is kept across the restart test, which relies on the service
    // still accepting it.
    QString m_token;
    std::mutex m_slowMutex;
    std::condition_variable m_slowReleased;
    // Guarded by m_slowMutex. Once set it is not cleared again, so later requests for the slow
    // list are answered without waiting.
    bool m_slowOpen = false;
    // Stays 0 until the first guide row adds its playlist; the following rows reuse the id.
    std::int64_t m_endingsId = 0;
    // Counted on the server's threads and read on the test's thread, hence atomic.
    std::atomic<int> m_slowFetches = 0;
    std::mutex m_stallMutex;
    std::condition_variable m_stallReleased;
    // Guarded by m_stallMutex and set by the scope guard of the interrupted import test, whichever
    // way that test ends.
    bool m_stallOpen = false;
};

void TestM3uImport::initTestCase()
{
    m_source.routes().Get("/good.m3u", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(goodPlaylist, "audio/x-mpegurl");
    });
    // UTF-8 until its last line, whose byte is Latin-1: the import reads the list again.
    m_source.routes().Get("/mixed.m3u", [](const httplib::Request &, httplib::Response &response) {
        // C3 A9 is a valid UTF-8 pair, while FC followed by "n" is not valid UTF-8. The bad byte
        // comes after the only entry is complete, so a reader that works as it goes has already
        // produced that entry when it finds out.
        response.set_content("#EXTM3U\n#EXTINF:-1,Caf\xC3\xA9\nhttp://h/1.ts\n#EXTGRP:M\xFCnchen\n",
                             "audio/x-mpegurl");
    });
    // Sends the first part of a long list, then nothing until the test lets it end.
    m_source.routes().Get(
        "/stalling.m3u", [this](const httplib::Request &, httplib::Response &response) {
            // The library calls the provider again and again until the sink is done. The offset is
            // the number of bytes sent so far, so 0 marks the first call and any later call goes
            // on to the wait below.
            response.set_chunked_content_provider(
                "audio/x-mpegurl", [this](std::size_t offset, httplib::DataSink &sink) {
                    if (offset == 0) {
                        const QByteArray head = ProviderPlaylist::generate(stalledEntries);
                        // The result of the write is passed on, so a connection that is already
                        // gone ends the transfer here and the wait is not reached.
                        return sink.write(head.constData(), std::size_t(head.size()));
                    }
                    std::unique_lock lock(m_stallMutex);
                    // The condition is checked before sleeping and after each wake-up. A flag set
                    // before this call is therefore noticed too, and a spurious wake-up does not
                    // end the list early.
                    m_stallReleased.wait(lock, [this] { return m_stallOpen; });
                    sink.done();
                    return true;
                });
        });
    m_source.routes().Get("/moved.m3u", [](const httplib::Request &, httplib::Response &response) {
        response.set_redirect("/good.m3u");
    });
    m_source.routes().Get("/page.html", [](const httplib::Request &, httplib::Response &response) {
        // Sent with status 200, so the import can only refuse it by looking at the text.
        response.set_content("<html>login required</html>", "text/html");
    });
    m_source.routes().Get("/empty.m3u", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });
    m_source.routes().Get("/untidy.m3u", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(untidyPlaylist, "audio/x-mpegurl");
    });
    m_source.routes().Get("/endings.m3u",
                          [](const httplib::Request &, httplib::Response &response) {
                              response.set_content(sameEndings, "audio/x-mpegurl");
                          });
    // Answers only once the test lets it, like a provider that takes its time.
    m_source.routes().Get("/slow.m3u",
                          [this](const httplib::Request &, httplib::Response &response) {
                              // Counted before the wait, so the test can see that the download has
                              // begun while its answer is still held back.
                              ++m_slowFetches;
                              std::unique_lock lock(m_slowMutex);
                              m_slowReleased.wait(lock, [this] { return m_slowOpen; });
                              response.set_content(goodPlaylist, "audio/x-mpegurl");
                          });
    // The routes are in place before the server starts, so no request can meet a half-filled
    // table.
    m_source.start();
    m_closedPort = LoopbackServer::closedPort();

    QVERIFY(m_dir.isValid());
    // The restart test starts the service on this same folder again, so the path must stay the
    // same in both places.
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data"))),
             qPrintable(m_service.standardError()));
    m_client = std::make_unique<ServiceClient>(m_service.port());
    m_token = m_client->signIn(QStringLiteral("MAC-M3U0-0001"));
    QVERIFY(!m_token.isEmpty());
}

std::int64_t TestM3uImport::addGoodPlaylist()
{
    const ServiceClient::Reply added =
        m_client->postJson("/api/v1/playlists", m3uBody(m_source.url("/good.m3u")), m_token);
    // Both the HTTP status and the success flag must agree before the id is read.
    if (added.m_status != 200 || !added.m_json.value(QLatin1String("success")).toBool())
        return 0;
    return added.m_json.value(QLatin1String("playlist"))
        .toObject()
        .value(QLatin1String("id"))
        .toInteger();
}

void TestM3uImport::addedPlaylistShowsItsEntries()
{
    const std::int64_t id = addGoodPlaylist();
    QVERIFY(id > 0);
    const QJsonArray playlists = m_client->get("/api/v1/playlists", m_token)
                                     .m_json.value(QLatin1String("playlists"))
                                     .toArray();
    // The playlist just added is expected at the end of the list.
    QCOMPARE(playlists.last().toObject().value(QLatin1String("id")).toInteger(), id);
    QCOMPARE(playlists.last().toObject().value(QLatin1String("type")).toString(),
             QStringLiteral("m3u_url"));
    // toInt() gives 0 for a JSON true, so this holds only if the service sends the number 1.
    QCOMPARE(playlists.last().toObject().value(QLatin1String("is_active")).toInt(), 1);

    const std::string base = "/api/v1/web-player/playlist/" + std::to_string(id);
    const QJsonArray channels = m_client->get(base + "/channels", m_token)
                                    .m_json.value(QLatin1String("channels"))
                                    .toArray();
    // Channels come in the order of the document, which is why the checks below can go by
    // position.
    QCOMPARE(channels.size(), 3);
    const QJsonObject live = channels.at(0).toObject();
    QCOMPARE(live.value(QLatin1String("name")).toString(), QStringLiteral("News One"));
    QCOMPARE(live.value(QLatin1String("logo")).toString(), QStringLiteral("http://logos/one.png"));
    QCOMPARE(live.value(QLatin1String("category")).toString(), QStringLiteral("News"));
    QCOMPARE(live.value(QLatin1String("contentType")).toString(), QStringLiteral("live"));
    QCOMPARE(channels.at(1).toObject().value(QLatin1String("contentType")).toString(),
             QStringLiteral("movie"));
    QCOMPARE(channels.at(2).toObject().value(QLatin1String("contentType")).toString(),
             QStringLiteral("series"));

    const ServiceClient::Reply guide = m_client->get(base + "/live/501/epg", m_token);
    QCOMPARE(guide.m_json.value(QLatin1String("source")).toString(), QStringLiteral("m3u_mock"));
    const QJsonObject now =
        guide.m_json.value(QLatin1String("programs")).toArray().first().toObject();
    QCOMPARE(now.value(QLatin1String("title")).toString(), QStringLiteral("News One"));
    // The format has a blank between date and time and no zone. An ISO date with a "T" would not
    // parse and would fail here.
    QVERIFY(QDateTime::fromString(now.value(QLatin1String("start")).toString(),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .isValid());

    // Going through a variant accepts an id sent as a number or as text; toString() on a JSON
    // number would give an empty string.
    const QString movieId =
        channels.at(1).toObject().value(QLatin1String("id")).toVariant().toString();
    const ServiceClient::Reply movie =
        m_client->get(base + "/movie/" + movieId.toStdString() + "/info", m_token);
    QCOMPARE(movie.m_status, 200);
    QCOMPARE(movie.m_json.value(QLatin1String("info"))
                 .toObject()
                 .value(QLatin1String("cover"))
                 .toString(),
             QStringLiteral("http://logos/film.png"));
}

void TestM3uImport::failedImportsExplainWhy_data()
{
    // The rows use the server's address and the closed port, so they can only be built after
    // initTestCase has set both.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("not a playlist")
        << QString::fromStdString(m_source.url("/page.html")) << QStringLiteral("#EXTM3U");
    QTest::newRow("no entries") << QString::fromStdString(m_source.url("/empty.m3u"))
                                << QStringLiteral("no entries");
    QTest::newRow("missing document")
        << QString::fromStdString(m_source.url("/gone.m3u")) << QStringLiteral("404");
    QTest::newRow("unreachable") << QStringLiteral("http://127.0.0.1:%1/list.m3u").arg(m_closedPort)
                                 << QStringLiteral("Could not download");
    // The link itself does not contain "http", so a message that only repeats the link would not
    // pass.
    QTest::newRow("unsupported scheme")
        << QStringLiteral("ftp://127.0.0.1/list.m3u") << QStringLiteral("http");
    QTest::newRow("not an address")
        << QStringLiteral("just words") << QStringLiteral("Invalid link");
}

void TestM3uImport::failedImportsExplainWhy()
{
    QFETCH(QString, link);
    QFETCH(QString, messagePart);
    // Earlier tests leave playlists behind, so the list is compared with its size now and not with
    // zero.
    const qsizetype before = m_client->get("/api/v1/playlists", m_token)
                                 .m_json.value(QLatin1String("playlists"))
                                 .toArray()
                                 .size();
    const ServiceClient::Reply reply =
        m_client->postJson("/api/v1/playlists", m3uBody(link.toStdString()), m_token);
    QVERIFY(reply.m_status >= 400);
    // A reply without the field would give an undefined value, which is not equal to false, so the
    // flag has to be present.
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY2(reply.m_json.value(QLatin1String("message")).toString().contains(messagePart),
             qPrintable(reply.m_json.value(QLatin1String("message")).toString()));
    // A failed import must not leave an empty playlist in the list.
    QCOMPARE(m_client->get("/api/v1/playlists", m_token)
                 .m_json.value(QLatin1String("playlists"))
                 .toArray()
                 .size(),
             before);
}

void TestM3uImport::playlistsSurviveRestartAndCanBeDeleted()
{
    const std::int64_t id = addGoodPlaylist();
    QVERIFY(id > 0);
    m_service.stop();
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data"))),
             qPrintable(m_service.standardError()));
    // The restarted service may listen on another port, so the old client can't be kept. The token
    // stays as it is: the sign-in has to survive the restart along with the playlist.
    m_client = std::make_unique<ServiceClient>(m_service.port());

    const std::string channels = "/api/v1/web-player/playlist/" + std::to_string(id) + "/channels";
    QCOMPARE(
        m_client->get(channels, m_token).m_json.value(QLatin1String("channels")).toArray().size(),
        3);
    const std::string remove = "/api/v1/playlists/" + std::to_string(id) + "/delete";
    const ServiceClient::Reply deleted = m_client->post(remove, {}, m_token);
    QCOMPARE(deleted.m_status, 200);
    QCOMPARE(deleted.m_json.value(QLatin1String("success")), QJsonValue(true));
    // Once deleted, the playlist is unknown to both requests: its channels are gone, and deleting
    // it a second time gives 404 and not another success.
    QCOMPARE(m_client->get(channels, m_token).m_status, 404);
    QCOMPARE(m_client->post(remove, {}, m_token).m_status, 404);

    // A second device signs in, while addGoodPlaylist still uses the first device's token. The
    // playlist thus belongs to the first, and the second gets the same 404 as for an id that does
    // not exist.
    const QString otherToken = m_client->signIn(QStringLiteral("MAC-M3U0-0002"));
    const std::int64_t mine = addGoodPlaylist();
    const std::string foreign = "/api/v1/web-player/playlist/" + std::to_string(mine) + "/channels";
    QCOMPARE(m_client->get(foreign, otherToken).m_status, 404);
    QCOMPARE(m_client->post("/api/v1/playlists/" + std::to_string(mine) + "/delete", {}, otherToken)
                 .m_status,
             404);
}

std::int64_t TestM3uImport::addPlaylist(const std::string &path, QString *message)
{
    const ServiceClient::Reply added =
        m_client->postJson("/api/v1/playlists", m3uBody(m_source.url(path)), m_token);
    if (message)
        *message = added.m_json.value(QLatin1String("message")).toString();
    // A refused add has no playlist object, and the chain of lookups then ends in 0.
    return added.m_json.value(QLatin1String("playlist"))
        .toObject()
        .value(QLatin1String("id"))
        .toInteger();
}

// Counts the add requests in the service's own log. The log also holds adds from earlier tests, so
// a caller takes the number before and looks at the difference.
int TestM3uImport::addRequestsLogged()
{
    int count = 0;
    const QByteArray log = QByteArray::fromStdString(m_client->get("/dev/requests").m_body);
    for (const QByteArray &line : log.split('\n')) {
        // Each line is parsed by itself. An empty or unreadable line becomes an empty object,
        // which has no method or path and is not counted.
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        // Listing playlists uses the same path with GET, so the method has to match too. Deletes
        // are POSTs but have a longer path.
        if (request.value(QLatin1String("method")).toString() == QLatin1String("POST") &&
            request.value(QLatin1String("path")).toString() == QLatin1String("/api/v1/playlists"))
            ++count;
    }
    return count;
}

void TestM3uImport::untidyListIsReadWithANote()
{
    QString message;
    const std::int64_t id = addPlaylist("/untidy.m3u", &message);
    QVERIFY2(id > 0, qPrintable(message));
    QVERIFY2(message.contains(QLatin1String("no #EXTM3U")), qPrintable(message));
    const QJsonArray channels =
        m_client->get("/api/v1/web-player/playlist/" + std::to_string(id) + "/channels", m_token)
            .m_json.value(QLatin1String("channels"))
            .toArray();
    // Two entries remain from eight lines: the heading, the spare address and "(offline)" become
    // no channels of their own.
    QCOMPARE(channels.size(), 2);
    const QJsonObject local = channels.at(0).toObject();
    QCOMPARE(local.value(QLatin1String("name")).toString(), QStringLiteral("Local One"));
    QCOMPARE(local.value(QLatin1String("url")).toString(),
             QString::fromStdString(m_source.url("/streams/1.ts")));
    QCOMPARE(local.value(QLatin1String("userAgent")).toString(), QStringLiteral("Box/1.0"));
    // Each channel keeps only its own headers: the agent belongs to the first, the referrer to the
    // second. The second one's "|Referer=" part is also cut from its address.
    QVERIFY(!local.contains(QLatin1String("referrer")));
    const QJsonObject remote = channels.at(1).toObject();
    QCOMPARE(remote.value(QLatin1String("url")).toString(), QStringLiteral("http://streams/2.ts"));
    QCOMPARE(remote.value(QLatin1String("referrer")).toString(), QStringLiteral("http://portal/"));
    QVERIFY(!remote.contains(QLatin1String("userAgent")));
}

void TestM3uImport::guideNeverNamesAnotherChannel_data()
{
    QTest::addColumn<QString>("streamId");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    // Alpha and Beta both end in "index", so the word points to no single channel and the answer
    // must be 404. Showing either one's guide could put a wrong name on screen. "playlist" occurs
    // once and is therefore enough to find Gamma.
    QTest::newRow("two addresses end in index") << "index" << 404 << QString();
    QTest::newRow("one address ends in playlist") << "playlist" << 200 << "Gamma";
    QTest::newRow("a stream number") << "7001" << 200 << "Delta";
    QTest::newRow("no such stream") << "master" << 404 << QString();
}

void TestM3uImport::guideNeverNamesAnotherChannel()
{
    QFETCH(QString, streamId);
    QFETCH(int, status);
    // Added by whichever row runs first, so a single row can also be run alone.
    if (m_endingsId == 0)
        m_endingsId = addPlaylist("/endings.m3u");
    const std::int64_t id = m_endingsId;
    QVERIFY(id > 0);
    const ServiceClient::Reply guide =
        m_client->get("/api/v1/web-player/playlist/" + std::to_string(id) + "/live/" +
                          streamId.toStdString() + "/epg",
                      m_token);
    QCOMPARE(guide.m_status, status);
    // The rows with 404 have no programme to look at.
    if (status != 200)
        return;
    QCOMPARE(guide.m_json.value(QLatin1String("source")).toString(), QStringLiteral("m3u_mock"));
    QTEST(guide.m_json.value(QLatin1String("programs"))
              .toArray()
              .first()
              .toObject()
              .value(QLatin1String("title"))
              .toString(),
          "title");
}

void TestM3uImport::sameLinkAddedAgainIsOnePlaylist()
{
    const qsizetype before = m_client->get("/api/v1/playlists", m_token)
                                 .m_json.value(QLatin1String("playlists"))
                                 .toArray()
                                 .size();
    const int addsBefore = addRequestsLogged();
    // Two clients add the same link while its provider is still answering the first.
    std::int64_t first = 0;
    // Each id is written by one thread only and read after that thread has been joined, so neither
    // needs a lock.
    std::int64_t second = 0;
    std::thread firstAdd([&] {
        // Each thread has a client of its own, because the test goes on using m_client to poll the
        // log meanwhile.
        ServiceClient client(m_service.port());
        first = client.postJson("/api/v1/playlists", m3uBody(m_source.url("/slow.m3u")), m_token)
                    .m_json.value(QLatin1String("playlist"))
                    .toObject()
                    .value(QLatin1String("id"))
                    .toInteger();
    });
    // The second add may start only when the first is already downloading; otherwise the two would
    // not be sure to overlap.
    QTRY_COMPARE(m_slowFetches.load(), 1);
    std::thread secondAdd([&] {
        ServiceClient client(m_service.port());
        second = client.postJson("/api/v1/playlists", m3uBody(m_source.url("/slow.m3u")), m_token)
                     .m_json.value(QLatin1String("playlist"))
                     .toObject()
                     .value(QLatin1String("id"))
                     .toInteger();
    });
    // The service logs a request as it arrives: once both adds are in, the provider answers.
    QTRY_COMPARE(addRequestsLogged(), addsBefore + 2);
    {
        // The flag is changed under the mutex so that a handler between its check and its sleep
        // can't miss the change. The lock is released before the wake-up call.
        const std::lock_guard lock(m_slowMutex);
        m_slowOpen = true;
    }
    m_slowReleased.notify_all();
    firstAdd.join();
    secondAdd.join();
    // Checked first, since two failed adds would both give 0 and look like the same playlist.
    QVERIFY(first > 0);
    QCOMPARE(second, first);
    // A client that gave up waiting and tries again gets the same playlist too.
    QCOMPARE(addPlaylist("/slow.m3u"), first);
    // Three adds, one download. A second fetch would not have been held up, as the gate is open by
    // now, so it would show in this count.
    QCOMPARE(m_slowFetches.load(), 1);
    QCOMPARE(m_client->get("/api/v1/playlists", m_token)
                 .m_json.value(QLatin1String("playlists"))
                 .toArray()
                 .size(),
             before + 1);
}

void TestM3uImport::textThatIsNotUtf8ThroughoutIsReadAsLatin1()
{
    const std::int64_t id = addPlaylist("/mixed.m3u");
    QVERIFY(id > 0);
    const QJsonArray channels =
        m_client->get("/api/v1/web-player/playlist/" + std::to_string(id) + "/channels", m_token)
            .m_json.value(QLatin1String("channels"))
            .toArray();
    // One channel and not two: the entry from the abandoned UTF-8 reading must not stay beside the
    // one from the second reading.
    QCOMPARE(channels.size(), 1);
    // Read as Latin-1, each byte is one character, so the name has five characters and not the
    // four of the UTF-8 reading.
    QCOMPARE(channels.first().toObject().value(QLatin1String("name")).toString(),
             QString::fromLatin1("Caf\xC3\xA9"));
}

void TestM3uImport::movedListIsFollowed()
{
    QString message;
    QVERIFY(addPlaylist("/moved.m3u", &message) > 0);
    // The count is that of /good.m3u, which shows that the list behind the redirect was read.
    QVERIFY2(message.contains(QLatin1String("3 entries")), qPrintable(message));
}

void TestM3uImport::interruptedImportLeavesNothingBehind()
{
    // A folder and service of its own, because this test kills the process and then expects whole
    // tables to be empty.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dataDir = dir.filePath(QStringLiteral("data"));
    const QString databasePath = dataDir + QStringLiteral("/service.sqlite3");
    ServiceProcess service;
    QVERIFY2(service.start(dataDir), qPrintable(service.standardError()));
    ServiceClient client(service.port());
    const QString token = client.signIn(QStringLiteral("MAC-M3U0-0003"));
    // Declared after the service, client and token it works with, so on an early return the thread
    // is joined before they are destroyed.
    std::jthread adding([&service, &token, this] {
        ServiceClient(service.port())
            .postJson("/api/v1/playlists", m3uBody(m_source.url("/stalling.m3u")), token);
    });
    // However the test ends, the stalled list is let go (before `adding` is joined), so the
    // import and the stand-in server can finish.
    const auto releaseStall = qScopeGuard([this] {
        {
            const std::lock_guard lock(m_stallMutex);
            m_stallOpen = true;
        }
        m_stallReleased.notify_all();
    });

    // The first batch is stored, yet no one sees a half-imported playlist.
    QTRY_VERIFY_WITH_TIMEOUT(countIn(databasePath, "SELECT COUNT(*) FROM entries") > 0, 30'000);
    // SQLite shows other connections only committed rows, so the entries counted above are really
    // stored. The playlist must stay hidden from its owner all the same.
    QVERIFY(client.get("/api/v1/playlists", token)
                .m_json.value(QLatin1String("playlists"))
                .toArray()
                .isEmpty());

    // The kill cuts the connection of the waiting add, which lets its thread end. It is joined
    // before the restart, as it reads the service object too.
    service.kill();
    adding.join();
    QVERIFY2(service.start(dataDir), qPrintable(service.standardError()));
    // Read straight after the start without polling, so the leftovers must be cleared by the time
    // the service reports itself ready.
    QCOMPARE(countIn(databasePath, "SELECT COUNT(*) FROM entries"), 0);
    QCOMPARE(countIn(databasePath, "SELECT COUNT(*) FROM playlists"), 0);
}

// Provides a main() without a GUI. The moc output is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestM3uImport)
#include "test_m3u_import.moc"
