/*
 * Drives a ChannelDrawerState through its public calls and checks its rows, its highlight and the
 * switches it asks for. The drawers take their timers from m_clock, so an automatic switch can
 * only fire inside advance(). The handler connected in makeDrawer() plays the part of the page: it
 * logs each request in m_switches and feeds the new index back to the drawer. init() and cleanup()
 * give every test function and data row a fresh profile, clock and log.
 */
#include "manual_clock.h"
#include "screens/player/channel_drawer_state.h"
#include "services/favorites_service.h"
#include "support/test_profile.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

ChannelEntry channel(const QString &name, const QString &url)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("url"), url}};
}

// Ten channels: "Channel 0" at "http://tv/0" to "Channel 9" at "http://tv/9", with two of
// other shapes: one without a name and a second entry with the address of the first.
ChannelList tenChannels()
{
    ChannelList list;
    for (int index = 0; index < 8; ++index)
        list << channel(QStringLiteral("Channel %1").arg(index),
                        QStringLiteral("http://tv/%1").arg(index));
    list << QJsonObject{{QStringLiteral("url"), QStringLiteral("http://tv/8")}};
    // Row 9 has the address of row 0, which the tests use to check that a repeated address counts
    // as its first entry.
    list << channel(QStringLiteral("Channel 0 again"), QStringLiteral("http://tv/0"));
    return list;
}

QStringList displayedNames(const ChannelDrawerState &drawer)
{
    QStringList names;
    for (int row = 0; row < drawer.displayCount(); ++row)
        names << drawer.model()
                     ->data(drawer.model()->index(row), EntryListModel::NameRole)
                     .toString();
    return names;
}

// One request as the drawer sent it. For an automatic switch `at` is the exact deadline of the
// timer that fired, not the end of the advance() around it, because the clock stands there while
// the handler runs.
struct Switch
{
    int channelIndex = -1;
    bool keepDrawerOpen = false;
    std::chrono::milliseconds at{0};
};

} // namespace

// The channel drawer on a clock moved by hand: the list and its search, the highlight and its
// automatic switch, activation by key and by tap, the scroll offset and the favourite stars in
// a real preference store.
class TestChannelDrawer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filtersByName_data();
    void filtersByName();
    void opensOnThePlayingRow_data();
    void opensOnThePlayingRow();
    void switchesWhenTheHighlightRests_data();
    void switchesWhenTheHighlightRests();
    void activatesByKeyAndByTap_data();
    void activatesByKeyAndByTap();
    void marksThePlayingRow_data();
    void marksThePlayingRow();
    void scrollsByTheIndexAlone_data();
    void scrollsByTheIndexAlone();
    void closingForgetsTheSearch();
    void starsThroughTheFavoritesStore();
    void indexesALongListOnAWorker();

private:
    // A drawer on the ten channels with `currentIndex` playing; switches are recorded.
    void makeDrawer(int currentIndex = 2);

    std::unique_ptr<TestProfile> m_profile;
    // Declared before m_drawer and so destroyed after it: the timers hold a reference to the clock
    // and remove themselves from it when they die.
    ManualClock m_clock;
    std::unique_ptr<ChannelDrawerState> m_drawer;
    QList<Switch> m_switches;
};

void TestChannelDrawer::init()
{
    m_profile = std::make_unique<TestProfile>();
    // Back to time zero with no timers registered. cleanup() has destroyed the previous test's
    // drawer by now; a timer still alive here would drop out of the list and never fire again.
    m_clock = ManualClock();
    m_switches.clear();
}

void TestChannelDrawer::cleanup()
{
    // The drawer goes first, while the profile behind its favourites still exists.
    m_drawer.reset();
    m_profile.reset();
}

// A second call within a test destroys the first drawer with its model, so indexes taken from that
// model must not be used afterwards.
void TestChannelDrawer::makeDrawer(int currentIndex)
{
    m_drawer = std::make_unique<ChannelDrawerState>([this] { return m_clock.createTimer(); });
    m_drawer->setPlaylistId(7);
    m_drawer->setChannels(ChannelSelection::fromEntries(tenChannels()));
    m_drawer->setCurrentIndex(currentIndex);
    // The page answers a switch as switchTo does: the new entry plays, the drawer stays open
    // only when asked to.
    connect(m_drawer.get(), &ChannelDrawerState::switchRequested, this,
            [this](int index, bool keepDrawerOpen) {
                m_switches << Switch{index, keepDrawerOpen, m_clock.now()};
                m_drawer->cancelAutoSwitch();
                if (!keepDrawerOpen)
                    m_drawer->close();
                m_drawer->setCurrentIndex(index);
            });
}

void TestChannelDrawer::filtersByName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty text lists all in order")
        << QString()
        << QStringList{"Channel 0", "Channel 1", "Channel 2", "Channel 3", "Channel 4",
                       "Channel 5", "Channel 6", "Channel 7", "",          "Channel 0 again"};
    QTest::newRow("any case") << "cHaNnEl 0" << QStringList{"Channel 0", "Channel 0 again"};
    QTest::newRow("inside the name") << "nel 7" << QStringList{"Channel 7"};
    QTest::newRow("no match") << "radio" << QStringList();
    // Lower-cased and joined by line breaks, the names would read "channel 0", break, "channel 1",
    // and this text would match across the break.
    QTest::newRow("a name never matches across into the next") << "0\nc" << QStringList();
}

void TestChannelDrawer::filtersByName()
{
    QFETCH(QString, text);
    makeDrawer();
    // The rows change in place as the text changes: every step must tell a view exactly which
    // rows went, came or changed.
    QAbstractItemModelTester tester(m_drawer->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_drawer->openAt(QStringLiteral("http://tv/2"));
    // Narrows the list to the nine named rows with the highlight on row 0; the step then moves it
    // to row 3. The last change of text thus has a highlight to bring back, and the rows change
    // from a filtered list, not only from the full one.
    m_drawer->setSearchText(QStringLiteral("channel"));
    m_drawer->moveSelection(+3);
    m_drawer->setSearchText(text);
    QTEST(displayedNames(*m_drawer), "names");
    // Each change of the text puts the highlight on the first match.
    QCOMPARE(m_drawer->selection(), 0);
}

void TestChannelDrawer::opensOnThePlayingRow_data()
{
    QTest::addColumn<QString>("currentUrl");
    QTest::addColumn<int>("row");
    QTest::newRow("playing entry listed") << "http://tv/5" << 5;
    QTest::newRow("the first row with its address") << "http://tv/0" << 0;
    QTest::newRow("playing address not listed: first row") << "http://elsewhere/1" << 0;
}

void TestChannelDrawer::opensOnThePlayingRow()
{
    QFETCH(QString, currentUrl);
    // Index 2 is the current one in every data row, so rows 5 and 0 can come only from the address
    // given to openAt().
    makeDrawer();
    QSignalSpy scrolls(m_drawer.get(), &ChannelDrawerState::scrollRequested);
    m_drawer->openAt(currentUrl);
    QVERIFY(m_drawer->isOpen());
    QTEST(m_drawer->selection(), "row");
    // Opened, the list jumps to the highlighted row at once.
    QCOMPARE(scrolls.count(), 1);
    QCOMPARE(scrolls.at(0).at(0).toBool(), true);
    QVERIFY(!m_drawer->isAutoSwitchArmed());
}

void TestChannelDrawer::switchesWhenTheHighlightRests_data()
{
    QTest::addColumn<QString>("searchText");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("switchedTo"); // -1: no switch
    QTest::addColumn<int>("selection");

    // Playing: index 2. Presses 200 ms apart.
    QTest::newRow("three downs play only the third row below")
        << QString() << QList<int>{+1, +1, +1} << 5 << 5;
    // Goes to row 1 and back to row 2: the return must also cancel what the first press armed, not
    // just let it expire without a switch.
    QTest::newRow("up and down back onto the playing row switches nothing")
        << QString() << QList<int>{-1, +1} << -1 << 2;
    // The last row repeats the first entry's address, so it plays that entry.
    QTest::newRow("down at the end stays on the last row")
        << QString() << QList<int>{+1, +1, +1, +1, +1, +1, +1, +1, +1, +1} << 0 << 9;
    // One match remains, so the step cannot leave row 0, yet it arms the switch; the request must
    // carry list index 6, not row 0.
    QTest::newRow("in search results, by the entry's place in the list")
        << QStringLiteral("channel 6") << QList<int>{+1} << 6 << 0;
}

void TestChannelDrawer::switchesWhenTheHighlightRests()
{
    QFETCH(QString, searchText);
    QFETCH(QList<int>, steps);
    QFETCH(int, switchedTo);
    makeDrawer(2);
    m_drawer->openAt(QStringLiteral("http://tv/2"));
    m_drawer->setSearchText(searchText);
    for (int step : steps) {
        m_drawer->moveSelection(step);
        // A press every 200 ms re-arms the switch before its delay ends. Three presses fall at 0,
        // 200 and 400 ms, and the loop leaves the clock at 600 ms.
        m_clock.advance(200ms);
    }
    QVERIFY(m_switches.isEmpty());
    const std::chrono::milliseconds lastPress = m_clock.now() - 200ms;
    // The clock already stands 200 ms past the last press, so this reaches 549 ms of rest and the
    // next millisecond makes 550. For three presses the switch is then due at 400 + 550 = 950 ms.
    m_clock.advance(349ms);
    QVERIFY(m_switches.isEmpty());
    m_clock.advance(1ms);
    QTEST(m_drawer->selection(), "selection");
    if (switchedTo < 0) {
        QVERIFY(m_switches.isEmpty());
        QVERIFY(!m_drawer->isAutoSwitchArmed());
        return;
    }
    QCOMPARE(m_switches.size(), 1);
    QCOMPARE(m_switches.at(0).channelIndex, switchedTo);
    QCOMPARE(m_switches.at(0).at, lastPress + ChannelDrawerState::kAutoSwitchDelay);
    // The drawer stays open with its search text; a last step switches no more.
    QVERIFY(m_switches.at(0).keepDrawerOpen);
    QVERIFY(m_drawer->isOpen());
    QCOMPARE(m_drawer->searchText(), searchText);
    m_clock.advance(2s);
    QCOMPARE(m_switches.size(), 1);
}

void TestChannelDrawer::activatesByKeyAndByTap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byTap");
    QTest::addColumn<int>("switchedTo"); // -1: none
    QTest::addColumn<bool>("openAfter");

    // Playing: index 2.
    QTest::newRow("Enter on another row plays it and closes") << 4 << false << 4 << false;
    QTest::newRow("Enter on the playing row only closes") << 2 << false << -1 << false;
    QTest::newRow("a tap on the playing row restarts it") << 2 << true << 2 << false;
    QTest::newRow("a tap on another row plays it") << 7 << true << 7 << false;
    QTest::newRow("Enter on a repeated address plays its first entry") << 9 << false << 0 << false;
}

void TestChannelDrawer::activatesByKeyAndByTap()
{
    QFETCH(int, row);
    QFETCH(bool, byTap);
    QFETCH(int, switchedTo);
    makeDrawer(2);
    m_drawer->openAt(QStringLiteral("http://tv/2"));
    if (byTap) {
        m_drawer->tapRow(row);
    } else {
        // From row 2, row 4 is a step of 2 and row 9 a step of 7. A step onto another row arms the
        // automatic switch, which must not add a second request after Enter.
        m_drawer->moveSelection(row - m_drawer->selection());
        m_drawer->activateSelection(true);
    }
    QCOMPARE(m_switches.size(), switchedTo < 0 ? 0 : 1);
    if (switchedTo >= 0) {
        QCOMPARE(m_switches.at(0).channelIndex, switchedTo);
        QVERIFY(!m_switches.at(0).keepDrawerOpen);
    }
    QTEST(m_drawer->isOpen(), "openAfter");
    // The automatic switch armed by the step does not fire afterwards.
    QVERIFY(!m_drawer->isAutoSwitchArmed());
    // Longer than the 550 ms delay, so a switch still armed would show up as an extra entry.
    m_clock.advance(1s);
    QCOMPARE(m_switches.size(), switchedTo < 0 ? 0 : 1);
}

void TestChannelDrawer::marksThePlayingRow_data()
{
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<QString>("playingUrl");
    QTest::newRow("an entry of the list") << 3 << "http://tv/3";
    QTest::newRow("the first of two with one address") << 0 << "http://tv/0";
    // The row with that address belongs to index 0, so no row is the playing one.
    QTest::newRow("the second of two with one address") << 9 << "";
    QTest::newRow("outside the list") << 12 << "";
}

void TestChannelDrawer::marksThePlayingRow()
{
    QFETCH(int, currentIndex);
    makeDrawer(currentIndex);
    QTEST(m_drawer->playingUrl(), "playingUrl");
}

void TestChannelDrawer::scrollsByTheIndexAlone_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("range");
    QTest::addColumn<double>("target");
    QTest::newRow("top rows stay at the top") << 2 << 1000.0 << 0.0;
    // The expected values follow (row - 3) * 48 + 4: row 10 gives 7 * 48 + 4 = 340, and row 150
    // below gives 7060, which is cut to the range of 1000.
    QTest::newRow("three rows above the highlight") << 10 << 1000.0 << 340.0;
    QTest::newRow("clamped to the range") << 150 << 1000.0 << 1000.0;
    // A range of 0 yields -1, which cannot be mistaken for an offset, since those start at 0.
    QTest::newRow("a list that cannot scroll") << 5 << 0.0 << -1.0;
    // 149 997 * 48 + 4 = 7 199 860, below the range of 9 599 400. The offset has to stay exact at
    // this size, with no row built or measured.
    QTest::newRow("row 150 000 of 200 000") << 150'000 << 200'000.0 * 48 - 600 << 7'199'860.0;
}

void TestChannelDrawer::scrollsByTheIndexAlone()
{
    QFETCH(int, row);
    QFETCH(double, range);
    QTEST(ChannelDrawerState::scrollTargetFor(row, range), "target");
}

void TestChannelDrawer::closingForgetsTheSearch()
{
    makeDrawer();
    m_drawer->openAt(QStringLiteral("http://tv/2"));
    m_drawer->showSearch();
    m_drawer->setSearchText(QStringLiteral("channel 1"));
    // A step of 0 leaves the highlight on the only match, Channel 1, yet arms the switch, since
    // index 2 is playing.
    m_drawer->moveSelection(0);
    QVERIFY(m_drawer->isAutoSwitchArmed());
    m_drawer->close();
    QVERIFY(!m_drawer->isOpen());
    QVERIFY(!m_drawer->isSearchActive());
    QCOMPARE(m_drawer->searchText(), QString());
    QCOMPARE(m_drawer->displayCount(), 10);
    m_clock.advance(1s);
    QVERIFY(m_switches.isEmpty());
}

void TestChannelDrawer::starsThroughTheFavoritesStore()
{
    makeDrawer();
    m_drawer->loadFavorites();
    const QModelIndex row4 = m_drawer->model()->index(4);
    QVERIFY(!row4.data(EntryListModel::FavoriteRole).toBool());
    m_drawer->toggleFavoriteAt(4);
    QVERIFY(row4.data(EntryListModel::FavoriteRole).toBool());
    QVERIFY(m_drawer->isFavorite(QStringLiteral("http://tv/4")));
    // Stored for this playlist as the whole entry, and read back by a fresh drawer.
    const ChannelList stored = FavoritesService::getFavorites(7);
    QCOMPARE(stored, ChannelList{tenChannels().at(4)});
    QVERIFY(FavoritesService::getFavorites(8).isEmpty());
    makeDrawer();
    m_drawer->loadFavorites();
    QVERIFY(m_drawer->isFavorite(QStringLiteral("http://tv/4")));
    m_drawer->toggleFavoriteAt(4);
    // Asks the new model for its index; row4 belongs to the drawer that makeDrawer() replaced.
    QVERIFY(!m_drawer->model()->index(4).data(EntryListModel::FavoriteRole).toBool());
    QVERIFY(FavoritesService::getFavorites(7).isEmpty());
}

void TestChannelDrawer::indexesALongListOnAWorker()
{
    ChannelList list;
    for (int index = 0; index < 20'000; ++index)
        list << channel(QStringLiteral("Station %1").arg(index),
                        QStringLiteral("http://tv/%1").arg(index));
    ChannelDrawerState drawer([this] { return m_clock.createTimer(); });
    drawer.setChannels(ChannelSelection::fromEntries(list));
    drawer.setCurrentIndex(12'345);
    // Listed whole at once; the search waits for the index and then applies.
    QCOMPARE(drawer.displayCount(), 20'000);
    drawer.openAt(QStringLiteral("http://tv/12345"));
    QCOMPARE(drawer.selection(), 12'345);
    // Upper case, to be matched regardless of case. The number 1999 occurs in 1999 itself and in
    // 19990 to 19999, which makes eleven names.
    drawer.setSearchText(QStringLiteral("STATION 1999"));
    // Runs the event loop until the index is ready. The manual clock stands still meanwhile, so no
    // automatic switch can fire however long this takes.
    QTRY_VERIFY(drawer.isIndexReady());
    QCOMPARE(displayedNames(drawer),
             (QStringList{"Station 1999", "Station 19990", "Station 19991", "Station 19992",
                          "Station 19993", "Station 19994", "Station 19995", "Station 19996",
                          "Station 19997", "Station 19998", "Station 19999"}));
    QCOMPARE(drawer.playingUrl(), QStringLiteral("http://tv/12345"));
}

// No GUI application is needed: the tests touch only state objects and models, never a window.
QTEST_GUILESS_MAIN(TestChannelDrawer)
#include "test_channel_drawer.moc"
