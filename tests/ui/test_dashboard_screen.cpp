/*
 * Runs the dashboard in a QQuickView against a fake HTTP service and checks what it loads, shows
 * and does under mouse, keyboard and remote control keys. init() makes a fresh profile, signs the
 * device in and scripts default replies; a test may override a reply, then calls open() to load
 * the harness and waitLoaded() to let the first load finish. After that state() gives the page's
 * C++ state, find() its named items, and the service the calls it received. Replies for the first
 * load must be set before open(), because the page starts loading as it is created.
 */
#include "core/localization/locale_controller.h"
#include "l10n/app_localizations.h"
#include "platform/platform_registry.h"
#include "screens/dashboard_preload.h"
#include "screens/dashboard_screen_state.h"
#include "services/announcement_impressions.h"
#include "services/content_prefs_service.h"
#include "services/favorites_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Upper bound for the waits on a load. They end as soon as their condition holds, so the length
// costs time only when a test fails.
constexpr int kLoadTimeoutMs = 30'000;
const QByteArray kConfig = "/api/v1/web-player/config";
const QByteArray kAnnouncement = "/api/v1/announcement/active";

// channelsPath(7) gives "/api/v1/web-player/playlist/7/channels", used both to script a reply and
// to count the calls.
QByteArray channelsPath(int playlistId)
{
    return "/api/v1/web-player/playlist/" + QByteArray::number(playlistId) + "/channels";
}

// Playlist 7 is both the first and the one flagged active. init() scripts channel replies for 7
// and 8 but not for 9.
const QByteArray kThreePlaylists =
    R"({"success":true,"device":{"device_id":"DEV-1"},"playlists":[{"id":7,"name":"First","type":"m3u_url","is_active":1},{"id":8,"name":"Second","type":"xtream","is_active":0},{"id":9,"name":"Third","type":"xtream","is_active":0}]})";

// Four entries, of which three are counted: two live and one movie. The contentType "Live" with a
// capital matches no kind, so that entry stays in the channel list but adds to no tile. Expected
// numbers are thus 4 channels, 2 live, 1 movie and 0 series.
const QByteArray kChannelsOf7 =
    R"({"success":true,"channels":[{"name":"One","url":"http://s/1","contentType":"live","category":"News"},{"name":"Two","url":"http://s/2","contentType":"live","category":"News"},{"name":"Film","url":"http://s/3","contentType":"movie","id":5},{"name":"Odd","url":"http://s/4","contentType":"Live"}]})";

// A single series, so a switch from playlist 7 shows in two counts: live falls from 2 to 0 and
// series rises from 0 to 1.
const QByteArray kChannelsOf8 =
    R"({"success":true,"channels":[{"name":"Show","url":"","contentType":"series","id":"s1"}]})";

} // namespace

// QtTest runs each private slot as a test, apart from initTestCase(), init(), cleanup() and the
// slots ending in _data, which supply the rows for the slot of the same name. Helpers therefore
// stay outside the slots section.
class TestDashboardScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstLoadPicksFirstPlaylist();
    void takesOverTheCallsSentAhead_data();
    void takesOverTheCallsSentAhead();
    void failedCallSentAheadIsHandedOverOnce();
    void pickerSwitchesAndReloads();
    void managementClosedRefreshesPlaylists();
    void contentFilterMovieLeavesOneCentredTile();
    void keyboardStartsOnFirstTile_data();
    void keyboardStartsOnFirstTile();
    void tileWithoutActivePlaylistShowsMessage();
    void announcementImpressions_data();
    void announcementImpressions();
    void scale_data();
    void scale();
    void remoteWalk_data();
    void remoteWalk();
    void pickerByRemote();
    void shortcutLabelWraps_data();
    void shortcutLabelWraps();
    void exitDialogDimsThePage();
    void popupsAreMadeWhenFirstOpened();
    void returningFromAPage_data();
    void returningFromAPage();
    void opensAPageWhileItIsStillCompiling();
    void navigatorMadeLaterKeepsTheFocus();
    void screenshots_data();
    void screenshots();

private:
    void open(QSize size = {1280, 720}, bool rightToLeft = false);
    void waitLoaded();
    QQuickItem *find(const QString &name) const;
    void click(QQuickItem *item);
    DashboardScreenState *state() const;
    QString focusedName() const;
    QObject *navigator() const;
    int pagesOpen() const;
    void installLanguage(const QString &language);

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    std::unique_ptr<QQuickView> m_view;
    // Has to outlive the installation of its translator, since QCoreApplication does not take
    // ownership of one.
    std::unique_ptr<AppLocalizations> m_localizations;
};

void TestDashboardScreen::initTestCase()
{
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded; later the
    // call has no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The pages the dashboard opens read the process-wide locale; the tests install their
    // languages' catalogues themselves.
    LocaleController::setGlobal(new LocaleController({}, this));
}

void TestDashboardScreen::init()
{
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
    // The same id that kThreePlaylists carries, so the stored and the served device agree.
    PlatformRegistry::instance().preferences()->setText("kestro_device_id", "DEV-1");
    // Defaults for all tests. A test that calls on() again for the same path counts on its own
    // reply taking over from these.
    m_service->on("GET", kConfig, FakeService::json(200, kThreePlaylists));
    m_service->on("GET", channelsPath(7), FakeService::json(200, kChannelsOf7));
    m_service->on("GET", channelsPath(8), FakeService::json(200, kChannelsOf8));
    m_service->on("GET", kAnnouncement, FakeService::json(200, Fixtures::read("no_announcement")));
}

void TestDashboardScreen::cleanup()
{
    // The view goes first, as its page may still be using the catalogue, the service or the
    // profile.
    m_view.reset();
    // Uninstalled while the object that supplies it still exists, so the next test starts with the
    // source texts. The pointer is null in tests that never call installLanguage(), and a language
    // may come without a translator.
    if (m_localizations && m_localizations->translator())
        QCoreApplication::removeTranslator(m_localizations->translator());
    m_localizations.reset();
    m_service.reset();
    m_profile.reset();
}

void TestDashboardScreen::open(QSize size, bool rightToLeft)
{
    // The new view is constructed before the assignment destroys an older one, so a test that
    // opens repeatedly resets m_view itself to keep two pages from living side by side.
    m_view = std::make_unique<QQuickView>();
    m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The root follows the window, so the size given to resize() below decides between portrait
    // and landscape and sets the page's scale.
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Must precede setSource(), which creates the root object with these values in place; set
    // afterwards, they would not reach it.
    m_view->setInitialProperties({{"rightToLeft", rightToLeft}});
    // The dashboard as the application shows it: the base page of a navigator.
    m_view->setSource(
        QUrl::fromLocalFile(QStringLiteral(TAVRIN_SOURCE_DIR "/tests/ui/dashboard_harness.qml")));
    // A local file loads synchronously, so the status is already final here, and any QML errors
    // become the failure message.
    QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(QDebug::toString(m_view->errors())));
    m_view->resize(size);
    m_view->show();
    // Frames are drawn only for an exposed window, and the tests send input and compare pixels
    // right after this.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

DashboardScreenState *TestDashboardScreen::state() const
{
    // Null while no dashboard can be found; waitLoaded() checks for that before it reads the
    // state.
    QQuickItem *page = find("dashboardScreen");
    return page ? qobject_cast<DashboardScreenState *>(
                      page->property("screenState").value<QObject *>())
                : nullptr;
}

QString TestDashboardScreen::focusedName() const
{
    // The focus may sit on an unnamed part inside a control, so the walk climbs to the nearest
    // named ancestor: an unnamed child of tile_live answers tile_live. The result is empty when
    // nothing has the focus or no ancestor has a name.
    for (QQuickItem *item = m_view->activeFocusItem(); item; item = item->parentItem())
        if (!item->objectName().isEmpty())
            return item->objectName();
    return {};
}

QObject *TestDashboardScreen::navigator() const
{
    // Null until the navigator has been made, so callers must allow for that before they read its
    // depth.
    return m_view->rootObject()->property("navigator").value<QObject *>();
}

// The navigator is made when the first page opens, or once the first frame is drawn.
int TestDashboardScreen::pagesOpen() const
{
    // The dashboard itself takes one level: depth 3 means two pages above it. Without a navigator
    // no page can be open, hence 0.
    return navigator() ? navigator()->property("depth").toInt() - 1 : 0;
}

// Call this before open(), so that the page's texts are first evaluated with the translator in
// place; QML texts already shown do not change by themselves. One call per test is the rule, as
// cleanup() removes only the translator held last.
void TestDashboardScreen::installLanguage(const QString &language)
{
    m_localizations = AppLocalizations::lookupAppLocalizations(language);
    if (m_localizations->translator())
        QCoreApplication::installTranslator(m_localizations->translator());
}

// Waits only for a load already under way: before loading has begun it returns at once. A test
// that starts another load therefore first waits for a sign of it, such as the loading flag or a
// new request.
void TestDashboardScreen::waitLoaded()
{
    QVERIFY(state());
    // Generous: each call reads the token from the Secret Service, slow on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(!state()->loading(), kLoadTimeoutMs);
}

QQuickItem *TestDashboardScreen::find(const QString &name) const
{
    // Three searches, from narrow to wide: the visual tree below the root, then the QObject
    // children, which reach what a closed popup owns, and last the content of the whole window,
    // whose overlay holds the items of an open popup. Null means none of them has the name, as for
    // a popup not made yet.
    QQuickItem *found = VisualTree::findNamed(m_view->rootObject(), name);
    if (!found)
        found = m_view->rootObject()->findChild<QQuickItem *>(name);
    if (!found && m_view->rootObject()->window())
        found = VisualTree::findNamed(m_view->contentItem(), name);
    return found;
}

void TestDashboardScreen::click(QQuickItem *item)
{
    // Callers pass the result of find() straight in, so an unknown name ends here as a failed
    // check instead of a null dereference.
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
}

void TestDashboardScreen::firstLoadPicksFirstPlaylist()
{
    open();
    waitLoaded();
    QCOMPARE(state()->activePlaylistId(), 7);
    QCOMPARE(state()->activePlaylistName(), QString("First"));
    QCOMPARE(state()->liveCount(), 2);
    QCOMPARE(state()->movieCount(), 1);
    QCOMPARE(state()->seriesCount(), 0);
    QCOMPARE(state()->channels().count(), 4);
    QCOMPARE(state()->device().value("device_id"), QJsonValue("DEV-1"));
    QCOMPARE(find("playlistBar")->property("text").toString(), QString("First"));
    QCOMPARE(find("deviceIdLabel")->property("text").toString(), QString("DEV-1"));
    // Only the chosen playlist's channels are fetched; those of the others wait until they are
    // selected.
    QCOMPARE(m_service->requestsTo(channelsPath(7)).size(), 1);
    QCOMPARE(m_service->requestsTo(channelsPath(8)).size(), 0);

    QStringList countLines;
    // Each tile has a countLine of its own, so the search starts at the tile. From the root it
    // would return the first tile's line three times.
    for (const char *kind : {"tile_live", "tile_movie", "tile_series"})
        countLines << VisualTree::findNamed(find(kind), "countLine")->property("text").toString();
    QCOMPARE(countLines, QStringList({"2 Channels", "1 Movies", "0 Series"}));
}

void TestDashboardScreen::takesOverTheCallsSentAhead_data()
{
    // The two orders of events: with no delay the test waits for the replies before it opens the
    // screen, and with 400 ms the screen is built while the configuration call is still
    // unanswered.
    QTest::addColumn<int>("configDelayMs");
    QTest::addColumn<bool>("repliesBeforeTheScreen");
    QTest::newRow("replies in before the screen is built") << 0 << true;
    QTest::newRow("screen built while the calls are on their way") << 400 << false;
}

// Start-up sends the dashboard's first calls ahead: the first dashboard shows their replies
// without calling again; later loads call the service as before.
void TestDashboardScreen::takesOverTheCallsSentAhead()
{
    QFETCH(int, configDelayMs);
    QFETCH(bool, repliesBeforeTheScreen);
    FakeService::Reply config = FakeService::json(200, kThreePlaylists);
    config.delay = std::chrono::milliseconds(configDelayMs);
    m_service->on("GET", kConfig, config);

    // A QPointer turns null by itself should the preload be destroyed after the dashboard has
    // taken it.
    QPointer<DashboardPreload> preload = DashboardPreload::start();
    if (repliesBeforeTheScreen) {
        // The channel call needs a playlist id from the configuration, so once the channels are
        // in, both replies are.
        QSignalSpy channels(preload.get(), &DashboardPreload::channelsArrived);
        QVERIFY(channels.wait(kLoadTimeoutMs));
    }
    open();
    // The screen took the preload while it was being built, so a further take() finds nothing.
    QCOMPARE(DashboardPreload::take(nullptr), nullptr);
    // Replies already in: the screen's first frame has the tiles, not the loading indicator.
    if (repliesBeforeTheScreen)
        QVERIFY(!state()->loading());
    waitLoaded();
    QCOMPARE(state()->activePlaylistId(), 7);
    QCOMPARE(state()->liveCount(), 2);
    QCOMPARE(state()->movieCount(), 1);
    QCOMPARE(find("deviceIdLabel")->property("text").toString(), QString("DEV-1"));
    QCOMPARE(m_service->requestsTo(kConfig).size(), 1);
    QCOMPARE(m_service->requestsTo(channelsPath(7)).size(), 1);

    // The handed-over replies serve one load only, so refresh() must reach the service. Waiting
    // for the second channel request comes first: it follows the second configuration call, whose
    // count is therefore settled when it is compared, and it also shows that loading has begun
    // before waitLoaded() looks.
    state()->refresh();
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(channelsPath(7)).size(), 2, kLoadTimeoutMs);
    QCOMPARE(m_service->requestsTo(kConfig).size(), 2);
    waitLoaded();
    QCOMPARE(state()->liveCount(), 2);
}

// A configuration call sent ahead that failed leaves the dashboard as its own failed call
// would; a refresh then asks the service again.
void TestDashboardScreen::failedCallSentAheadIsHandedOverOnce()
{
    m_service->on("GET", kConfig, FakeService::json(500, R"({"success":false})"));
    QPointer<DashboardPreload> preload = DashboardPreload::start();
    // configArrived is raised for a failed call too, so the error reply is in before the screen is
    // built.
    QSignalSpy config(preload.get(), &DashboardPreload::configArrived);
    QVERIFY(config.wait(kLoadTimeoutMs));
    open();
    waitLoaded();
    QVERIFY(!state()->hasActivePlaylist());
    QCOMPARE(m_service->requestsTo(kConfig).size(), 1);
    // Without a configuration there is no playlist id to ask channels for.
    QCOMPARE(m_service->requestsTo(channelsPath(7)).size(), 0);

    m_service->on("GET", kConfig, FakeService::json(200, kThreePlaylists));
    state()->refresh();
    QTRY_COMPARE_WITH_TIMEOUT(state()->liveCount(), 2, kLoadTimeoutMs);
    // Two in all: the failed call sent ahead and the one from refresh(). The screen did not repeat
    // the failed call on its own.
    QCOMPARE(m_service->requestsTo(kConfig).size(), 2);
}

void TestDashboardScreen::pickerSwitchesAndReloads()
{
    FakeService::Reply slow = FakeService::json(200, kChannelsOf8);
    // Long enough for the loading state to be seen before the reply ends it.
    slow.delay = 400ms;
    m_service->on("GET", channelsPath(8), slow);
    open();
    waitLoaded();

    click(find("playlistBar"));
    // A popup is a QObject but not an item, so find() cannot return it. The lookup comes after the
    // click because the picker is made when first opened.
    QObject *picker = m_view->rootObject()->findChild<QObject *>("playlistPicker");
    QTRY_VERIFY(picker->property("opened").toBool());
    QQuickItem *second = find("playlistChoice_8");
    // The row is created by a list view and needs a height from the layout before its centre can
    // be clicked.
    QTRY_VERIFY(second && second->isVisible() && second->height() > 0);
    QSignalSpy loading(state(), &DashboardScreenState::loadingChanged);
    click(second);

    QTRY_VERIFY_WITH_TIMEOUT(state()->loading(), kLoadTimeoutMs);
    QVERIFY(find("loadingIndicator")->isVisible());
    QTRY_VERIFY(!picker->property("visible").toBool());
    waitLoaded();
    QCOMPARE(state()->activePlaylistId(), 8);
    QCOMPARE(find("playlistBar")->property("text").toString(), QString("Second"));
    QCOMPARE(state()->seriesCount(), 1);
    QCOMPARE(state()->liveCount(), 0);
    // One change to true and one to false. The spy was attached after the first load, which is
    // therefore not counted.
    QCOMPARE(loading.size(), 2);

    // Choosing the active playlist again reloads nothing.
    state()->selectPlaylist(8);
    QCOMPARE(m_service->requestsTo(channelsPath(8)).size(), 1);
}

void TestDashboardScreen::managementClosedRefreshesPlaylists()
{
    open();
    waitLoaded();
    // Stays empty through both rounds below: these loads leave the loading flag alone, which is
    // why the test waits for results and not with waitLoaded().
    QSignalSpy loading(state(), &DashboardScreenState::loadingChanged);

    // The active playlist was deleted: the first remaining one loads without the indicator.
    m_service->on(
        "GET", kConfig,
        FakeService::json(200, R"({"success":true,"playlists":[{"id":8,"name":"Second"}]})"));
    state()->managementClosed();
    // Playlist 7 is missing from the new reply, so the selection moves to 8. The series count gets
    // a wait of its own because the channels come with a later call.
    QTRY_COMPARE_WITH_TIMEOUT(state()->activePlaylistId(), 8, kLoadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(state()->seriesCount(), 1, kLoadTimeoutMs);
    QCOMPARE(loading.size(), 0);

    // Every playlist was deleted.
    m_service->on("GET", kConfig, FakeService::json(200, R"({"success":true,"playlists":[]})"));
    state()->managementClosed();
    QTRY_VERIFY_WITH_TIMEOUT(!state()->hasActivePlaylist(), kLoadTimeoutMs);
    // The channels of the deleted playlist must go with it: the count drops from 1 to 0 and the
    // list is emptied.
    QCOMPARE(state()->seriesCount(), 0);
    QCOMPARE(state()->channels().count(), 0);
    QCOMPARE(find("playlistBar")->property("text").toString(),
             QString("No playlists found. Add one from Manage Playlists."));
    QCOMPARE(loading.size(), 0);
}

void TestDashboardScreen::contentFilterMovieLeavesOneCentredTile()
{
    // Set before open(), so the page is built with the filter in force.
    ContentPrefsService::setContentFilter("movie");
    open({1280, 720});
    waitLoaded();
    QCOMPARE(state()->tileKinds(), QStringList({"movie"}));
    QVERIFY(!find("tile_live"));
    QVERIFY(!find("tile_series"));
    QQuickItem *tile = find("tile_movie");
    QQuickItem *area = find("tileArea");
    QVERIFY(tile && area);
    // The area must be wider than the tile's 190, or a tile that fills it would pass as centred
    // whatever its alignment.
    QVERIFY(area->width() > 190);
    QCOMPARE(tile->width(), 190.0);
    const qreal tileCentre = tile->mapToScene(QPointF(tile->width() / 2, 0)).x();
    const qreal areaCentre = area->mapToScene(QPointF(area->width() / 2, 0)).x();
    // Both centres are in scene coordinates, since tile and area need not share a parent. The
    // tolerance admits rounding, such as 640 against 639.5.
    QVERIFY(qAbs(tileCentre - areaCentre) < 1);
}

void TestDashboardScreen::keyboardStartsOnFirstTile_data()
{
    QTest::addColumn<bool>("rightToLeft");
    // In the mirrored layout the tiles run from right to left, so the key that leads from live to
    // movies is Left.
    QTest::addColumn<Qt::Key>("towardsMovies");
    QTest::newRow("left to right") << false << Qt::Key_Right;
    QTest::newRow("right to left") << true << Qt::Key_Left;
}

void TestDashboardScreen::keyboardStartsOnFirstTile()
{
    // A remote control has no pointer: the page must start with a tile to act on.
    QFETCH(bool, rightToLeft);
    QFETCH(Qt::Key, towardsMovies);
    open({1280, 720}, rightToLeft);
    waitLoaded();
    QTRY_VERIFY(find("tile_live")->hasActiveFocus());
    QTest::keyClick(m_view.get(), towardsMovies);
    QTRY_VERIFY(find("tile_movie")->hasActiveFocus());
    // The first of these two presses reaches the series tile and the second must change nothing:
    // the focus stops at the last tile instead of wrapping round or leaving the row.
    QTest::keyClick(m_view.get(), towardsMovies);
    QTest::keyClick(m_view.get(), towardsMovies);
    QTRY_VERIFY(find("tile_series")->hasActiveFocus());
}

void TestDashboardScreen::tileWithoutActivePlaylistShowsMessage()
{
    // A successful reply with no playlists key must read the same as one with an empty list.
    m_service->on("GET", kConfig, FakeService::json(200, R"({"success":true})"));
    open();
    waitLoaded();
    QCOMPARE(find("playlistBar")->property("text").toString(),
             QString("No playlists found. Add one from Manage Playlists."));
    QCOMPARE(state()->liveCount(), 0);
    QSignalSpy opened(state(), &DashboardScreenState::screenRequested);

    click(find("tile_live"));
    QObject *snackbar = m_view->rootObject()->findChild<QObject *>("snackbar");
    QTRY_VERIFY(snackbar->property("visible").toBool());
    QCOMPARE(snackbar->property("text").toString(),
             QString("Please add or select a playlist first"));
    // The message takes the place of the page: no screen is requested and nothing is pushed.
    QCOMPARE(opened.size(), 0);
    QCOMPARE(pagesOpen(), 0);
}

void TestDashboardScreen::announcementImpressions_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("closeFirst");
    // One entry for each time the dashboard is created, telling whether the banner is seen; the
    // impressions column is the stored count after the last of them.
    QTest::addColumn<QList<bool>>("shown"); // per creation
    QTest::addColumn<qint64>("impressions");

    QTest::newRow("max 1")
        << QByteArray(
               R"({"id":31,"title":"New","content":"C","type":"update","max_impressions":1})")
        << "31" << false << QList<bool>{true, false, false} << qint64(1);
    // Without max_impressions the limit is three: shown, shown, shown, hidden. The hidden fourth
    // time adds nothing, so the count stays at 3.
    QTest::newRow("default max 3") << QByteArray(R"({"id":32,"title":"T"})") << "32" << false
                                   << QList<bool>{true, true, true, false} << qint64(3);
    // Closing outweighs the showings left: one of five is used, yet the second creation hides the
    // banner. The id is text here and a number in the other rows.
    QTest::newRow("closed never returns")
        << QByteArray(R"({"id":"welcome","title":"Hi","max_impressions":5})") << "welcome" << true
        << QList<bool>{true, false} << qint64(1);
    // The text "2" is not converted to a number: the banner is not shown even once and nothing is
    // counted.
    QTest::newRow("max not a number") << QByteArray(R"({"id":33,"max_impressions":"2"})") << "33"
                                      << false << QList<bool>{false} << qint64(0);
}

void TestDashboardScreen::announcementImpressions()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, id);
    QFETCH(bool, closeFirst);
    QFETCH(QList<bool>, shown);
    QFETCH(qint64, impressions);

    m_service->on("GET", kAnnouncement,
                  FakeService::json(200, R"({"success":true,"data":)" + record + "}"));
    // Each pass makes a new dashboard over the same profile, so the stored count carries on from
    // one creation to the next.
    for (qsizetype creation = 0; creation < shown.size(); ++creation) {
        open();
        waitLoaded();
        QTRY_COMPARE(m_service->requestsTo(kAnnouncement).size(), creation + 1);
        // The check ends right after its reply; give it a moment to show the banner.
        QTest::qWait(200);
        QCOMPARE(find("banner")->isVisible(), shown.at(creation));
        QCOMPARE(state()->bannerVisible(), shown.at(creation));
        // Only the first pass closes the banner; the dismissal is stored under the announcement's
        // id, and later passes depend on it.
        if (creation == 0 && closeFirst) {
            click(find("bannerCloseButton"));
            QTRY_VERIFY(!find("banner")->isVisible());
            QVERIFY(AnnouncementImpressions::isDismissed(id));
        }
        // Removed at the end of the pass, so the next open() starts with no older page that could
        // still call the service.
        m_view.reset();
    }
    QCOMPARE(AnnouncementImpressions::impressions(id), impressions);
    // Refresh repeats the loads but not the announcement check.
    open();
    waitLoaded();
    // For "max 1" shown has 3 entries. This extra creation makes the fourth announcement call; the
    // refresh then makes the fifth configuration call while the announcement count stays at 4.
    QTRY_COMPARE(m_service->requestsTo(kAnnouncement).size(), shown.size() + 1);
    state()->refresh();
    QTRY_COMPARE(m_service->requestsTo(kConfig).size(), shown.size() + 2);
    waitLoaded();
    QCOMPARE(m_service->requestsTo(kAnnouncement).size(), shown.size() + 1);
}

void TestDashboardScreen::scale_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("landscape");
    // The expected scale follows the shorter side: 390 and above give 1, 351 gives 351 / 390 =
    // 0.9, and 300, which would give about 0.77, is held at 0.82, as is 200.
    QTest::newRow("phone portrait 390") << QSize(390, 844) << 1.0 << false;
    QTest::newRow("phone landscape 390") << QSize(844, 390) << 1.0 << true;
    QTest::newRow("desktop") << QSize(1280, 720) << 1.0 << true;
    QTest::newRow("shorter side 351") << QSize(351, 700) << 0.9 << false;
    QTest::newRow("shorter side 300") << QSize(300, 640) << 0.82 << false;
    QTest::newRow("shorter side 200") << QSize(640, 200) << 0.82 << true;
}

void TestDashboardScreen::scale()
{
    QFETCH(QSize, size);
    QFETCH(qreal, scale);
    QFETCH(bool, landscape);
    open(size);
    waitLoaded();
    QCOMPARE(state()->scale(), scale);
    QCOMPARE(state()->landscape(), landscape);
    // A tile's width divided by its height. Scale 1 gives 0.78, scale 0.9 about 0.867, and scale
    // 0.82 about 0.951, which is cut to 0.95; tiles become lower for their width as the scale
    // falls.
    const qreal aspect = std::clamp(0.78 / scale, 0.65, 0.95);
    QCOMPARE(state()->tileHeight(), state()->tileWidth() / aspect);
    QVERIFY(state()->tileWidth() <= 190);
    // Three tiles and 24 of spacing must fit the area: 594 at the full width of 190. The extra 0.5
    // allows for rounding.
    QVERIFY(state()->tileWidth() * 3 + 24 <= find("tileArea")->width() + 0.5);
}

void TestDashboardScreen::remoteWalk_data()
{
    // Each step: a key, then the control that must have the focus and show it.
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<QStringList>("steps");
    // Forward and Back follow the reading direction, so one list serves both layouts. The page
    // remembers the tile that was left: going up from the bars returns to tile_movie, not to the
    // first tile, and Down from refreshButton returns to tile_series.
    const QStringList walk{"Forward>tile_movie",  "Down>playlistBar", "Down>favoritesBar",
                           "Down>managementBar",  "Down>settingsBar", "Up>managementBar",
                           "Up>favoritesBar",     "Up>playlistBar",   "Up>tile_movie",
                           "Forward>tile_series", "Up>refreshButton", "Forward>exitButton",
                           "Back>refreshButton",  "Down>tile_series"};
    QTest::newRow("left to right, landscape") << false << false << walk;
    QTest::newRow("right to left, landscape") << true << false << walk;
    QTest::newRow("left to right, portrait") << false << true << walk;
    // From the last bar Down goes on to the banner's close button, and Up leads back to the bar it
    // came from.
    QTest::newRow("banner close button below the bars")
        << false << false
        << QStringList{"Down>playlistBar", "Down>favoritesBar",      "Down>managementBar",
                       "Down>settingsBar", "Down>bannerCloseButton", "Up>settingsBar"};
}

void TestDashboardScreen::remoteWalk()
{
    QFETCH(bool, rightToLeft);
    QFETCH(bool, portrait);
    QFETCH(QStringList, steps);
    m_service->on("GET", kAnnouncement,
                  FakeService::json(200, R"({"success":true,"data":{"id":70,"title":"Hello"}})"));
    open(portrait ? QSize(420, 860) : QSize(1280, 720), rightToLeft);
    waitLoaded();
    // Banner and starting focus must both have settled before the first key, since each step
    // starts where the one before it ended.
    QTRY_VERIFY(find("banner")->isVisible());
    QTRY_COMPARE(focusedName(), QString("tile_live"));
    const Qt::Key forward = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key back = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
    const QHash<QString, Qt::Key> keys{
        {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Forward", forward}, {"Back", back}};
    for (const QString &step : steps) {
        // "Down>playlistBar" splits into the key "Down" and the expected name "playlistBar".
        const QString key = step.section('>', 0, 0);
        const QString expected = step.section('>', 1);
        QTest::keyClick(m_view.get(), keys.value(key));
        QTRY_COMPARE_WITH_TIMEOUT(focusedName(), expected, 2000);
        // The focus is seen, not only held.
        QVERIFY2(m_view->activeFocusItem()->property("visualFocus").toBool(), qPrintable(step));
    }
    // Moving the focus must not open anything by itself.
    QCOMPARE(pagesOpen(), 0);
}

void TestDashboardScreen::pickerByRemote()
{
    open();
    waitLoaded();
    QTRY_COMPARE(focusedName(), QString("tile_live"));
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTRY_COMPARE(focusedName(), QString("playlistBar"));

    // Enter opens the picker, which takes the focus on the active playlist's row.
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QObject *picker = m_view->rootObject()->findChild<QObject *>("playlistPicker");
    QTRY_VERIFY(picker->property("opened").toBool());
    QTRY_COMPARE(focusedName(), QString("playlistChoice_7"));
    QQuickItem *list = find("playlistPickerList");
    QCOMPARE(list->property("currentIndex").toInt(), 0);

    // Down twice and Enter chooses the third playlist; the focus returns to the bar.
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    // From row 0 past Second to row 2, which is Third with id 9.
    QCOMPARE(list->property("currentIndex").toInt(), 2);
    QVERIFY(list->property("currentItem").value<QQuickItem *>()->property("focused").toBool());
    // Key_Enter is the keypad's key, while Key_Return opened the picker: both must act.
    QTest::keyClick(m_view.get(), Qt::Key_Enter);
    QTRY_VERIFY(!picker->property("visible").toBool());
    // The selection does not depend on the channels: init() scripts no channel reply for 9, and
    // the bar must still come to show Third.
    QCOMPARE(state()->activePlaylistId(), 9);
    QTRY_COMPARE(focusedName(), QString("playlistBar"));
    waitLoaded();
    QCOMPARE(find("playlistBar")->property("text").toString(), QString("Third"));

    // Opening it again starts on the new active row.
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTRY_VERIFY(picker->property("opened").toBool());
    QTRY_COMPARE(list->property("currentIndex").toInt(), 2);
}

void TestDashboardScreen::shortcutLabelWraps_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("lines");
    // The size picks the layout: at 1280 by 720 the bars stand in a narrow column, where the
    // German label needs two lines, and at 420 by 860 a bar has the full width and one line is
    // enough.
    QTest::newRow("en, narrow column") << "en" << QSize(1280, 720) << "Manage Playlists" << 1;
    QTest::newRow("de, narrow column")
        << "de" << QSize(1280, 720) << "Wiedergabelisten verwalten" << 2;
    QTest::newRow("de, full width") << "de" << QSize(420, 860) << "Wiedergabelisten verwalten" << 1;
}

void TestDashboardScreen::shortcutLabelWraps()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(QString, label);
    QFETCH(int, lines);
    installLanguage(language);
    open(size);
    waitLoaded();
    QQuickItem *bar = find("managementBar");
    // Searched within the bar, as other bars may hold a label of the same name.
    QQuickItem *text = VisualTree::findNamed(bar, "barLabel");
    QCOMPARE(text->property("text").toString(), label);
    QTRY_COMPARE(text->property("lineCount").toInt(), lines);
    QVERIFY(!text->property("truncated").toBool());
    // The bar grows with its label instead of clipping the second line.
    QVERIFY(text->mapToItem(bar, QPointF(0, text->height())).y() <= bar->height());
}

void TestDashboardScreen::exitDialogDimsThePage()
{
    open();
    waitLoaded();
    QQuickItem *tile = find("tile_live");
    // A point low on the tile, at 90 % of its height, fixed in window coordinates before the
    // dialog opens, so both grabs read the same pixel.
    const QPoint probe =
        tile->mapToScene(QPointF(tile->width() / 2, tile->height() * 0.9)).toPoint();
    const QColor before = m_view->grabWindow().pixelColor(probe);

    click(find("exitButton"));
    QObject *dialog = m_view->rootObject()->findChild<QObject *>("exitDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    // The dialog starts on Cancel, which is why the Return sent further down cancels.
    QTRY_COMPARE(focusedName(), QString("exitCancelButton"));
    const QImage shown = m_view->grabWindow();
    const QColor after = shown.pixelColor(probe);
    // Dimmed means below 70 % of the former lightness: a pixel at 0.5 must fall under 0.35.
    QVERIFY2(after.lightnessF() < before.lightnessF() * 0.7,
             qPrintable(before.name() + " became " + after.name()));
    // The dialog's card is drawn whole, under its text as under its buttons: Qt Quick's
    // software renderer left the style's own card out and the page showed through.
    const auto *card = dialog->property("background").value<QQuickItem *>();
    QVERIFY(card);
    // Both samples lie 4 pixels in from the card's left edge, this one at half height and the next
    // one 4 pixels above the bottom, where the buttons are.
    const QColor body =
        shown.pixelColor(card->mapToScene(QPointF(4, card->height() / 2)).toPoint());
    const QColor foot =
        shown.pixelColor(card->mapToScene(QPointF(4, card->height() - 4)).toPoint());
    // Nearly equal, not equal: where the card is drawn through a layer, sampling may move a
    // channel by a step or two; the page showing through differs by far more.
    const int difference =
        std::max({std::abs(body.red() - foot.red()), std::abs(body.green() - foot.green()),
                  std::abs(body.blue() - foot.blue())});
    // The largest difference in any one channel counts: (40, 42, 45) against (41, 42, 48) gives 3
    // and passes.
    QVERIFY2(difference <= 6, qPrintable(body.name() + " beneath the text, " + foot.name() +
                                         " beneath the buttons"));

    // Cancel by remote: nothing closes, the focus returns to the Exit button.
    QSignalSpy quitting(QCoreApplication::instance(), &QCoreApplication::aboutToQuit);
    QTest::keyClick(m_view.get(), Qt::Key_Return);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_COMPARE(focusedName(), QString("exitButton"));
    QCOMPARE(quitting.size(), 0);
}

// The page's popups are not made with it (they would delay its first frame), and each is made
// once: opened again, it is the same popup.
void TestDashboardScreen::popupsAreMadeWhenFirstOpened()
{
    open();
    waitLoaded();
    // Looks the popup up afresh on each use, so the answer can change from null to an object while
    // a test waits.
    const auto popup = [&](const char *name) {
        return m_view->rootObject()->findChild<QObject *>(QLatin1String(name));
    };
    QVERIFY(!popup("playlistPicker"));
    QVERIFY(!popup("exitDialog"));
    QVERIFY(!popup("snackbar"));

    // The first round creates the picker and the second must reuse it, which the count of 1
    // afterwards confirms.
    for (int opening = 0; opening < 2; ++opening) {
        click(find("playlistBar"));
        QTRY_VERIFY(popup("playlistPicker") &&
                    popup("playlistPicker")->property("opened").toBool());
        // A popup stays visible while its exit transition runs, so the next round waits until it
        // is gone before it presses the bar again.
        QMetaObject::invokeMethod(popup("playlistPicker"), "close");
        QTRY_VERIFY(!popup("playlistPicker")->property("visible").toBool());
    }
    QCOMPARE(m_view->rootObject()->findChildren<QObject *>("playlistPicker").size(), 1);
    QVERIFY(!popup("exitDialog"));
}

void TestDashboardScreen::returningFromAPage_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("page");
    // Of the three pages, only playlist management makes the dashboard ask for the configuration
    // again when it is left.
    QTest::addColumn<bool>("refreshesPlaylists");
    QTest::newRow("favourites") << "favoritesBar"
                                << "FavoritesScreen" << false;
    QTest::newRow("settings") << "settingsBar"
                              << "SettingsScreen" << false;
    QTest::newRow("playlist management") << "managementBar"
                                         << "PlaylistsManagementScreen" << true;
}

// A star set in a page opened from here (the browser, the player) shows on the favourites
// page as soon as the dashboard is back on top.
void TestDashboardScreen::returningFromAPage()
{
    QFETCH(QString, bar);
    QFETCH(QString, page);
    QFETCH(bool, refreshesPlaylists);
    open();
    waitLoaded();
    QVERIFY(state()->favorites().isEmpty());
    // Taken after the first load, so that only calls made on return add to it.
    const qsizetype configCalls = m_service->requestsTo(kConfig).size();

    click(find(bar));
    QTRY_COMPARE(navigator()->property("depth").toInt(), 2);
    QVERIFY(QString::fromLatin1(
                navigator()->property("currentItem").value<QObject *>()->metaObject()->className())
                .startsWith(page));
    // The navigator is busy while the push is still animated; pop() is sent once that has ended.
    QTRY_VERIFY(!navigator()->property("busy").toBool());
    // Stored under playlist 7, the active one, while the dashboard lies beneath another page. Its
    // list was empty before, so the one entry seen later must come from reading the favourites
    // again.
    QVERIFY(FavoritesService::toggleFavorite(
        7, QJsonObject{{"name", "One"}, {"url", "http://s/1"}, {"contentType", "live"}}));
    // pop() is a QML method with optional arguments, so it is evaluated as an expression with the
    // navigator as its scope.
    QQmlExpression(m_view->rootContext(), navigator(), "pop()").evaluate();
    QTRY_COMPARE(navigator()->property("depth").toInt(), 1);

    QTRY_COMPARE(state()->favorites().size(), 1);
    QSignalSpy opened(state(), &DashboardScreenState::screenRequested);
    state()->openFavorites();
    QCOMPARE(opened.size(), 1);
    // The signal's second argument is the map of properties for the page. The list in it must be
    // the fresh one, not the empty one from the first load.
    const ChannelList handed = opened.at(0).at(1).toMap().value("favorites").value<ChannelList>();
    QCOMPARE(handed.size(), 1);
    QCOMPARE(handed.at(0).value("name"), QJsonValue("One"));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->requestsTo(kConfig).size(),
                              configCalls + (refreshesPlaylists ? 1 : 0), kLoadTimeoutMs);
}

void TestDashboardScreen::opensAPageWhileItIsStillCompiling()
{
    open();
    waitLoaded();
    // The pages' compilation starts on the loader thread and a page is asked for at once, as
    // when a tile is pressed right after the first frame: it opens without waiting for a
    // second press.
    QQmlExpression(m_view->rootContext(), find(QStringLiteral("dashboardScreen")),
                   "compilePages(); openScreen('SettingsScreen', ({}))")
        .evaluate();
    // Compared without waiting: openScreen() must have pushed the page by the time the expression
    // returns, whether or not the compilation had finished when it was called.
    QCOMPARE(navigator()->property("depth").toInt(), 2);
    QVERIFY(QString::fromLatin1(
                navigator()->property("currentItem").value<QObject *>()->metaObject()->className())
                .startsWith(QLatin1String("SettingsScreen")));
}

// Once the first frame is drawn, the dashboard moves onto the navigator made then; a keyboard
// user's focus stays where it was, ring and all, and the keys go on working.
void TestDashboardScreen::navigatorMadeLaterKeepsTheFocus()
{
    open();
    waitLoaded();
    // The navigator must not exist yet, or the move this test is about would already have taken
    // place.
    QCOMPARE(navigator(), nullptr);
    QTRY_COMPARE(focusedName(), QString("tile_live"));
    QTest::keyClick(m_view.get(), Qt::Key_Right);
    QTRY_COMPARE(focusedName(), QString("tile_movie"));
    // Kept to show later that the same page object was moved and no second dashboard was made.
    QQuickItem *dashboard = find("dashboardScreen");

    // Called by hand, so the move comes at a known moment, with the focus on tile_movie and not on
    // the tile where it starts.
    QQmlExpression(m_view->rootContext(),
                   m_view->rootObject()->property("appRoot").value<QObject *>(),
                   "prepareNavigator()")
        .evaluate();
    QTRY_VERIFY(navigator());
    QCOMPARE(navigator()->property("currentItem").value<QQuickItem *>(), dashboard);
    // An item can lose the active focus when it gets a new parent; here it must be on the same
    // tile again without a further key press.
    QCOMPARE(focusedName(), QString("tile_movie"));
    QVERIFY(m_view->activeFocusItem()->property("visualFocus").toBool());
    QTest::keyClick(m_view.get(), Qt::Key_Down);
    QTRY_COMPARE(focusedName(), QString("playlistBar"));
    QVERIFY(m_view->activeFocusItem()->property("visualFocus").toBool());
}

void TestDashboardScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("scene"); // "page", "focus" (on a bar), "picker" or "exit"
    for (const QString language : {"en", "ar"}) {
        const QByteArray prefix = language.toLatin1() + ' ';
        QTest::newRow(prefix + "landscape") << language << QSize(1280, 720) << "page";
        QTest::newRow(prefix + "portrait") << language << QSize(420, 860) << "page";
        QTest::newRow(prefix + "focus") << language << QSize(1280, 720) << "focus";
        QTest::newRow(prefix + "picker") << language << QSize(1280, 720) << "picker";
        QTest::newRow(prefix + "exit") << language << QSize(1280, 720) << "exit";
    }
    // German gets one picture, in the layout where its label for managing playlists wraps onto a
    // second line.
    QTest::newRow("de landscape") << "de" << QSize(1280, 720) << "page";
}

void TestDashboardScreen::screenshots()
{
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(QString, scene);
    m_service->on(
        "GET", kAnnouncement,
        FakeService::json(
            200,
            R"({"success":true,"data":{"id":90,"type":"alert","title":"Scheduled maintenance","content":"The service will be unavailable on Sunday from 02:00 to 03:00."}})"));
    installLanguage(language);
    // The direction is passed on its own, since installing a translator does not mirror the
    // harness.
    open(size, language == "ar");
    waitLoaded();
    QTRY_VERIFY(find("banner")->isVisible());
    if (language == "ar")
        QCOMPARE(VisualTree::findNamed(find("tile_live"), "countLine")->property("text").toString(),
                 QString("2 قناة"));
    // All scenes start from this tile, so the key presses below lead to known places: Down twice
    // passes playlistBar and ends on favoritesBar.
    QTRY_COMPARE(focusedName(), QString("tile_live"));
    if (scene == "focus") {
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QTRY_COMPARE(focusedName(), QString("favoritesBar"));
    } else if (scene == "picker") {
        QTest::keyClick(m_view.get(), Qt::Key_Down);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        // opened turns true only after the enter transition, so the picture does not catch a
        // half-faded popup.
        QTRY_VERIFY(m_view->rootObject()
                        ->findChild<QObject *>("playlistPicker")
                        ->property("opened")
                        .toBool());
    } else if (scene == "exit") {
        click(find("exitButton"));
        QTRY_VERIFY(
            m_view->rootObject()->findChild<QObject *>("exitDialog")->property("opened").toBool());
    }
    const QString shape = size.width() > size.height() ? "landscape" : "portrait";
    // Page pictures are told apart by shape and the others by scene: dashboard_en_portrait.png,
    // dashboard_en_picker.png. Without the shape, the two page rows of a language would write to
    // the same name.
    const QString name = scene == "page"
                             ? QStringLiteral("dashboard_%1_%2.png").arg(language, shape)
                             : QStringLiteral("dashboard_%1_%2.png").arg(language, scene);
    // save() returns false when the picture cannot be written, for instance when the directory is
    // missing, and that fails the row.
    QVERIFY(m_view->grabWindow().save(QStringLiteral(TAVRIN_ARTIFACTS_DIR "/") + name));
}

QTEST_MAIN(TestDashboardScreen)
#include "test_dashboard_screen.moc"
