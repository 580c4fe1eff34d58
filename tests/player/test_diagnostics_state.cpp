#include "manual_clock.h"
#include "player/mpv_engine.h"
#include "player_page_host.h"
#include "screens/player/diagnostics_state.h"
#include "support/libmpv_threads.h"
#include "support/stream_server.h"
#include "support/test_profile.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <clocale>
#include <memory>

Q_DECLARE_METATYPE(std::optional<PlaybackErrorCode>)

using namespace std::chrono_literals;

namespace {

QString rowValue(const QList<DiagnosticsState::Row> &rows, const QString &label)
{
    for (const DiagnosticsState::Row &row : rows) {
        if (row.label == label)
            return row.value;
    }
    return QStringLiteral("(no row)");
}

} // namespace

// The diagnostics panel: how it writes what it reads, how often it asks (a clock moved by
// hand), the engine's reads that never block, and the panel on the real player page with
// libmpv playing from a local server, also through a buffering time-out.
class TestDiagnosticsState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formatsBitrates_data();
    void formatsBitrates();
    void namesProtocols_data();
    void namesProtocols();
    void showsTheLastErrorWithoutAddresses_data();
    void showsTheLastErrorWithoutAddresses();
    void pollsAtOnceThenEverySecondSkippingBusyTicks();

    void engineReadsWithoutBlocking();
    void panelFillsItsRowsAtOnce_data();
    void panelFillsItsRowsAtOnce();
    void panelShowsTheBufferingTimeOut();

private:
    QStringList shownRows() const;

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<StreamServer> m_streams;
    PlayerPageHost m_page;
};

void TestDiagnosticsState::init()
{
    m_profile = std::make_unique<TestProfile>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_streams = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
}

void TestDiagnosticsState::cleanup()
{
    QVERIFY(m_page.close());
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), PlayerPageHost::kPlaybackTimeoutMs);
    m_streams.reset();
    m_profile.reset();
}

void TestDiagnosticsState::formatsBitrates_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("shown");
    QTest::newRow("example") << "2345678"
                             << "2346 kbps";
    QTest::newRow("half rounds up") << "2500"
                                    << "3 kbps";
    QTest::newRow("below half rounds down") << "1499"
                                            << "1 kbps";
    QTest::newRow("under one kilobit") << "400"
                                       << "0 kbps";
    QTest::newRow("zero") << "0"
                          << "-";
    QTest::newRow("negative") << "-5000"
                              << "-";
    QTest::newRow("not an integer") << "12.5"
                                    << "-";
    QTest::newRow("text") << "n/a"
                          << "-";
    QTest::newRow("empty") << ""
                           << "-";
    QTest::newRow("a failed read") << "-"
                                   << "-";
}

void TestDiagnosticsState::formatsBitrates()
{
    QFETCH(QString, read);
    QFETCH(QString, shown);
    QCOMPARE(DiagnosticsState::formatBitrate(read), shown);
}

void TestDiagnosticsState::namesProtocols_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("protocol");
    QTest::newRow("http") << "http://h/live/u/p/1.ts"
                          << "HTTP";
    QTest::newRow("https") << "https://h/index.m3u8"
                           << "HTTPS";
    QTest::newRow("rtmp") << "rtmp://h/live/stream"
                          << "RTMP";
    QTest::newRow("udp multicast") << "udp://@239.0.0.1:1234"
                                   << "UDP";
    QTest::newRow("no scheme") << "h/live/1.ts"
                               << "-";
    QTest::newRow("cannot be parsed") << "http://exa mple.com/a"
                                      << "-";
    QTest::newRow("empty") << ""
                           << "-";
}

void TestDiagnosticsState::namesProtocols()
{
    QFETCH(QString, url);
    QFETCH(QString, protocol);
    QCOMPARE(DiagnosticsState::protocolOf(url), protocol);
}

void TestDiagnosticsState::showsTheLastErrorWithoutAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<PlaybackErrorCode>>("code");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no failure: no row") << "" << std::optional<PlaybackErrorCode>() << "(no row)";
    QTest::newRow("the code's name")
        << "stall: no data received from source (buffering timeout)"
        << std::optional(PlaybackErrorCode::serverUnreachable) << "serverUnreachable";
    QTest::newRow("unknown") << "something odd" << std::optional(PlaybackErrorCode::unknown)
                             << "unknown";
    QTest::newRow("after a switch: the text, without address or credentials")
        << "Failed to open http://viewer:secret@tv.example:8080/live/viewer/secret/7.ts."
        << std::optional<PlaybackErrorCode>() << "Failed to open <address>.";
    QTest::newRow("bare credentials")
        << "login viewer:secret@tv.example refused" << std::optional<PlaybackErrorCode>()
        << "login tv.example refused";
}

void TestDiagnosticsState::showsTheLastErrorWithoutAddresses()
{
    QFETCH(QString, text);
    QFETCH(std::optional<PlaybackErrorCode>, code);
    QFETCH(QString, shown);
    DiagnosticsState state;
    state.setLastError(text, code);
    QCOMPARE(rowValue(state.rows(), QStringLiteral("Last Error Code")), shown);
}

void TestDiagnosticsState::pollsAtOnceThenEverySecondSkippingBusyTicks()
{
    ManualClock clock;
    DiagnosticsState state(clock.createTimer());
    QSignalSpy reads(&state, &DiagnosticsState::readRequested);
    state.toggleDiagnosticsPanel();
    QVERIFY(state.isOpen());
    QCOMPARE(reads.size(), 1); // at once, not a second later
    QCOMPARE(reads.at(0).at(0).toStringList(), DiagnosticsState::propertyNames());

    // The engine has not answered: the next ticks ask nothing more.
    clock.advance(3s);
    QCOMPARE(reads.size(), 1);
    state.receiveValues({{QStringLiteral("video-codec"), QStringLiteral("h264")},
                         {QStringLiteral("video-bitrate"), QStringLiteral("2345678")},
                         {QStringLiteral("frame-drop-count"), QString()}});
    const QList<DiagnosticsState::Row> rows = state.rows();
    QCOMPARE(rowValue(rows, QStringLiteral("Video Codec")), QStringLiteral("h264"));
    QCOMPARE(rowValue(rows, QStringLiteral("Video Bitrate")), QStringLiteral("2346 kbps"));
    QCOMPARE(rowValue(rows, QStringLiteral("Audio Codec")), QStringLiteral("-"));
    QCOMPARE(rowValue(rows, QStringLiteral("Dropped Frames")), QString()); // "-" only when missing
    QCOMPARE(rowValue(rows, QStringLiteral("Buffer")), QStringLiteral("-"));
    QCOMPARE(rowValue(rows, QStringLiteral("Player Engine")), QStringLiteral("mpv"));
    clock.advance(1s);
    QCOMPARE(reads.size(), 2);

    // Closed: no more reads, and a late answer changes nothing.
    state.toggleDiagnosticsPanel();
    QVERIFY(!state.hasActiveTimer());
    state.receiveValues({{QStringLiteral("video-codec"), QStringLiteral("late")}});
    QCOMPARE(state.values().value(QStringLiteral("video-codec")), QStringLiteral("h264"));
    clock.advance(5s);
    QCOMPARE(reads.size(), 2);
}

void TestDiagnosticsState::engineReadsWithoutBlocking()
{
    constexpr qint64 kBufferBytes = qint64{16} * 1024 * 1024;
    MpvEngine engine(kBufferBytes);
    QVERIFY(engine.isValid());
    engine.open(m_streams->transportStreamUrl().toString(), {});
    QTRY_VERIFY_WITH_TIMEOUT(engine.position() > 0.5, PlayerPageHost::kPlaybackTimeoutMs);
    // Without a surface the engine decodes sound only.
    QFuture<MpvEngine::PropertyValues> read =
        engine.readProperties({QStringLiteral("audio-codec"), QStringLiteral("file-format"),
                               QStringLiteral("no-such-thing")});
    QTRY_VERIFY(read.isFinished());
    const MpvEngine::PropertyValues values = read.result();
    QVERIFY2(values.value(QStringLiteral("audio-codec")).contains(QLatin1String("aac")),
             qPrintable(values.value(QStringLiteral("audio-codec"))));
    QCOMPARE(values.value(QStringLiteral("file-format")), QStringLiteral("mpegts"));
    QVERIFY2(!values.contains(QStringLiteral("no-such-thing")), "a failed read is left out");

    // A read still unanswered when the engine goes completes with what arrived.
    QFuture<MpvEngine::PropertyValues> pending =
        engine.readProperties(DiagnosticsState::propertyNames());
    QFuture<void> released = engine.release();
    QVERIFY(pending.isFinished());
    QVERIFY(pending.resultCount() == 1);
    QVERIFY(engine.readProperties({QStringLiteral("width")}).result().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(released.isFinished(), PlayerPageHost::kPlaybackTimeoutMs);
}

QStringList TestDiagnosticsState::shownRows() const
{
    QStringList result;
    for (int i = 0;; ++i) {
        QQuickItem *row = m_page.find(QStringLiteral("diagnosticsRow_%1").arg(i));
        if (!row)
            return result;
        result << PlayerPageHost::findIn(row, QStringLiteral("rowLabel"))
                          ->property("text")
                          .toString() +
                      ": " +
                      PlayerPageHost::findIn(row, QStringLiteral("rowValue"))
                          ->property("text")
                          .toString();
    }
}

void TestDiagnosticsState::panelFillsItsRowsAtOnce_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("en") << "en" << QStringList{"Resolution",     "Video Codec",   "Audio Codec",
                                               "Video Bitrate",  "Audio Bitrate", "Decoder",
                                               "Dropped Frames", "Buffer",        "Player Engine",
                                               "Protocol"};
    QTest::newRow("ar") << "ar"
                        << QStringList{"الدقة",           "ترميز الفيديو",   "ترميز الصوت",
                                       "معدل بت الفيديو", "معدل بت الصوت",   "وحدة فك التشفير",
                                       "إطارات ضائعة",    "الذاكرة المؤقتة", "محرك التشغيل",
                                       "البروتوكول"};
}

void TestDiagnosticsState::panelFillsItsRowsAtOnce()
{
    QFETCH(QString, language);
    QFETCH(QStringList, labels);
    QFile movie(QStringLiteral(TAVRIN_TEST_MEDIA_DIR "/stream.ts"));
    QVERIFY(movie.open(QIODevice::ReadOnly));
    m_streams->addDocument("/movie/viewer/secret/5.ts", movie.readAll());
    PlayerScreenState *state =
        m_page.open({PlayerPageHost::entry(
                        QStringLiteral("Test Card"),
                        m_streams->url(QStringLiteral("/movie/viewer/secret/5.ts")).toString())},
                    QStringLiteral("movie"), language);
    QVERIFY(state);
    QVERIFY(m_page.waitUntilPlaying());
    QTRY_VERIFY(state->engine()->position() > 1.5);

    // The rows of the first answer, before any tick of the poll.
    QList<DiagnosticsState::Row> firstRows;
    const QObject listening;
    connect(state->diagnostics(), &DiagnosticsState::rowsChanged, &listening, [&] {
        if (firstRows.isEmpty() && !state->diagnostics()->values().isEmpty())
            firstRows = state->diagnostics()->rows();
    });
    QVERIFY(!m_page.find(QStringLiteral("diagnosticsPanel"))->isVisible());
    state->handleUserActivity();
    QVERIFY(m_page.click(QStringLiteral("diagnosticsButton")));
    QVERIFY(state->diagnostics()->isReadInFlight());
    QTRY_VERIFY(!firstRows.isEmpty());
    QCOMPARE(firstRows.size(), labels.size());
    const auto value = [&](int row) { return firstRows.at(row).value; };
    QCOMPARE(value(0), QStringLiteral("320×240"));
    QVERIFY2(value(1).contains(QLatin1String("264")), qPrintable(value(1)));
    QVERIFY2(value(2).contains(QLatin1String("aac"), Qt::CaseInsensitive), qPrintable(value(2)));
    static const QRegularExpression kbps(QStringLiteral(R"(^\d+ kbps$)"));
    QVERIFY2(kbps.match(value(3)).hasMatch(), qPrintable(value(3)));
    QVERIFY2(kbps.match(value(4)).hasMatch(), qPrintable(value(4)));
    QVERIFY2(!value(5).isEmpty() && value(5) != QLatin1String("-"), qPrintable(value(5)));
    static const QRegularExpression count(QStringLiteral(R"(^\d+$)"));
    QVERIFY2(count.match(value(6)).hasMatch(), qPrintable(value(6)));
    QVERIFY2(value(7).toDouble() > 0, qPrintable(value(7)));
    QCOMPARE(value(8), QStringLiteral("mpv"));
    QCOMPARE(value(9), QStringLiteral("HTTP"));

    QVERIFY(m_page.find(QStringLiteral("diagnosticsPanel"))->isVisible());
    QStringList shownLabels;
    for (const QString &row : shownRows())
        shownLabels << row.section(QStringLiteral(": "), 0, 0);
    QCOMPARE(shownLabels, labels);
    m_page.window().saveScreenshot(QStringLiteral("player_diagnostics_") + language);

    QVERIFY(m_page.click(QStringLiteral("diagnosticsCloseButton")));
    QVERIFY(!state->diagnostics()->isOpen());
    QVERIFY(!state->diagnostics()->hasActiveTimer());
}

void TestDiagnosticsState::panelShowsTheBufferingTimeOut()
{
    // The connection stays open and a packet a second arrives: too little to play, and no
    // network time-out ends it, so after 12 s of buffering the stream counts as failed.
    StreamServer::Faults trickle;
    trickle.live = true;
    trickle.stallAfterBytes = 400000;
    trickle.trickleAfterStall = true;
    m_streams->setFaults(trickle);
    const QString url = m_streams->url(QStringLiteral("/stream.ts")).toString();
    PlayerScreenState *state = m_page.open({PlayerPageHost::entry(QStringLiteral("News"), url),
                                            PlayerPageHost::entry(QStringLiteral("Sport"), url)},
                                           QStringLiteral("live"), QStringLiteral("en"));
    QVERIFY(state);
    state->diagnostics()->toggleDiagnosticsPanel();
    QTRY_COMPARE_WITH_TIMEOUT(state->session()->retryCount(), 1, 40000);
    QTRY_VERIFY(shownRows().contains(QStringLiteral("Last Error Code: serverUnreachable")));
    // The panel stays above the reconnecting overlay.
    QVERIFY(m_page.find(QStringLiteral("diagnosticsPanel"))->isVisible());
    m_page.window().saveScreenshot(QStringLiteral("player_diagnostics_error_en"));
    const QString port = QString::number(m_streams->url(QStringLiteral("/")).port());
    for (const QString &row : shownRows())
        QVERIFY2(!row.contains(QLatin1String("127.0.0.1")) && !row.contains(port), qPrintable(row));

    // A switch clears the code only: the row then tells the failure's text.
    m_streams->setFaults({});
    state->goNext();
    QTRY_VERIFY(shownRows().contains(QStringLiteral(
        "Last Error Code: stall: no data received from source (buffering timeout)")));
}

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TestDiagnosticsState test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_diagnostics_state.moc"
