#include "loopback_server.h"
#include "service_client.h"
#include "service_process.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const char *goodPlaylist =
    "#EXTM3U\n"
    "#EXTINF:-1 tvg-id=\"one\" tvg-logo=\"http://logos/one.png\" group-title=\"News\",News One\n"
    "http://streams/channel/501.m3u8\n"
    "#EXTINF:-1 group-title=\"Films\" tvg-logo=\"http://logos/film.png\",A Film\n"
    "http://streams/movie/u/p/77.mp4\n"
    "#EXTINF:-1 group-title=\"Shows\",Show S01E02\n"
    "http://streams/series/u/p/88.mkv\n";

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
    void initTestCase();
    void addedPlaylistShowsItsEntries();
    void failedImportsExplainWhy_data();
    void failedImportsExplainWhy();
    void playlistsSurviveRestartAndCanBeDeleted();

private:
    std::int64_t addGoodPlaylist();

    QTemporaryDir m_dir;
    LoopbackServer m_source;
    int m_closedPort = 0;
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    QString m_token;
};

void TestM3uImport::initTestCase()
{
    m_source.routes().Get("/good.m3u", [](const httplib::Request &, httplib::Response &response) {
        response.set_content(goodPlaylist, "audio/x-mpegurl");
    });
    m_source.routes().Get("/page.html", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("<html>login required</html>", "text/html");
    });
    m_source.routes().Get("/empty.m3u", [](const httplib::Request &, httplib::Response &response) {
        response.set_content("#EXTM3U\n", "audio/x-mpegurl");
    });
    m_source.start();
    m_closedPort = LoopbackServer::closedPort();

    QVERIFY(m_dir.isValid());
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
    QCOMPARE(playlists.last().toObject().value(QLatin1String("id")).toInteger(), id);
    QCOMPARE(playlists.last().toObject().value(QLatin1String("type")).toString(),
             QStringLiteral("m3u_url"));
    QCOMPARE(playlists.last().toObject().value(QLatin1String("is_active")).toInt(), 1);

    const std::string base = "/api/v1/web-player/playlist/" + std::to_string(id);
    const QJsonArray channels = m_client->get(base + "/channels", m_token)
                                    .m_json.value(QLatin1String("channels"))
                                    .toArray();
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
    QVERIFY(QDateTime::fromString(now.value(QLatin1String("start")).toString(),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                .isValid());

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
    QTest::newRow("unsupported scheme")
        << QStringLiteral("ftp://127.0.0.1/list.m3u") << QStringLiteral("http");
    QTest::newRow("not an address")
        << QStringLiteral("just words") << QStringLiteral("Invalid link");
}

void TestM3uImport::failedImportsExplainWhy()
{
    QFETCH(QString, link);
    QFETCH(QString, messagePart);
    const qsizetype before = m_client->get("/api/v1/playlists", m_token)
                                 .m_json.value(QLatin1String("playlists"))
                                 .toArray()
                                 .size();
    const ServiceClient::Reply reply =
        m_client->postJson("/api/v1/playlists", m3uBody(link.toStdString()), m_token);
    QVERIFY(reply.m_status >= 400);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY2(reply.m_json.value(QLatin1String("message")).toString().contains(messagePart),
             qPrintable(reply.m_json.value(QLatin1String("message")).toString()));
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
    m_client = std::make_unique<ServiceClient>(m_service.port());

    const std::string channels = "/api/v1/web-player/playlist/" + std::to_string(id) + "/channels";
    QCOMPARE(
        m_client->get(channels, m_token).m_json.value(QLatin1String("channels")).toArray().size(),
        3);
    const std::string remove = "/api/v1/playlists/" + std::to_string(id) + "/delete";
    const ServiceClient::Reply deleted = m_client->post(remove, {}, m_token);
    QCOMPARE(deleted.m_status, 200);
    QCOMPARE(deleted.m_json.value(QLatin1String("success")), QJsonValue(true));
    QCOMPARE(m_client->get(channels, m_token).m_status, 404);
    QCOMPARE(m_client->post(remove, {}, m_token).m_status, 404);

    const QString otherToken = m_client->signIn(QStringLiteral("MAC-M3U0-0002"));
    const std::int64_t mine = addGoodPlaylist();
    const std::string foreign = "/api/v1/web-player/playlist/" + std::to_string(mine) + "/channels";
    QCOMPARE(m_client->get(foreign, otherToken).m_status, 404);
    QCOMPARE(m_client->post("/api/v1/playlists/" + std::to_string(mine) + "/delete", {}, otherToken)
                 .m_status,
             404);
}

QTEST_GUILESS_MAIN(TestM3uImport)
#include "test_m3u_import.moc"
