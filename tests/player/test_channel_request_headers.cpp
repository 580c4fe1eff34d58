/*
 * Checks that the request headers written in a playlist reach the stream server when a channel
 * plays. initTestCase() starts two stream servers and the dev service, has the service import a
 * playlist of 10000 entries, and keeps the returned channels in m_channels for the tests that
 * follow. One test checks the imported fields of each entry; the other opens the player page on
 * entry 4321 and reads the headers of the last request that arrived. cleanup() takes the page down
 * after each test and waits for the engine and libmpv's threads to end.
 */
#include "player/mpv_engine.h"
#include "player/recovery_policy.h"
#include "screens/player/player_screen_state.h"
#include "support/libmpv_threads.h"
#include "support/qml_test_window.h"
#include "support/stream_server.h"
#include "support/test_profile.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <memory>

// Lets QTest::addColumn() and QFETCH carry the faults in a QVariant; it has to stand outside any
// namespace.
Q_DECLARE_METATYPE(StreamServer::Faults)

namespace {

constexpr int kPlaybackTimeoutMs = 20000;
constexpr int kImportTimeoutMs = 120000;
constexpr int kEntryCount = 10000;
// 4321 % 3 is 1, so the entry that gets played has its headers behind a | in the address line.
constexpr int kChosenEntry = 4321;
// Both values go into the playlist unescaped, so they must hold no quote, backslash, |, & or line
// break, which would spoil one of the three forms.
const QByteArray kAgent = "TavrinTest/1.0 (X11; Linux x86_64)";
const QByteArray kReferrer = "http://portal.test/watch/";

// One of the three ways playlists give a channel its headers, taken in turn.
QByteArray channelLines(int index, const QByteArray &address)
{
    QByteArray lines = "#EXTINF:-1 tvg-id=\"ch" + QByteArray::number(index) +
                       "\" group-title=\"Group " + QByteArray::number(index % 50) + "\",Channel " +
                       QByteArray::number(index) + "\n";
    switch (index % 3) {
    case 0:
        return lines + "#EXTVLCOPT:http-user-agent=" + kAgent +
               "\n#EXTVLCOPT:http-referrer=" + kReferrer + "\n" + address + "\n";
    case 1:
        return lines + address + "|User-Agent=" + kAgent + "&Referer=" + kReferrer + "\n";
    default:
        return lines + "#EXTHTTP:{\"User-Agent\":\"" + kAgent + "\",\"Referer\":\"" + kReferrer +
               "\"}\n" + address + "\n";
    }
}

} // namespace

// A big playlist whose channels need their own User-Agent and Referer, imported by the real
// dev service and played by the real player page against a stream server that checks them.
class TestChannelRequestHeaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void importedEntriesCarryTheirHeaders();
    void playsWithTheEntrysHeaders_data();
    void playsWithTheEntrysHeaders();

private:
    QJsonObject call(const QString &path, const QJsonObject &body = {});
    QByteArray playlistDocument() const;

    QTemporaryDir m_dir;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<StreamServer> m_streams;
    std::unique_ptr<StreamServer> m_documents;
    QProcess m_service;
    QUrl m_serviceUrl;
    QString m_token;
    QNetworkAccessManager m_network;
    QJsonArray m_channels;
    std::unique_ptr<QmlTestWindow> m_window;
    QPointer<PlayerScreenState> m_state;
};

QByteArray TestChannelRequestHeaders::playlistDocument() const
{
    QByteArray document = "#EXTM3U\n";
    for (int index = 0; index < kEntryCount; ++index) {
        // Only the chosen entry gets this path, so playsWithTheEntrysHeaders() can tell by it that
        // the import kept the order.
        const QString path = index == kChosenEntry ? QStringLiteral("/stream.ts")
                                                   : QStringLiteral("/live/%1.ts").arg(index);
        document += channelLines(index, m_streams->url(path).toString().toUtf8());
    }
    return document;
}

QJsonObject TestChannelRequestHeaders::call(const QString &path, const QJsonObject &body)
{
    QNetworkRequest request(m_serviceUrl.resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token.toUtf8());
    std::unique_ptr<QNetworkReply> reply(
        body.isEmpty() ? m_network.get(request)
                       : m_network.post(request, QJsonDocument(body).toJson()));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // A finished reply does not signal again, so waiting on one would run into the timeout. After
    // a timeout the caller gets an empty object, as it does for a body that is not a JSON object,
    // and notices it by the missing token, success flag or channels.
    if (!reply->isFinished() && !finished.wait(kImportTimeoutMs))
        return {};
    return QJsonDocument::fromJson(reply->readAll()).object();
}

void TestChannelRequestHeaders::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_profile = std::make_unique<TestProfile>();
    // Set before the service starts, because a child process inherits the environment it is
    // started with.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_streams = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    // A second server for the playlist keeps its fetch out of the request log of m_streams, whose
    // last entry a test reads.
    m_documents = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    m_documents->addDocument("/big.m3u", playlistDocument());

    const QString portFile = m_dir.filePath(QStringLiteral("port"));
    m_service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 lets the system pick a free port; the service writes its choice to the port file,
    // which is polled until it is no longer empty.
    m_service.start(QStringLiteral(TAVRIN_DEV_SERVICE),
                    {QStringLiteral("--data-dir"), m_dir.filePath(QStringLiteral("data")),
                     QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"),
                     portFile});
    QVERIFY(m_service.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile(portFile).size() > 0, kPlaybackTimeoutMs);
    QFile port(portFile);
    QVERIFY(port.open(QIODevice::ReadOnly));
    m_serviceUrl = QUrl(
        QStringLiteral("http://127.0.0.1:%1/").arg(QString::fromLatin1(port.readAll().trimmed())));

    m_token = call(QStringLiteral("api/v1/device/bootstrap"),
                   {{QStringLiteral("device_id"), QStringLiteral("MAC-HEAD-0001")}})
                  .value(QLatin1String("token"))
                  .toString();
    QVERIFY(!m_token.isEmpty());
    const QJsonObject added = call(
        QStringLiteral("api/v1/playlists"),
        {{QStringLiteral("name"), QStringLiteral("Big")},
         {QStringLiteral("type"), QStringLiteral("m3u_url")},
         {QStringLiteral("m3u_url"), m_documents->url(QStringLiteral("/big.m3u")).toString()}});
    QVERIFY2(added.value(QLatin1String("success")).toBool(),
             qPrintable(added.value(QLatin1String("message")).toString()));
    const qint64 id =
        added.value(QLatin1String("playlist")).toObject().value(QLatin1String("id")).toInteger();
    m_channels = call(QStringLiteral("api/v1/web-player/playlist/%1/channels").arg(id))
                     .value(QLatin1String("channels"))
                     .toArray();
}

void TestChannelRequestHeaders::cleanupTestCase()
{
    // Ends the service and waits for it, so it is not still using m_dir when that directory is
    // removed.
    m_service.terminate();
    m_service.waitForFinished();
}

void TestChannelRequestHeaders::cleanup()
{
    if (m_window) {
        QPointer<MpvEngine> engine = m_state ? m_state->engine() : nullptr;
        m_window->view().setSource(QUrl());
        QTRY_VERIFY_WITH_TIMEOUT(engine.isNull(), kPlaybackTimeoutMs);
        m_window.reset();
    }
    // Reached even when no window was opened, and keeps the libmpv threads of one data row from
    // running on into the next.
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), kPlaybackTimeoutMs);
}

void TestChannelRequestHeaders::importedEntriesCarryTheirHeaders()
{
    QCOMPARE(m_channels.size(), kEntryCount);
    // Going through all 10000 covers the three header forms 3334, 3333 and 3333 times.
    for (const QJsonValue &value : std::as_const(m_channels)) {
        const QJsonObject entry = value.toObject();
        QCOMPARE(entry.value(QLatin1String("userAgent")).toString(), QString::fromUtf8(kAgent));
        QCOMPARE(entry.value(QLatin1String("referrer")).toString(), QString::fromUtf8(kReferrer));
        // In the | form the headers are part of the address line; the import has to cut them off
        // the url.
        QVERIFY2(!entry.value(QLatin1String("url")).toString().contains(u'|'),
                 qPrintable(entry.value(QLatin1String("url")).toString()));
    }
}

void TestChannelRequestHeaders::playsWithTheEntrysHeaders_data()
{
    QTest::addColumn<StreamServer::Faults>("faults");
    QTest::addColumn<QString>("userAgent");

    StreamServer::Faults entryHeadersOnly;
    entryHeadersOnly.requiredHeaders = {{"User-Agent", kAgent}, {"Referer", kReferrer}};
    QTest::newRow("the entry's User-Agent and Referer open the stream")
        << entryHeadersOnly << QString::fromUtf8(kAgent);
    StreamServer::Faults refusesEntryAgent;
    refusesEntryAgent.requiredHeaders = {{"Referer", kReferrer}};
    // Part of kAgent, so the entry's own User-Agent is meant to be refused and playback needs the
    // fallback one. The Referer is still required, so the recovery may not drop it.
    refusesEntryAgent.rejectedUserAgent = "TavrinTest";
    QTest::newRow("the recovery's User-Agent still follows the entry's")
        << refusesEntryAgent << QString::fromLatin1(RecoveryPolicy::kFallbackUserAgent);
}

void TestChannelRequestHeaders::playsWithTheEntrysHeaders()
{
    QFETCH(StreamServer::Faults, faults);
    QFETCH(QString, userAgent);
    QCOMPARE(m_channels.size(), kEntryCount);
    m_streams->setFaults(faults);
    const QJsonObject chosen = m_channels.at(kChosenEntry).toObject();
    QVERIFY(chosen.value(QLatin1String("url")).toString().endsWith(QLatin1String("/stream.ts")));

    m_window = std::make_unique<QmlTestWindow>();
    // Name and url are all that is passed for the entry itself; its headers can come only from the
    // list, at initialIndex.
    const QVariantMap inputs{{QStringLiteral("name"), chosen.value(QLatin1String("name"))},
                             {QStringLiteral("url"), chosen.value(QLatin1String("url"))},
                             {QStringLiteral("playlistId"), 1},
                             {QStringLiteral("contentType"), QStringLiteral("live")},
                             {QStringLiteral("channels"), m_channels.toVariantList()},
                             {QStringLiteral("initialIndex"), kChosenEntry},
                             {QStringLiteral("logo"), QVariant()}};
    QVERIFY(m_window->load(QStringLiteral("PlayerScreen"), inputs));
    m_state = m_window->root()->property("screenState").value<PlayerScreenState *>();
    QVERIFY(m_state);
    // Also waits out a reconnect: with the entry's agent refused, playback first goes through the
    // recovery, and the last request logged should then be the one that worked.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_state->engine() && m_state->engine()->isPlaying() &&
                   !m_state->engine()->isBuffering() && !m_state->session()->isLoading() &&
                   !m_state->session()->isReconnecting();
        },
        kPlaybackTimeoutMs));
    const StreamServer::Request last = m_streams->requests().constLast();
    QCOMPARE(QString::fromUtf8(last.header("User-Agent")), userAgent);
    QCOMPARE(last.header("Referer"), kReferrer);
}

int main(int argc, char **argv)
{
    // Has to be chosen before the first Qt Quick window is created.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    // libmpv refuses to start unless LC_NUMERIC is "C", and QGuiApplication sets the locale from
    // the environment, so this has to follow its construction.
    std::setlocale(LC_NUMERIC, "C");
    TestChannelRequestHeaders test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_channel_request_headers.moc"
