#include "loopback_server.h"
#include "service_client.h"
#include "service_process.h"
#include "xtream_stand_in.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString encodedPassword = QStringLiteral("p%40ss%20word");

QJsonObject xtreamBody(const std::string &server, const std::string &user, const std::string &pass)
{
    return {{QStringLiteral("name"), QStringLiteral("Xtream")},
            {QStringLiteral("type"), QStringLiteral("xtream")},
            {QStringLiteral("server_url"), QString::fromStdString(server)},
            {QStringLiteral("username"), QString::fromStdString(user)},
            {QStringLiteral("password"), QString::fromStdString(pass)}};
}

QJsonObject entryNamed(const QJsonArray &entries, const QString &name)
{
    for (const QJsonValue &entry : entries) {
        if (entry.toObject().value(QLatin1String("name")).toString() == name)
            return entry.toObject();
    }
    return {};
}

} // namespace

// Xtream Codes playlists, read from a stand-in server inside the test.
class TestXtreamImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void entriesAreMapped();
    void seriesAndMovieDetails();
    void guideComesFromServerOrIsEstimated();
    void refusedOrUnreachableServers_data();
    void refusedOrUnreachableServers();
    void serverGoneAfterAdding();

private:
    std::string playlistPath(const std::string &rest) const;

    QTemporaryDir m_dir;
    LoopbackServer m_xtream;
    int m_closedPort = 0;
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    QString m_token;
    std::int64_t m_playlistId = 0;
};

void TestXtreamImport::initTestCase()
{
    XtreamStandIn::registerOn(m_xtream.routes());
    m_xtream.start();
    m_closedPort = LoopbackServer::closedPort();

    QVERIFY(m_dir.isValid());
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data"))),
             qPrintable(m_service.standardError()));
    m_client = std::make_unique<ServiceClient>(m_service.port());
    m_token = m_client->signIn(QStringLiteral("MAC-XTRM-0001"));
    const ServiceClient::Reply added = m_client->postJson(
        "/api/v1/playlists",
        xtreamBody(m_xtream.url("/"), XtreamStandIn::username, XtreamStandIn::password), m_token);
    QCOMPARE(added.m_status, 200);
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
    QCOMPARE(playlists.size(), 1);
    QCOMPARE(playlists.first().toObject().value(QLatin1String("type")).toString(),
             QStringLiteral("xtream"));
    QVERIFY(!QJsonDocument(playlists.first().toObject())
                 .toJson()
                 .contains(QByteArray::fromStdString(XtreamStandIn::password)));

    const ServiceClient::Reply reply = m_client->get(playlistPath("/channels"), m_token);
    QCOMPARE(reply.m_status, 200);
    const QJsonArray entries = reply.m_json.value(QLatin1String("channels")).toArray();
    QCOMPARE(entries.size(), 4);
    const QString server = QString::fromStdString(m_xtream.url(""));

    const QJsonObject live = entryNamed(entries, QStringLiteral("News 24"));
    QCOMPARE(live.value(QLatin1String("url")).toString(),
             server + QStringLiteral("/live/viewer/") + encodedPassword + QStringLiteral("/11.ts"));
    QCOMPARE(live.value(QLatin1String("logo")).toString(), QStringLiteral("http://logo/n.png"));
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
    const QJsonObject second = entryNamed(episodes, QStringLiteral("Long Show S02E01"));
    QCOMPARE(second.value(QLatin1String("season")).toVariant().toString(), QStringLiteral("2"));
    QCOMPARE(second.value(QLatin1String("episodeNum")).toVariant().toString(), QStringLiteral("1"));
    QCOMPARE(second.value(QLatin1String("url")).toString(),
             QString::fromStdString(m_xtream.url("")) + QStringLiteral("/series/viewer/") +
                 encodedPassword + QStringLiteral("/302.mkv"));
    const QJsonObject info = series.m_json.value(QLatin1String("info")).toObject();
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
    QVERIFY(reply.m_status >= 400);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY2(reply.m_json.value(QLatin1String("message")).toString().contains(messagePart),
             qPrintable(reply.m_json.value(QLatin1String("message")).toString()));
}

void TestXtreamImport::serverGoneAfterAdding()
{
    m_xtream.stop();
    const ServiceClient::Reply reply = m_client->get(playlistPath("/channels"), m_token);
    QCOMPARE(reply.m_status, 502);
    QCOMPARE(reply.m_json.value(QLatin1String("success")), QJsonValue(false));
    QVERIFY(
        reply.m_json.value(QLatin1String("message")).toString().contains(QLatin1String("Xtream")));
}

QTEST_GUILESS_MAIN(TestXtreamImport)
#include "test_xtream_import.moc"
