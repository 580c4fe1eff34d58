/*
 * Starts the service with --demo and checks, over HTTP, the catalogue a signed-in device receives
 * and the guides, announcements, files and live streams behind it. initTestCase signs in and
 * stores the path of the one playlist; channels() reads its entries, and several tests take an id
 * or URL from them for their next request. Qt Test runs the slots in declaration order, and the
 * restart test comes last because it replaces the process and the client the others share.
 */
#include "demo_catalogue.h"
#include "live_streamer.h"
#include "service_client.h"
#include "service_process.h"

#include <QJsonArray>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <memory>

namespace {

// An MPEG transport stream consists of 188-byte packets; the 20 wanted here make 3760 bytes.
constexpr std::size_t transportPacket = 188;
constexpr std::size_t wantedLiveBytes = 20 * transportPacket;
constexpr int liveReadTimeoutSeconds = 30;
// Together with slotRetryMs this allows up to 100 x 100 ms, or 10 seconds of waiting per viewing,
// besides the time the requests take.
constexpr int slotAttempts = 100;
constexpr int slotRetryMs = 100;

// Reads the start of a live stream, then leaves like a viewer who switches away.
std::string watchBriefly(int port, const std::string &path)
{
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(liveReadTimeoutSeconds);
    std::string received;
    // Returning false makes httplib abort the transfer, which is how the viewer leaves. The result
    // of Get is ignored because an abort counts as an error; callers judge by size instead. The
    // last chunk may carry the total past wantedLiveBytes, and a shorter result means the stream
    // ended or failed early.
    client.Get(path, [&](const char *data, size_t length) {
        received.append(data, length);
        return received.size() < wantedLiveBytes;
    });
    return received;
}

// Entries without a contentType are counted under the empty string, so they don't distort the
// other counts.
QHash<QString, int> countByType(const QJsonArray &entries)
{
    QHash<QString, int> counts;
    for (const QJsonValue &entry : entries)
        ++counts[entry.toObject().value(QLatin1String("contentType")).toString()];
    return counts;
}

// Returns the first match, or an empty object that callers can detect with isEmpty().
QJsonObject entryWithName(const QJsonArray &entries, const QString &name)
{
    for (const QJsonValue &entry : entries) {
        if (entry.toObject().value(QLatin1String("name")).toString() == name)
            return entry.toObject();
    }
    return {};
}

} // namespace

// The demo catalogue: what a new device receives and the media the service serves for it.
class TestDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newDeviceGetsTheCatalogue();
    void serverSideSeriesHasSeasons();
    void guides_data();
    void guides();
    void announcementsPerLanguage_data();
    void announcementsPerLanguage();
    void filesAnswerRangeRequests();
    void liveChannelStreamsTransportPackets();
    void viewerSlotsAreFreedWhenViewersLeave();
    void restartKeepsOneCatalogue();

private:
    QJsonArray channels();

    QTemporaryDir m_dir;
    ServiceProcess m_service;
    std::unique_ptr<ServiceClient> m_client;
    // Stays in use across the service restart, so it must still be accepted by the second process.
    QString m_token;
    std::string m_playlistPath;
};

void TestDemo::initTestCase()
{
    // Skipping in initTestCase skips the whole test class, so a machine without ffmpeg reports a
    // skip and no failures.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        QSKIP("ffmpeg is not installed");
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data")), {QStringLiteral("--demo")}),
             qPrintable(m_service.standardError()));
    m_client = std::make_unique<ServiceClient>(m_service.port());
    m_token = m_client->signIn(QStringLiteral("MAC-DEMO-0001"));
    const QJsonArray playlists = m_client->get("/api/v1/playlists", m_token)
                                     .m_json.value(QLatin1String("playlists"))
                                     .toArray();
    // Nothing has been added by this test, so the single playlist must come from the service
    // itself.
    QCOMPARE(playlists.size(), 1);
    m_playlistPath =
        "/api/v1/web-player/playlist/" +
        std::to_string(playlists.first().toObject().value(QLatin1String("id")).toInteger());
}

// Sends a new request on every call and does not look at the status; a reply without channels
// gives an empty array.
QJsonArray TestDemo::channels()
{
    return m_client->get(m_playlistPath + "/channels", m_token)
        .m_json.value(QLatin1String("channels"))
        .toArray();
}

void TestDemo::newDeviceGetsTheCatalogue()
{
    const QJsonArray entries = channels();
    const QHash<QString, int> counts = countByType(entries);
    QCOMPARE(counts.value(QStringLiteral("live")), DemoCatalogue::liveChannels);
    QCOMPARE(counts.value(QStringLiteral("movie")), DemoCatalogue::movies);
    // Two kinds of entry share the type "series": series whose episodes are asked for separately,
    // and single episodes listed directly.
    QCOMPARE(counts.value(QStringLiteral("series")),
             DemoCatalogue::serverSideSeries + DemoCatalogue::episodeEntries);
    QSet<QString> liveCategories;
    // Logos and media must come from the service itself, at the port this run uses.
    const QString ownAddress = QStringLiteral("http://127.0.0.1:%1/").arg(m_service.port());
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QLatin1String("contentType")).toString() == QLatin1String("live"))
            liveCategories.insert(entry.value(QLatin1String("category")).toString());
        QVERIFY(entry.value(QLatin1String("logo")).toString().startsWith(ownAddress));
        const QString url = entry.value(QLatin1String("url")).toString();
        // An empty URL is allowed because a server-side series has none;
        // serverSideSeriesHasSeasons finds its entry by that.
        QVERIFY(url.isEmpty() || url.startsWith(ownAddress));
    }
    QCOMPARE(liveCategories.size(), 4);
    QVERIFY(!entryWithName(entries, QStringLiteral("Night Shift S01E02")).isEmpty());
}

void TestDemo::serverSideSeriesHasSeasons()
{
    QString seriesId;
    for (const QJsonValue &value : channels()) {
        const QJsonObject entry = value.toObject();
        // An empty URL tells a server-side series from an episode entry. The loop does not stop at
        // a match, so the last such series is used.
        if (entry.value(QLatin1String("contentType")).toString() == QLatin1String("series") &&
            entry.value(QLatin1String("url")).toString().isEmpty())
            seriesId = entry.value(QLatin1String("id")).toVariant().toString();
    }
    QVERIFY(!seriesId.isEmpty());
    const ServiceClient::Reply reply =
        m_client->get(m_playlistPath + "/series/" + seriesId.toStdString() + "/info", m_token);
    QCOMPARE(reply.m_status, 200);
    const QJsonArray episodes = reply.m_json.value(QLatin1String("episodes")).toArray();
    QSet<QString> seasons;
    for (const QJsonValue &episode : episodes) {
        // The set reduces the episodes to distinct seasons: episodes of seasons 1, 1, 2 and 2
        // leave two elements.
        seasons.insert(episode.toObject().value(QLatin1String("season")).toVariant().toString());
        QVERIFY(episode.toObject().contains(QLatin1String("episodeNum")));
    }
    QCOMPARE(seasons.size(), 2);
    QVERIFY(!reply.m_json.value(QLatin1String("info"))
                 .toObject()
                 .value(QLatin1String("plot"))
                 .toString()
                 .isEmpty());
}

void TestDemo::guides_data()
{
    QTest::addColumn<QString>("streamId");
    QTest::addColumn<bool>("estimated");
    QTest::newRow("news channel with a guide") << QStringLiteral("101") << false;
    QTest::newRow("sports channel with a guide") << QStringLiteral("109") << false;
    QTest::newRow("music channel without one") << QStringLiteral("125") << true;
}

void TestDemo::guides()
{
    QFETCH(QString, streamId);
    QFETCH(bool, estimated);
    const ServiceClient::Reply reply =
        m_client->get(m_playlistPath + "/live/" + streamId.toStdString() + "/epg", m_token);
    QCOMPARE(reply.m_status, 200);
    // Compares two booleans, so it fails both ways: when a channel with a guide reports
    // "m3u_mock", and when one without a guide reports another source.
    QCOMPARE(reply.m_json.value(QLatin1String("source")).toString() == QLatin1String("m3u_mock"),
             estimated);
    const QJsonArray programmes = reply.m_json.value(QLatin1String("programs")).toArray();
    QVERIFY(programmes.size() >= 3);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // Taken after the reply arrived, and compared as local time, which is how fromString reads
    // text without a zone.
    const QDateTime now = QDateTime::currentDateTime();
    const QJsonObject current = programmes.first().toObject();
    QVERIFY(QDateTime::fromString(current.value(QLatin1String("start")).toString(), format) <= now);
    // The second of tolerance covers a programme that ends while the reply is under way: with an
    // end of 12:00:00 and now at 12:00:00.4, the limit is 11:59:59.4 and the check still holds.
    QVERIFY(QDateTime::fromString(current.value(QLatin1String("end")).toString(), format) >
            now.addSecs(-1));
    for (const QJsonValue &programme : programmes) {
        QVERIFY(!programme.toObject().value(QLatin1String("title")).toString().isEmpty());
        QVERIFY(!programme.toObject().value(QLatin1String("description")).toString().isEmpty());
    }
}

void TestDemo::announcementsPerLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("titleStart");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Welcome");
    QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Willkommen");
    QTest::newRow("ar") << QStringLiteral("ar") << QStringLiteral("مرحب");
    // No row expects French text: a language without its own announcement must get the English
    // one.
    QTest::newRow("unknown falls back to en") << QStringLiteral("fr") << QStringLiteral("Welcome");
}

void TestDemo::announcementsPerLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, titleStart);
    // No token is passed, so the announcement has to be available before sign-in.
    const ServiceClient::Reply reply =
        m_client->get("/api/v1/announcement/active?lang=" + lang.toStdString());
    const QJsonObject data = reply.m_json.value(QLatin1String("data")).toObject();
    QVERIFY(data.value(QLatin1String("title")).toString().startsWith(titleStart));
    // The id stays 1 in every language, so the rows are translations of one announcement.
    QCOMPARE(data.value(QLatin1String("id")).toInt(), 1);
    QVERIFY(!data.value(QLatin1String("content")).toString().isEmpty());
}

void TestDemo::filesAnswerRangeRequests()
{
    QString movieUrl;
    QString logoUrl;
    for (const QJsonValue &value : channels()) {
        if (value.toObject().value(QLatin1String("contentType")).toString() ==
            QLatin1String("movie")) {
            movieUrl = value.toObject().value(QLatin1String("url")).toString();
            logoUrl = value.toObject().value(QLatin1String("logo")).toString();
            break;
        }
    }
    // The client is already bound to the service's host and port, so it needs just the path of the
    // URL.
    const std::string moviePath = QUrl(movieUrl).path().toStdString();
    const ServiceClient::Reply whole = m_client->get(moviePath);
    QCOMPARE(whole.m_status, 200);
    // Makes sure the range below lies inside the file, and that substr(100, 200) has its full
    // length to return.
    QVERIFY(whole.m_body.size() > 1000);
    // Both ends of an HTTP range are inclusive: 100-299 is 200 bytes, hence substr(100, 200), and
    // 206 is the status for partial content.
    const ServiceClient::Reply part = m_client->get(moviePath, {}, {{"Range", "bytes=100-299"}});
    QCOMPARE(part.m_status, 206);
    QCOMPARE(part.m_body, whole.m_body.substr(100, 200));

    const ServiceClient::Reply logo = m_client->get(QUrl(logoUrl).path().toStdString());
    QCOMPARE(logo.m_status, 200);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison begins
    // at index 1.
    QCOMPARE(logo.m_body.substr(1, 3), std::string("PNG"));
}

void TestDemo::liveChannelStreamsTransportPackets()
{
    const QString url = channels().first().toObject().value(QLatin1String("url")).toString();
    const std::string received = watchBriefly(m_service.port(), QUrl(url).path().toStdString());
    // Must precede the indexing below, which reads the byte at offset 188.
    QVERIFY(received.size() >= wantedLiveBytes);
    // Every transport packet starts with the sync byte 0x47. Finding it at 0 and again at 188
    // shows that the stream begins on a packet boundary.
    QCOMPARE(received[0], '\x47');
    QCOMPARE(received[transportPacket], '\x47');
}

void TestDemo::viewerSlotsAreFreedWhenViewersLeave()
{
    const std::string path =
        QUrl(channels().first().toObject().value(QLatin1String("url")).toString())
            .path()
            .toStdString();
    // More viewings than slots, one after another: each must get its slot back once its viewer has
    // left.
    for (int viewing = 0; viewing <= LiveStreamer::maxViewers; ++viewing) {
        bool watched = false;
        // The service may notice a departed viewer with a delay, so a short result is retried
        // after a pause before the viewing counts as failed.
        for (int attempt = 0; attempt < slotAttempts && !watched; ++attempt) {
            watched = watchBriefly(m_service.port(), path).size() >= wantedLiveBytes;
            if (!watched)
                QThread::msleep(slotRetryMs);
        }
        QVERIFY2(watched, qPrintable(QStringLiteral("viewing %1 found no free slot").arg(viewing)));
    }
}

void TestDemo::restartKeepsOneCatalogue()
{
    // The same data directory is used again, so the second start meets the catalogue stored by the
    // first and must not add another.
    m_service.stop();
    QVERIFY2(m_service.start(m_dir.filePath(QStringLiteral("data")), {QStringLiteral("--demo")}),
             qPrintable(m_service.standardError()));
    // Built anew because the restarted process may listen on another port.
    m_client = std::make_unique<ServiceClient>(m_service.port());
    QCOMPARE(m_client->get("/api/v1/playlists", m_token)
                 .m_json.value(QLatin1String("playlists"))
                 .toArray()
                 .size(),
             1);
    // A device unknown before the restart must also see one playlist, which checks the catalogue
    // for new sign-ins as well as for the stored one.
    const QString laterToken = m_client->signIn(QStringLiteral("MAC-DEMO-0002"));
    QCOMPARE(m_client->get("/api/v1/playlists", laterToken)
                 .m_json.value(QLatin1String("playlists"))
                 .toArray()
                 .size(),
             1);
}

QTEST_GUILESS_MAIN(TestDemo)
#include "test_demo.moc"
