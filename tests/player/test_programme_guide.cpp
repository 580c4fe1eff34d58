/*
 * Checks the programme guide in two ways: the state object alone, driven by direct calls, and the
 * panel of a player page, driven by clicks. Before each test a new profile is pointed at a new
 * fake service; the test registers canned replies under the guide path, lets the guide ask, then
 * reads the outcome from the state or from the page's items. The service's request log shows how
 * often the guide asked. Console output is recorded as well, because it is the sign that a
 * discarded reply was handled. Clean-up closes the page before the servers it uses go away.
 */
#include "manual_clock.h"
#include "player_page_host.h"
#include "screens/player/programme_guide_state.h"
#include "support/fake_service.h"
#include "support/libmpv_threads.h"
#include "support/stream_server.h"
#include "support/test_profile.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <clocale>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The number in the last segment must match the one in kGuidePath: the guide takes the identifier
// from the stream address and asks for that channel.
constexpr auto kXtreamPath = "/live/viewer/secret/12345.mkv";
// In the state tests the 7 is the second argument of startChannel(), and 12345 comes out of the
// address.
constexpr auto kGuidePath = "/api/v1/web-player/playlist/7/live/12345/epg";

// The three starts cover a blank separator without a zone, a T with a Z, and an empty text. Tests
// expect this source to count as an estimate.
const QByteArray kEstimatedGuide = R"({"success":true,"source":"m3u_mock","programs":[
    {"title":"Morning News","start":"2024-05-01 08:00:00"},
    {"title":"Weather","start":"2024-05-01T09:00:00Z"},
    {"title":"Talk Show","start":""}]})";
const QByteArray kSourceGuide = R"({"success":true,"source":"xtream","programs":[
    {"title":"Match Day","start":"2024-05-01 20:15:00"},
    {"title":"Highlights","start":"2024-05-01 22:00:00"}]})";

// Set by initTestCase() and called by recordConsole() for each message, so that recorded messages
// still reach the handler that was there before.
QtMessageHandler g_previousHandler = nullptr;
// Emptied at the end of init(), so a test that searches it can't match a message from an earlier
// test or from the set-up.
QStringList g_consoleLines;

void recordConsole(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_consoleLines << text;
    g_previousHandler(type, context, text);
}

} // namespace

// The programme guide: the stream identifier and start times it reads, when it asks the
// service and what it keeps of a late answer (a fake service and a clock moved by hand), and
// the panel on the real player page with a live stream playing.
class TestProgrammeGuide : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test calls the function ending in _data first, then runs its partner once per row, with
    // init() and cleanup() around each row.
    void extractsStreamIds_data();
    void extractsStreamIds();
    void formatsStartTimes_data();
    void formatsStartTimes();

    void asksTwoSecondsAfterTheChannelsEngine();
    void dropsAReplyForAChannelNoLongerPlaying();
    void showsAnEmptyRowWhileAsking();

    void panelShowsTheGuide_data();
    void panelShowsTheGuide();

private:
    // These three are built anew for each row, whereas the page host lives as long as the test
    // object and is closed after each row instead.
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<StreamServer> m_streams;
    PlayerPageHost m_page;
};

void TestProgrammeGuide::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(recordConsole);
}

void TestProgrammeGuide::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

// The order matters: the cache path lies inside the profile directory, and the service must exist
// before its address can be written to the profile.
void TestProgrammeGuide::init()
{
    m_profile = std::make_unique<TestProfile>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
    m_streams = std::make_unique<StreamServer>(QStringLiteral(TAVRIN_TEST_MEDIA_DIR));
    g_consoleLines.clear();
}

// Runs after the state tests too, so close() has to succeed when no page was opened. The wait for
// libmpv's threads to end comes before the stream server is destroyed, so that no player is still
// reading from it.
void TestProgrammeGuide::cleanup()
{
    QVERIFY(m_page.close());
    QTRY_COMPARE_WITH_TIMEOUT(libmpvThreads(), QStringList(), PlayerPageHost::kPlaybackTimeoutMs);
    m_streams.reset();
    m_service.reset();
    m_profile.reset();
}

void TestProgrammeGuide::extractsStreamIds_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("streamId");
    QTest::newRow("xtream live address") << "http://h:8080/live/user/pass/12345.ts"
                                         << "12345";
    QTest::newRow("xtream live without extension") << "http://h/live/user/pass/777"
                                                   << "777";
    // Shows that the live form wins over the last segment: the third segment after "live" begins
    // with 12, while the last segment would give "x".
    QTest::newRow("digits cut at the first non-digit") << "http://h/live/user/pass/12ab/x.ts"
                                                       << "12";
    QTest::newRow("last segment without extension") << "http://h/channel/678.m3u8"
                                                    << "678";
    // The cut is at the first dot and not at the extension, so "news.hd.m3u8" gives "news" and not
    // "news.hd".
    QTest::newRow("cut at the first dot") << "http://h/c/news.hd.m3u8"
                                          << "news";
    // With one segment between "live" and the file the live form doesn't apply, and the last
    // segment up to its dot supplies 42.
    QTest::newRow("live with too few segments") << "http://h/live/pass/42.ts"
                                                << "42";
    QTest::newRow("movie address is no live one") << "http://h/movie/u/p/9.mkv"
                                                  << "9";
    QTest::newRow("no slash at all") << "stream.ts"
                                     << "stream";
    // Nothing follows the last slash, so the identifier is empty; "channel" is not taken in its
    // place.
    QTest::newRow("trailing slash") << "http://h/channel/"
                                    << "";
}

void TestProgrammeGuide::extractsStreamIds()
{
    QFETCH(QString, url);
    QFETCH(QString, streamId);
    QCOMPARE(ProgrammeGuideState::extractStreamId(url), streamId);
}

void TestProgrammeGuide::formatsStartTimes_data()
{
    // The process runs at UTC+05:45, so a zoned time shown in local time would stand out.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("shown");
    QTest::newRow("local, blank separator") << "2024-05-01 20:15:00"
                                            << "20:15";
    QTest::newRow("UTC stays UTC") << "2024-05-01T20:15:00Z"
                                   << "20:15";
    // 20:15 at two hours ahead of UTC is 18:15 in UTC.
    QTest::newRow("offset converted to UTC") << "2024-05-01T20:15:00+02:00"
                                             << "18:15";
    // Adding the hour gives 00:30 on the next day; the change of date leaves no trace in the text.
    QTest::newRow("negative offset past midnight") << "2024-05-01T23:30:00-01:00"
                                                   << "00:30";
    // 20:15 less 5 hours 30 minutes is 14:45, so the offset's minutes count as well.
    QTest::newRow("offset without colon") << "2024-05-01T20:15:00+0530"
                                          << "14:45";
    QTest::newRow("fraction of a second") << "2024-05-01T06:05:09.123456Z"
                                          << "06:05";
    QTest::newRow("without seconds") << "2024-05-01 07:45"
                                     << "07:45";
    QTest::newRow("surrounding blanks") << "  2024-05-01 20:15:00 "
                                        << "20:15";
    // A text that is no full date falls back to its first five characters, which leaves a plain
    // clock time whole.
    QTest::newRow("a clock time alone, short") << "20:15"
                                               << "20:15";
    QTest::newRow("short text") << "soon"
                                << "soon";
    QTest::newRow("longer text: first five") << "tomorrow evening"
                                             << "tomor";
    // Month 13 makes the date invalid, so the same fallback as for free text applies and yields
    // "2024-".
    QTest::newRow("month out of range") << "2024-13-01 20:15:00"
                                        << "2024-";
    QTest::newRow("empty") << ""
                           << "";
}

void TestProgrammeGuide::formatsStartTimes()
{
    QFETCH(QString, start);
    QFETCH(QString, shown);
    QCOMPARE(ProgrammeGuideState::formatEpgTime(start), shown);
}

// Covers the request made without opening the panel. The delay runs on the manual clock, but the
// reply comes from the fake service in real time, hence the QTRY wait after the last step.
void TestProgrammeGuide::asksTwoSecondsAfterTheChannelsEngine()
{
    m_service->on("GET", kGuidePath, FakeService::json(200, kEstimatedGuide));
    // Declared before the guide, so it is destroyed after it and outlives the guide that uses its
    // timer.
    ManualClock clock;
    ProgrammeGuideState guide(clock.createTimer());
    guide.startChannel(QStringLiteral("http://h/live/viewer/secret/12345.mkv"), 7);
    // Five seconds exceed the delay, which proves that the count starts with the engine and not
    // with startChannel().
    clock.advance(5s);
    QVERIFY2(!guide.isLoading(), "no engine yet, no request");
    guide.engineCreated();
    // 1999 ms and then 1 ms pin the limit: nothing is asked just before 2000 ms, and the request
    // starts exactly there.
    clock.advance(1999ms);
    QVERIFY(!guide.isLoading());
    clock.advance(1ms);
    QVERIFY(guide.isLoading());
    QTRY_VERIFY(!guide.isLoading());
    QCOMPARE(m_service->requestsTo(kGuidePath).size(), 1);
    QCOMPARE(guide.programs().size(), 3);
    QVERIFY(guide.isEstimated());
    QCOMPARE(guide.nowPlayingTitle(), QStringLiteral("Morning News"));
    const QVariantList cards = guide.cards();
    QCOMPARE(cards.at(0).toMap().value("time").toString(), QStringLiteral("08:00"));
    QCOMPARE(cards.at(1).toMap().value("time").toString(), QStringLiteral("09:00"));
    // An entry without a start time keeps its card and just has no time on it.
    QCOMPARE(cards.at(2).toMap().value("time").toString(), QString());
    // The first entry is the one marked as now playing, whatever the day of the test run, since
    // the dates in the reply are fixed.
    QVERIFY(cards.at(0).toMap().value("nowPlaying").toBool());
    QVERIFY(!cards.at(1).toMap().value("nowPlaying").toBool());

    // A reopen by recovery creates another engine of the same channel: nothing more is asked.
    guide.engineCreated();
    // With no timer running, advancing the clock further could not start a second request.
    QVERIFY(!guide.hasActiveTimer());
}

void TestProgrammeGuide::dropsAReplyForAChannelNoLongerPlaying()
{
    // The first channel's guide fails late (a reply that is no JSON, which the service client
    // reports on the console); taken for the second channel it would wipe the second
    // channel's guide, which arrived first.
    FakeService::Reply late = FakeService::json(200, "no guide today");
    late.delay = 400ms;
    m_service->on("GET", "/api/v1/web-player/playlist/7/live/111/epg", late);
    m_service->on("GET", kGuidePath, FakeService::json(200, kSourceGuide));
    ManualClock clock;
    ProgrammeGuideState guide(clock.createTimer());
    guide.startChannel(QStringLiteral("http://h/live/u/p/111.ts"), 7);
    // Opening the panel asks at once, with neither an engine nor the two-second wait.
    guide.openPanel();
    QVERIFY(guide.isLoading());
    // The request must have reached the service before the switch, so that its reply is truly
    // under way when the channel changes.
    QTRY_COMPARE(m_service->requests().size(), 1);

    guide.startChannel(QStringLiteral("http://h/live/u/p/12345.ts"), 7);
    QVERIFY2(!guide.isLoading() && guide.programs().isEmpty(), "the switch empties the guide");
    guide.openPanel();
    QTRY_COMPARE(guide.nowPlayingTitle(), QStringLiteral("Match Day"));
    // The console line proves that the late reply has been processed. Without this wait the checks
    // below could pass before it arrived.
    QTRY_VERIFY(g_consoleLines.join('\n').contains(QLatin1String("Fetch EPG error")));
    // Gives work queued by the late reply a chance to run before the guide is compared again.
    QCoreApplication::processEvents();
    QCOMPARE(guide.nowPlayingTitle(), QStringLiteral("Match Day"));
    QCOMPARE(guide.source(), QStringLiteral("xtream"));
    QVERIFY(!guide.isLoading());
}

void TestProgrammeGuide::showsAnEmptyRowWhileAsking()
{
    // The delay keeps the request open long enough to look at the loading state and to close and
    // reopen the panel.
    FakeService::Reply slow = FakeService::json(404, R"({"success":false})");
    slow.delay = 300ms;
    m_service->on("GET", kGuidePath, slow);
    ManualClock clock;
    ProgrammeGuideState guide(clock.createTimer());
    guide.startChannel(QStringLiteral("http://h/live/u/p/12345.ts"), 7);
    QVERIFY(!guide.showsCards());
    guide.openPanel();
    QVERIFY(guide.isOpen());
    QVERIFY2(guide.showsCards() && guide.cards().isEmpty(), "an empty row while asking");
    QVERIFY(!guide.isEstimated());
    // A second opening while the request runs asks nothing more.
    guide.closePanel();
    guide.openPanel();
    QTRY_VERIFY(!guide.isLoading());
    QCOMPARE(m_service->requestsTo(kGuidePath).size(), 1);
    // Once the request has failed the row goes away, so an empty list alone does not make it show.
    QVERIFY(!guide.showsCards());
    QCOMPARE(guide.nowPlayingTitle(), QString());
}

void TestProgrammeGuide::panelShowsTheGuide_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("cards"); // label | title | time
    QTest::addColumn<bool>("note");
    QTest::addColumn<QString>("nowPlaying");

    // Each text joins the label, title and time of a card; the last one ends in a bar because that
    // programme has no start.
    const QStringList estimated{"Now Playing|Morning News|08:00", "Up Next|Weather|09:00",
                                "Up Next|Talk Show|"};
    QTest::newRow("estimated schedule (en)")
        << "en" << 200 << kEstimatedGuide << estimated << true << "Morning News";
    QTest::newRow("estimated schedule (ar)")
        << "ar" << 200 << kEstimatedGuide
        << QStringList{"يُعرض الآن|Morning News|08:00", "البرنامج التالي|Weather|09:00",
                       "البرنامج التالي|Talk Show|"}
        << true << "Morning News";
    QTest::newRow("schedule of the source (de)")
        << "de" << 200 << kSourceGuide
        << QStringList{"Jetzt läuft|Match Day|20:15", "Als nächstes|Highlights|22:00"} << false
        << "Match Day";
    // An empty title in the last column stands for a hidden title on the page.
    QTest::newRow("failed reply (en)")
        << "en" << 500 << QByteArray("{}") << QStringList{} << false << "";
    QTest::newRow("failed reply (ar)")
        << "ar" << 500 << QByteArray("{}") << QStringList{} << false << "";
}

// Follows one channel from opening the page to closing the panel. The reply is registered first
// because the page asks for the guide by itself.
void TestProgrammeGuide::panelShowsTheGuide()
{
    QFETCH(QString, language);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, cards);
    QFETCH(bool, note);
    QFETCH(QString, nowPlaying);
    m_service->on("GET", kGuidePath, FakeService::json(status, reply));
    // A still picture for hours: the channel plays on while the test looks.
    QFile movie(QStringLiteral(TAVRIN_TEST_MEDIA_DIR "/long.mkv"));
    QVERIFY(movie.open(QIODevice::ReadOnly));
    // The film is served under the live path, so the address handed to the page carries the
    // identifier that kGuidePath expects.
    m_streams->addDocument(kXtreamPath, movie.readAll());
    const QString url = m_streams->url(QString::fromLatin1(kXtreamPath)).toString();
    PlayerScreenState *state =
        m_page.open({PlayerPageHost::entry(QStringLiteral("Channel One"), url)},
                    QStringLiteral("live"), language);
    QVERIFY(state);
    QVERIFY(m_page.waitUntilPlaying());
    // Asked 2 s after the page opened, and shown once the guide button opens the panel.
    QTRY_VERIFY2_WITH_TIMEOUT(m_service->requestsTo(kGuidePath).size() == 1,
                              qPrintable(QStringLiteral("guide asked: %1, loading: %2, console: %3")
                                             .arg(m_service->requests().size())
                                             .arg(state->guide()->isLoading())
                                             .arg(g_consoleLines.join('|'))),
                              PlayerPageHost::kPlaybackTimeoutMs);
    // The count above shows that the request arrived at the service; the reply may still be on its
    // way.
    QTRY_VERIFY(!state->guide()->isLoading());
    // Read before the panel is opened: the title belongs to the page itself and is there without a
    // click.
    QCOMPARE(m_page.shownText(QStringLiteral("nowPlayingTitle")),
             nowPlaying.isEmpty() ? QStringLiteral("(hidden)") : nowPlaying);
    QVERIFY(!m_page.find(QStringLiteral("programmeGuidePanel"))->isVisible());
    QVERIFY(m_page.click(QStringLiteral("guideButton")));
    QVERIFY(m_page.find(QStringLiteral("programmeGuidePanel"))->isVisible());
    // The controls must stay up while the panel is open.
    QVERIFY(state->controls()->isHeldOpen());
    // After a failed reply the click has started another request, which must end before the note,
    // the empty text and the request count are checked.
    QTRY_VERIFY(!state->guide()->isLoading());

    QCOMPARE(m_page.find(QStringLiteral("estimateNote"))->isVisible(), note);
    QCOMPARE(m_page.find(QStringLiteral("noProgramInfo"))->isVisible(), cards.isEmpty());
    QStringList shown;
    for (int i = 0; i < cards.size(); ++i) {
        // The row lays its cards out once the panel shows.
        QTRY_VERIFY2(m_page.find(QStringLiteral("guideCard_%1").arg(i)),
                     qPrintable(QStringLiteral("card %1").arg(i)));
        QQuickItem *card = m_page.find(QStringLiteral("guideCard_%1").arg(i));
        // Treats a hidden item as empty text, so a card whose time is hidden gives "Up Next|Talk
        // Show|" just as one with a blank time would.
        const auto text = [&](const char *name) {
            QQuickItem *item = PlayerPageHost::findIn(card, QLatin1String(name));
            return item->isVisible() ? item->property("text").toString() : QString();
        };
        shown << text("cardLabel") + '|' + text("cardTitle") + '|' + text("cardTime");
    }
    QCOMPARE(shown, cards);
    // Without programmes a failed reply asked once more as the panel opened.
    QCOMPARE(m_service->requestsTo(kGuidePath).size(), cards.isEmpty() ? 2 : 1);
    // The language is part of the picture's name, so the English and Arabic rows don't overwrite
    // each other.
    if (status == 200 && language != QLatin1String("de"))
        m_page.window().saveScreenshot(QStringLiteral("player_guide_") + language);
    if (cards.isEmpty())
        m_page.window().saveScreenshot(QStringLiteral("player_guide_empty_") + language);

    // The close icon closes the panel.
    QVERIFY(m_page.click(QStringLiteral("guideCloseButton")));
    QVERIFY(!state->guide()->isOpen());
    QVERIFY(!m_page.find(QStringLiteral("programmeGuidePanel"))->isVisible());
}

int main(int argc, char **argv)
{
    // Zoned start times must show in UTC whatever the local zone is.
    qputenv("TZ", "Asia/Kathmandu");
    // Has to come before the first window is created, as the scene graph can't change its graphics
    // interface afterwards.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    // Must follow the application's constructor, which may set the locale from the environment;
    // libmpv requires the C locale for numbers.
    std::setlocale(LC_NUMERIC, "C");
    // Created after the application and therefore destroyed before it, together with the page host
    // it holds.
    TestProgrammeGuide test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_programme_guide.moc"
