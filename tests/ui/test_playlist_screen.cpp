/*
 * Drives the playlist browser, the movie details, the favourites page and the whole application
 * root in windows with key and pointer events, then checks the page on top, the focused item, the
 * scroll and the address played. init() builds a profile and a scripted fake service; host() then
 * loads a small QML wrapper that pushes the wanted page with its inputs. The remote walk loads the
 * application root instead and keeps one window, profile and service over many data rows, so
 * init() and cleanup() step aside while m_walk is set. Windows must be destroyed before the
 * service and profile they use.
 */
#include "app/tavrin_app.h"
#include "core/localization/locale_controller.h"
#include "screens/browser/playlist_screen_state.h"
#include "screens/favorites_screen_state.h"
#include "screens/player/player_screen_state.h"
#include "services/channel_selection.h"
#include "services/favorites_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/qml_test_window.h"
#include "support/stream_server.h"
#include "support/test_profile.h"
#include "support/visual_tree.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The id appears again as plain text in kPlaylistPath, in the config reply of scriptService() and
// in the walk's "playlistChoice_7", so a new value has to be set in all of them.
constexpr qint64 kPlaylist = 7;
// Four times the five seconds QTest::qWaitFor waits by default, because leavePlayer() waits for
// the engine object itself to be destroyed, not just for the page to change.
constexpr int kEngineReleaseTimeoutMs = 20000;
// The scripted replies append to this prefix: "/channels", "/movie/11/info" and "/series/42/info".
const QByteArray kPlaylistPath = "/api/v1/web-player/playlist/7";

// Encodes a picture of one flat colour in memory. With no detail in it, a pixel taken anywhere
// inside the drawn picture can be compared with that colour, whatever the scaling.
QByteArray png(const QColor &color)
{
    // movieHeaderFillsItsCover() checks the painted picture against this 64 to 96 shape, so the
    // two places have to change together.
    QImage image(64, 96, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Served for both the poster and the news logo, so that artworkHasRoundedCorners() can look for
// one colour in a channel row and in a movie tile.
const QColor kPosterColor(200, 80, 40);

// A channel name a hostile playlist may carry: shown as it is, it loads nothing and styles
// nothing.
const QString kMarkupName =
    QStringLiteral("<font color=\"red\" size=\"7\">FREE</font><img src=\"file:///no/such.png\">");

// Compares channel by channel, not by total distance: against (200, 80, 40) the colour (212, 68,
// 40) still matches, while (213, 80, 40) does not.
bool nearColor(const QColor &a, const QColor &b)
{
    constexpr int kTolerance = 12;
    return qAbs(a.red() - b.red()) <= kTolerance && qAbs(a.green() - b.green()) <= kTolerance &&
           qAbs(a.blue() - b.blue()) <= kTolerance;
}

// The entry carries no "id"; catalogue() adds one where a details request needs it. Without a logo
// the key is still there, with an empty string.
ChannelEntry entry(const QString &name, const QString &type, const QString &category,
                   const QString &url, const QString &logo = QString())
{
    return {{"name", name},
            {"contentType", type},
            {"category", category},
            {"url", url},
            {"logo", logo}};
}

// Hosts one page on a navigator, mirrored like the application root for Arabic.
const char *kNavigatorQml = R"(
import QtQuick
import QtQuick.Controls
import Tavrin

Item {
    id: root
    required property string page
    required property var inputs
    readonly property alias navigator: stack
    LayoutMirroring.enabled: LocaleController.rightToLeft
    LayoutMirroring.childrenInherit: true
    StackView {
        id: stack
        anchors.fill: parent
        focus: true
        Component.onCompleted: stack.push(Qt.resolvedUrl("qrc:/qt/qml/Tavrin/qml/" + root.page + ".qml"), root.inputs)
    }
}
)";

} // namespace

// The playlist browser, the movie details and the favourites page in a window, driven by keys
// the way a remote control drives them, with pictures from a fake service.
class TestPlaylistScreen : public QObject
{
    Q_OBJECT

public:
    // What the remote walk checks of the list that has the keys, after each step.
    enum class Scroll
    {
        // The default of the act and step helpers, so a walk row mentions the scroll just where it
        // matters.
        Unchecked,
        // Compared with the view's originY rather than with 0, since the content of a Qt Quick
        // view may begin at another position.
        Top,
        Remembered, // scrolled down, and remembered for a later step
        // Needs an earlier row of the same walk with Remembered; until then the value compared
        // with is 0.
        AsRemembered,
    };
    Q_ENUM(Scroll)

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void remoteWalk_data();
    void remoteWalk();
    void artworkIsCachedAndFailuresShowPlaceholders();
    void favoritesPageOpensBrowserThatPlays();
    void sortSheetOpensFromTheHeaderAndSorts();
    void comingBackKeepsTheRowAndTheScroll_data();
    void comingBackKeepsTheRowAndTheScroll();
    void headerControlsShowTheirFocus_data();
    void headerControlsShowTheirFocus();
    void aClickedHeaderButtonLeavesTheKeysOnTheRow();
    void aClickMovesTheKeysToTheClickedRow_data();
    void aClickMovesTheKeysToTheClickedRow();
    void goingBackPutsTheKeysWhereTheUserCameFrom_data();
    void goingBackPutsTheKeysWhereTheUserCameFrom();
    void theArrowTowardsTheItemsLandsOnTheRow_data();
    void theArrowTowardsTheItemsLandsOnTheRow();
    void artworkHasRoundedCorners_data();
    void artworkHasRoundedCorners();
    void movieHeaderFillsItsCover_data();
    void movieHeaderFillsItsCover();
    void screenshots_data();
    void screenshots();

private:
    // Declared here and defined below, which is enough for the pointer m_walk. The definition has
    // to stay ahead of the functions that create or reset the walk.
    struct RemoteWalk;

    // Needs a running m_service, because the logo addresses are built from its base URL.
    ChannelList catalogue() const;
    // The test catalogue with a long live category ("Many", 60 channels playing `stream`) at
    // its end.
    ChannelList longCatalogue(const QUrl &stream) const;
    // Of each kind six entries in a category "First", then six in "Second"; each series has
    // one episode.
    static ChannelList twoFolders();
    // The browser on `entries` in a window of `size`, opened on `tab`.
    bool hostBrowserOn(QmlTestWindow &window, const ChannelList &entries, const QString &tab,
                       QSize size);
    void scriptService();
    void scriptChannels(const ChannelList &entries);
    bool host(QmlTestWindow &window, const QString &page, const QVariantMap &inputs);
    // The browser on the test catalogue, opened on `tab`.
    bool hostBrowser(QmlTestWindow &window, const QString &tab);
    QQuickItem *navigator(QmlTestWindow &window) const;
    QQuickItem *currentPage(QmlTestWindow &window) const;
    QString currentPageName(QmlTestWindow &window) const;
    void key(QmlTestWindow &window, Qt::Key key, int times = 1);
    // Beside the categories, a category chosen keeps the keys (`chosenRow`); the arrow towards
    // the items takes them over. Level by level the items have them already.
    void overToTheItems(QmlTestWindow &window, const QString &chosenRow);
    QString focusedName(QmlTestWindow &window) const;
    PlayerScreenState *openedPlayer(QmlTestWindow &window) const;
    bool leavePlayer(QmlTestWindow &window);

    // Lives as long as the test object, because host() loads Navigator.qml from it for each
    // window.
    QTemporaryDir m_files;
    // Made anew for each test outside the walk. Some tests depend on starting without favourites:
    // screenshots() toggles two entries, which stars them just if they were not starred before.
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
    // The remote walk's rows are the steps of one walk, in order: its window, profile and
    // service live from the first row to the last, or until a step fails.
    std::unique_ptr<RemoteWalk> m_walk;
    // Steps in one language's walk, set by remoteWalk_data(). Both languages run the same step
    // list, so one number serves for both.
    int m_walkSteps = 0;
    // Rows run so far, over both languages. remoteWalk() takes it modulo m_walkSteps, which holds
    // only while the rows run in the order of the table.
    int m_walkStep = 0;
};

// What has to outlive a single data row of the walk. Members are destroyed in reverse order, so
// the window, with its player, goes before the stream server it reads from.
struct TestPlaylistScreen::RemoteWalk
{
    // The long category's channels play, so that the player's overlay and drawer take the
    // pointer as they do for a user.
    StreamServer streams{QStringLiteral(TAVRIN_TEST_MEDIA_DIR)};
    QmlTestWindow window;
    // The list's contentY, written by the row marked Remembered and read by the rows marked
    // AsRemembered.
    double rememberedScroll = 0;
};

// Runs once, before the first init(), and writes the wrapper page that host() loads.
void TestPlaylistScreen::initTestCase()
{
    // The walks start after the first frame: the dashboard is already on the navigator.
    TavrinApp::instance()->markFirstScreenShown();
    // The file is closed, and so flushed, when this object goes out of scope at the end of the
    // function; the first host() call comes after that.
    QFile file(m_files.filePath("Navigator.qml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kNavigatorQml);
}

// Order matters here: the service must exist before its address is given to the profile, and
// before scriptService(), whose catalogue puts that address into the logos.
void TestPlaylistScreen::init()
{
    // A walk in progress goes on with the same window. A new profile or service here would pull
    // the stored token, the scripted replies and the favourites away from under it.
    if (m_walk)
        return;
    m_profile = std::make_unique<TestProfile>();
    // Puts the cache below this test's profile directory.
    // artworkIsCachedAndFailuresShowPlaceholders() expects exactly one request for a logo, and a
    // copy cached by an earlier test would make that zero. It is set before the test creates a
    // window, and so before an engine could pick another place.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
    scriptService();
}

// Tears down in the reverse order of use: the walk's window first, then the service it talks to,
// then the profile.
void TestPlaylistScreen::cleanup()
{
    // Between two good steps nothing is released. After a failed step the walk is dropped, so
    // init() builds a fresh profile for the next row, and remoteWalk() skips the rest of that
    // language because m_walk is null.
    if (m_walk && !QTest::currentTestFailed())
        return;
    m_walk.reset();
    m_service.reset();
    m_profile.reset();
}

// Tests pick entries by position (0 and 1 are the News channels, 3 and 4 the movies) and the walk
// expects fixed category rows, so add new entries at the end and check the walk's indexes
// afterwards.
ChannelList TestPlaylistScreen::catalogue() const
{
    // Of the pictures used below, "news.png" and "poster.png" are served and "missing.png" answers
    // 404, which gives the News category one row with a logo and one with a placeholder.
    const QString art = m_service->baseUrl().toString() + "/art/";
    ChannelList channels{entry("BBC News", "live", "News", "http://s/1", art + "news.png"),
                         entry("CNN", "live", "News", "http://s/2", art + "missing.png"),
                         entry(kMarkupName, "live", "Sport", "http://s/3"),
                         entry("Matrix", "movie", "Action", "http://s/m1", art + "poster.png"),
                         entry("Avatar", "movie", "Action", "http://s/m2", art + "missing.png"),
                         entry("Tides S01 E01", "series", "Drama", "http://s/t1"),
                         entry("Tides S01 E02", "series", "Drama", "http://s/t2"),
                         entry("Coast S01E01", "series", "Crime", "http://s/c1")};
    // Matches the "/movie/11/info" reply, so the first movie, Matrix, is the one whose details
    // page can show a plot.
    channels[3].insert("id", 11);
    // A series without an address of its own. Its id 42 leads to the "/series/42/info" reply,
    // which brings the episodes, unlike Tides and Coast, whose episodes are entries of the
    // catalogue.
    ChannelEntry harbour{
        {"name", "Harbour"}, {"contentType", "series"},   {"category", "Xtream"}, {"id", 42},
        {"url", ""},         {"logo", art + "poster.png"}};
    channels << harbour;
    return channels;
}

// The added channels come last, so "Many" is the last live category and the End key reaches it.
ChannelList TestPlaylistScreen::longCatalogue(const QUrl &stream) const
{
    ChannelList channels = catalogue();
    // The channels share one stream and differ in the query alone. Channel 57 gets an address
    // ending in "?many=57", which lets the walk tell which channel plays while the same file is
    // served.
    for (int i = 0; i < 60; ++i)
        channels << entry(QString("Channel %1").arg(i), "live", "Many",
                          stream.toString() + QString("?many=%1").arg(i));
    return channels;
}

ChannelList TestPlaylistScreen::twoFolders()
{
    ChannelList channels;
    for (const QString kind : {"live", "movie", "series"})
        for (const QString folder : {"First", "Second"})
            for (int i = 0; i < 6; ++i)
                channels << entry(QString("%1 %2%3").arg(folder).arg(i).arg(
                                      kind == QLatin1String("series") ? " S01 E01" : ""),
                                  kind, folder,
                                  QString("http://s/%1/%2/%3").arg(kind, folder).arg(i));
    return channels;
}

// The size is set before host() shows the window, so the page is laid out for it from the start.
// The tests use 1280 wide for the side-by-side layout and 720 for level by level.
bool TestPlaylistScreen::hostBrowserOn(QmlTestWindow &window, const ChannelList &entries,
                                       const QString &tab, QSize size)
{
    window.view().resize(size);
    return host(window, "PlaylistScreen",
                {{"playlistId", kPlaylist},
                 {"playlistName", "Demo"},
                 {"contentType", tab},
                 {"channels", QVariant::fromValue(ChannelSelection::fromEntries(entries))}});
}

// Feeds pages that fetch the channels themselves. Tests that host the browser directly hand it the
// entries as an input, but the walk starts at the dashboard with no channels, so it calls this
// again with the long catalogue before it loads the window.
void TestPlaylistScreen::scriptChannels(const ChannelList &entries)
{
    QJsonArray channels;
    for (const ChannelEntry &e : entries)
        channels.append(e);
    m_service->on(
        "GET", kPlaylistPath + "/channels",
        FakeService::json(
            200, QJsonDocument(QJsonObject{{"success", true}, {"channels", channels}}).toJson()));
}

// Sets the replies shared by the tests: pictures, movie and series details, the channels, the
// playlist list and the announcement. The ids and paths in them must agree with catalogue() and
// kPlaylistPath.
void TestPlaylistScreen::scriptService()
{
    // The JSON helper builds this reply too; its body is a PNG, so the content type is replaced
    // before the reply is registered.
    FakeService::Reply poster = FakeService::json(200, png(kPosterColor));
    poster.contentType = "image/png";
    m_service->on("GET", "/art/poster.png", poster);
    m_service->on("GET", "/art/news.png", poster);
    // Registered as an explicit 404, the case in which a row has to keep its placeholder.
    FakeService::Reply gone = FakeService::json(404, "gone");
    gone.contentType = "text/plain";
    m_service->on("GET", "/art/missing.png", gone);
    m_service->on(
        "GET", kPlaylistPath + "/movie/11/info",
        FakeService::json(
            200, R"({"success":true,"info":{"plot":"A hacker learns the truth.","cast":"K. Reeves",
                      "genre":"Sci-Fi","releaseDate":"1999","rating":"8.7","duration":"02:16:00","youtubeTrailer":"vKQi3bBA1y8"}})"));
    // Two episodes in season 1 and one in season 2, because screenshots() expects the season bar
    // to be visible. The last episode has an empty name, so the page also has to cope with that.
    m_service->on(
        "GET", kPlaylistPath + "/series/42/info",
        FakeService::json(
            200, R"({"success":true,"info":{"plot":"Fishermen and secrets.","cast":"A. Actor",
                      "genre":"Drama","releaseDate":"2021","rating":"7.9"},"episodes":[
                      {"name":"Arrival","url":"http://s/h11","season":1,"episodeNum":1},
                      {"name":"Storm","url":"http://s/h12","season":1,"episodeNum":2},
                      {"name":"","url":"http://s/h21","season":2,"episodeNum":1}]})"));
    scriptChannels(catalogue());
    // One active playlist with the id of kPlaylist: the walk opens the picker and expects
    // "playlistChoice_7" as its first row.
    m_service->on(
        "GET", "/api/v1/web-player/config",
        FakeService::json(
            200,
            R"({"success":true,"playlists":[{"id":7,"name":"Demo","type":"xtream","is_active":1}]})"));
    m_service->on("GET", "/api/v1/announcement/active",
                  FakeService::json(200, Fixtures::read("no_announcement")));
}

// Leaves the window at the size it has; a test that depends on the layout resizes it first or uses
// hostBrowserOn().
bool TestPlaylistScreen::hostBrowser(QmlTestWindow &window, const QString &tab)
{
    return host(window, "PlaylistScreen",
                {{"playlistId", kPlaylist},
                 {"playlistName", "Demo"},
                 {"contentType", tab},
                 {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}});
}

// Returns true once the window is exposed, so callers can send events at once. Wrap the call in
// QVERIFY: after false there may be no root item for navigator() to read.
bool TestPlaylistScreen::host(QmlTestWindow &window, const QString &page, const QVariantMap &inputs)
{
    // Both properties are declared required in the wrapper, so they have to be set before
    // setSource() creates the root object, or the creation fails.
    window.view().setInitialProperties({{"page", page}, {"inputs", inputs}});
    window.view().setSource(QUrl::fromLocalFile(m_files.filePath("Navigator.qml")));
    if (window.view().status() != QQuickView::Ready) {
        // Prints the QML errors, since the caller's QVERIFY would report nothing but a false
        // result.
        for (const QQmlError &error : window.view().errors())
            qWarning().noquote() << error.toString();
        return false;
    }
    window.view().show();
    return QTest::qWaitForWindowExposed(&window.view());
}

// Reads the "navigator" property of the root item. The wrapper page offers it as an alias, and the
// walk reads it from the application root as well, so both roots have to keep that name.
QQuickItem *TestPlaylistScreen::navigator(QmlTestWindow &window) const
{
    return window.root()->property("navigator").value<QQuickItem *>();
}

// Gives null while the navigator holds no page. Tests that have just opened or left a page wait
// for its name first and use the pointer afterwards.
QQuickItem *TestPlaylistScreen::currentPage(QmlTestWindow &window) const
{
    return navigator(window)->property("currentItem").value<QQuickItem *>();
}

// An empty name stands for no page, so the waiting macros can poll this while the navigator is
// still being filled.
QString TestPlaylistScreen::currentPageName(QmlTestWindow &window) const
{
    QQuickItem *page = currentPage(window);
    return page ? page->objectName() : QString();
}

// Meant for presses in a row without a check between them. The 30 ms after each press let the
// event loop move the focus, so that the next key reaches the newly focused item.
void TestPlaylistScreen::key(QmlTestWindow &window, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(&window.view(), key);
        QTest::qWait(30);
    }
}

// Called after a category was chosen. A failed wait in here returns from this helper alone, not
// from the test, so the callers check the focus on the first item themselves right afterwards.
void TestPlaylistScreen::overToTheItems(QmlTestWindow &window, const QString &chosenRow)
{
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    // Level by level, choosing the category has already moved the keys to the items, and one more
    // arrow would move past the first one.
    if (!browser->useMasterDetailLayout())
        return;
    // The arrow may be sent only once the chosen row has the keys; sent earlier it would go to
    // whatever had them before.
    QTRY_COMPARE(focusedName(window), chosenRow);
    // The columns swap sides in Arabic, so the items lie to the left there.
    key(window, window.locale()->rightToLeft() ? Qt::Key_Left : Qt::Key_Right);
}

// The name of the item that has the keys: the focused item itself or its nearest named
// ancestor (a delegate's inner parts carry no names).
QString TestPlaylistScreen::focusedName(QmlTestWindow &window) const
{
    // Climbs the visual parents. With the keys on an unnamed part inside "channelRow_3", the loop
    // goes up to that row and returns its name.
    for (QQuickItem *item = window.view().activeFocusItem(); item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            return item->objectName();
    }
    // Nothing has the keys, or no ancestor is named. The empty string fails a comparison without a
    // crash, so a waiting check simply tries again.
    return {};
}

// The real player page; its stream addresses lead nowhere, so only its inputs are checked.
PlayerScreenState *TestPlaylistScreen::openedPlayer(QmlTestWindow &window) const
{
    // Waits with the default timeout and returns null if the player does not come up; callers test
    // the pointer before they read from it.
    if (!QTest::qWaitFor([&] { return currentPageName(window) == QLatin1String("playerScreen"); }))
        return nullptr;
    return currentPage(window)->findChild<PlayerScreenState *>();
}

// Escape back to the browser; the player page releases its engine once it is gone.
bool TestPlaylistScreen::leavePlayer(QmlTestWindow &window)
{
    // Taken before Escape, because the page and its state may be gone right after it. QPointer
    // turns null when the engine object is destroyed, which is what the second wait looks for. The
    // player page must be on top when this is called.
    const QPointer<MpvEngine> engine =
        currentPage(window)->findChild<PlayerScreenState *>()->engine();
    key(window, Qt::Key_Escape);
    // The browser being back is not enough: a test that ended with the engine still alive would
    // tear down the window and the profile under it. The second wait starts only after the first
    // has succeeded.
    return QTest::qWaitFor(
               [&] { return currentPageName(window) == QLatin1String("playlistScreen"); }) &&
           QTest::qWaitFor([&] { return engine.isNull(); }, kEngineReleaseTimeoutMs);
}

// A remote's keys only, from the dashboard through its bars and the playlist picker into the
// browser, down a long category to a row, into the player, where the channel drawer opens by
// the menu key and by the pointer (with a search) and closes, and the page's keys zap, back
// onto that row where it was, to a movie's details and a series' episode and back, and to the
// favourites starred on the way; in English, then in Arabic with the arrows mirrored. One row
// per step: a key (or a pointer action), then the page on top, the browser's level (the
// player's: whether its drawer is open), what has the keys and the current row and scroll of
// the list or grid it belongs to.
void TestPlaylistScreen::remoteWalk_data()
{
    QTest::addColumn<QString>("language");
    // 0 presses nothing, as in the first step, which only checks where the walk starts, and in the
    // steps driven by the pointer.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pointer"); // "click:<object>" or "type:<text>" instead of a key
    QTest::addColumn<QString>("page");
    // On the player page this says whether the drawer is open. On other pages it is the browser's
    // navLevel(), and an empty value leaves it unchecked.
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("view"); // "player": the player's position in its list
    // Stays at -1 where no view is named, and is then not read.
    QTest::addColumn<int>("index");
    QTest::addColumn<Scroll>("scroll");
    // Compared with endsWith(), so a step that leaves it empty accepts any address, because every
    // string ends with an empty one.
    QTest::addColumn<QString>("playing"); // the end of the playing address
    const QString dashboard = "dashboardScreen";
    const QString browser = "playlistScreen";
    const QString player = "playerScreen";
    const QString details = "movieDetailScreen";
    const QString drawerOpen = "drawer open";
    const QString drawerClosed = "drawer closed";
    // Counting starts again with the table, so that its first row is step 0 and creates the
    // window.
    m_walkStep = 0;
    for (const QString language : {"en", "ar"}) {
        const bool mirrored = language == QLatin1String("ar");
        // Directions are named by reading order. "Over to its channels" is Right in English and
        // Left in Arabic, so one list of steps serves both languages.
        const int towardsEnd = mirrored ? Qt::Key_Left : Qt::Key_Right;
        const int towardsStart = mirrored ? Qt::Key_Right : Qt::Key_Left;
        int number = 0;
        // Adds one row. The values have to be streamed in the order of the columns above. The
        // running number becomes part of the tag, as in "en 01 dashboard: the first tile", which
        // keeps tags with the same text apart.
        const auto act = [&](const char *tag, int key, const QString &pointer, const QString &page,
                             const QString &level, const QString &focused, const QString &view = {},
                             int index = -1, Scroll scroll = Scroll::Unchecked,
                             const QString &playing = {}) {
            QTest::addRow("%s %02d %s", qPrintable(language), ++number, tag)
                << language << key << pointer << page << level << focused << view << index << scroll
                << playing;
        };
        // The usual case, a key without a pointer action.
        const auto step = [&](const char *tag, int key, const QString &page, const QString &level,
                              const QString &focused, const QString &view = {}, int index = -1,
                              Scroll scroll = Scroll::Unchecked, const QString &playing = {}) {
            act(tag, key, {}, page, level, focused, view, index, scroll, playing);
        };
        step("dashboard: the first tile", 0, dashboard, {}, "tile_live");
        step("down to the playlist bar", Qt::Key_Down, dashboard, {}, "playlistBar");
        step("down the bars", Qt::Key_Down, dashboard, {}, "favoritesBar");
        step("up the bars", Qt::Key_Up, dashboard, {}, "playlistBar");
        step("the picker takes the keys", Qt::Key_Return, dashboard, {}, "playlistChoice_7",
             "playlistPickerList", 0);
        step("a playlist chosen", Qt::Key_Return, dashboard, {}, "playlistBar");
        step("up to the tile", Qt::Key_Up, dashboard, {}, "tile_live");
        step("the browser", Qt::Key_Return, browser, "categories", "categoryRow___ALL__",
             "categoryList", 0);
        // Three fixed rows come before the categories of the playlist (all, continue, favourites),
        // then News, Sport and Many: index 3 + 2 = 5.
        step("the last category", Qt::Key_End, browser, "categories", "categoryRow_Many",
             "categoryList", 5);
        // The level is "items" already while the keys are still on the category: side by side,
        // choosing a category shows its channels without moving the focus.
        step("its channels beside", Qt::Key_Return, browser, "items", "categoryRow_Many",
             "categoryList", 5);
        step("over to its channels", towardsEnd, browser, "items", "channelRow_0", "itemList", 0,
             Scroll::Top);
        // The category has 60 channels, counted from 0, so End lands on 59.
        step("the last channel", Qt::Key_End, browser, "items", "channelRow_59", "itemList", 59);
        step("up a row", Qt::Key_Up, browser, "items", "channelRow_58", "itemList", 58);
        // Two rows above the end the list must be scrolled, which makes this a position worth
        // comparing after the player was open.
        step("up a row, scrolled", Qt::Key_Up, browser, "items", "channelRow_57", "itemList", 57,
             Scroll::Remembered);
        // The player takes the whole category as its list, so its position equals the row, 57, and
        // the address ends in that number too.
        step("the player", Qt::Key_Return, player, drawerClosed, player, "player", 57,
             Scroll::Unchecked, "many=57");
        step("the drawer by the menu key", Qt::Key_Menu, player, drawerOpen, player, "player", 57);
        act("its search by the pointer", 0, "click:drawerSearchButton", player, drawerOpen,
            "drawerSearchField", "player", 57);
        // The search text narrows what the drawer shows. The position of the playing channel has
        // to stay 57, since nothing was chosen.
        act("a search typed", 0, "type:57", player, drawerOpen, "drawerSearchField", "player", 57);
        act("closed by its close button", 0, "click:drawerCloseButton", player, drawerClosed,
            player, "player", 57);
        // With the drawer closed and the keys on the page, Up goes one channel on, from 57 to 58.
        step("Up zaps", Qt::Key_Up, player, drawerClosed, player, "player", 58, Scroll::Unchecked,
             "many=58");
        act("the drawer by the pointer", 0, "click:channelListButton", player, drawerOpen, player,
            "player", 58);
        step("closed by Escape", Qt::Key_Escape, player, drawerClosed, player, "player", 58);
        // Cancels the zap before, from 58 to 57, so that the channel played last and the row the
        // player was opened from are the same when the walk goes back.
        step("Down zaps back", Qt::Key_Down, player, drawerClosed, player, "player", 57,
             Scroll::Unchecked, "many=57");
        step("back on the same row, scrolled as before", Qt::Key_Escape, browser, "items",
             "channelRow_57", "itemList", 57, Scroll::AsRemembered);
        step("over to the star", towardsEnd, browser, "items", "starButton", "itemList", 57);
        // Starring must leave the list where it is: same index, same scroll, keys still on the
        // star.
        step("starred", Qt::Key_Return, browser, "items", "starButton", "itemList", 57,
             Scroll::AsRemembered);
        step("back to the row", towardsStart, browser, "items", "channelRow_57", "itemList", 57);
        step("the first channel", Qt::Key_Home, browser, "items", "channelRow_0", "itemList", 0,
             Scroll::Top);
        // From the first row Up leaves the list for the tab bar, while the level stays "items".
        step("up to the tabs", Qt::Key_Up, browser, "items", "tab_live");
        step("over to the movies", towardsEnd, browser, "items", "tab_movie");
        // Choosing a tab starts over at its categories, with the first row focused, although the
        // live tab was left at the level of its items.
        step("the movie tab", Qt::Key_Return, browser, "categories", "categoryRow___ALL__",
             "categoryList", 0);
        // The three fixed rows come first again, so Action, the only movie category of the
        // catalogue, has index 3.
        step("its last category", Qt::Key_End, browser, "categories", "categoryRow_Action",
             "categoryList", 3);
        step("its movies beside", Qt::Key_Return, browser, "items", "categoryRow_Action",
             "categoryList", 3);
        step("over to its movies", towardsEnd, browser, "items", "tile_0", "itemGrid", 0);
        step("the next movie", towardsEnd, browser, "items", "tile_1", "itemGrid", 1);
        step("back to the first", towardsStart, browser, "items", "tile_0", "itemGrid", 0);
        step("the details", Qt::Key_Return, details, {}, "playButton");
        step("back on the tile", Qt::Key_Escape, browser, "items", "tile_0", "itemGrid", 0);
        // The second favourite of the walk, after channel 57; the tile keeps the keys. The last
        // two steps expect both on the favourites page.
        step("starred by the menu key", Qt::Key_Menu, browser, "items", "tile_0", "itemGrid", 0);
        step("back on the category", Qt::Key_Escape, browser, "categories", "categoryRow_Action",
             "categoryList", 3);
        step("the first category", Qt::Key_Home, browser, "categories", "categoryRow___ALL__",
             "categoryList", 0);
        step("up to the tabs", Qt::Key_Up, browser, "categories", "tab_movie");
        step("over to the series", towardsEnd, browser, "categories", "tab_series");
        step("the series tab", Qt::Key_Return, browser, "categories", "categoryRow___ALL__",
             "categoryList", 0);
        step("down the categories", Qt::Key_Down, browser, "categories", "categoryRow___CONTINUE__",
             "categoryList", 1);
        step("down the categories", Qt::Key_Down, browser, "categories",
             "categoryRow___FAVORITES__", "categoryList", 2);
        step("down to a category", Qt::Key_Down, browser, "categories", "categoryRow_Drama",
             "categoryList", 3);
        step("its series beside", Qt::Key_Return, browser, "items", "categoryRow_Drama",
             "categoryList", 3);
        step("over to its series", towardsEnd, browser, "items", "tile_0", "itemGrid", 0);
        // The two Tides entries share one tile, because their names differ only in the episode
        // part. Opening the tile therefore lists two episode rows.
        step("its episodes", Qt::Key_Return, browser, "episodes", "episodeRow_0", "episodeList", 0);
        step("the second episode", Qt::Key_Down, browser, "episodes", "episodeRow_1", "episodeList",
             1);
        step("the player", Qt::Key_Return, player, drawerClosed, player, "player", 1,
             Scroll::Unchecked, "http://s/t2");
        step("back on the episode", Qt::Key_Escape, browser, "episodes", "episodeRow_1",
             "episodeList", 1);
        step("back on the series", Qt::Key_Escape, browser, "items", "tile_0", "itemGrid", 0);
        step("back on the category", Qt::Key_Escape, browser, "categories", "categoryRow_Drama",
             "categoryList", 3);
        // At the categories there is no level left to go up, so Escape leaves the browser. The
        // dashboard puts the keys back on the tile that opened it.
        step("back on the dashboard's tile", Qt::Key_Escape, dashboard, {}, "tile_live");
        step("down to the bars", Qt::Key_Down, dashboard, {}, "playlistBar");
        step("down the bars", Qt::Key_Down, dashboard, {}, "favoritesBar");
        step("the favourites", Qt::Key_Return, "favoritesScreen", {}, "favoriteCard_0",
             "favoriteList", 0);
        step("both starred", Qt::Key_Down, "favoritesScreen", {}, "favoriteCard_1", "favoriteList",
             1);
        // Comes to 60 for each language.
        m_walkSteps = number;
    }
}

// Performs the action of one row, then waits for the page and the focus before it reads anything
// else: the plain comparisons further down do not wait and count on a settled state. QVERIFY and
// its like return from the function, so a failed step never reaches the reset at the end;
// cleanup() does it then.
void TestPlaylistScreen::remoteWalk()
{
    QFETCH(QString, language);
    QFETCH(int, key);
    QFETCH(QString, pointer);
    QFETCH(QString, page);
    QFETCH(QString, level);
    QFETCH(QString, focused);
    QFETCH(QString, view);
    QFETCH(int, index);
    QFETCH(Scroll, scroll);
    QFETCH(QString, playing);
    constexpr int kStepTimeoutMs = 15000;
    // Gives the place in the current language's walk. The 61st row runs with m_walkStep at 60, and
    // 60 % 60 is 0, so the Arabic walk starts with a window of its own.
    const int step = m_walkStep++ % m_walkSteps;
    if (step == 0) {
        m_walk = std::make_unique<RemoteWalk>();
        // A minute long: the channel plays on through the walk's steps in the player.
        scriptChannels(longCatalogue(m_walk->streams.url(QStringLiteral("/minute.ts"))));
        // The language is set before the load, so the pages are built mirrored from the start.
        m_walk->window.locale()->setLocale(language);
        QVERIFY(m_walk->window.load("AppRoot",
                                    {{"entryScreen", int(TavrinApp::EntryScreen::Dashboard)}}));
    } else if (!m_walk) {
        // cleanup() dropped the walk after a failed step. The later steps depend on where that one
        // should have led, so they would fail without telling anything new.
        QSKIP("The walk stopped at an earlier step.");
    }
    QmlTestWindow &window = m_walk->window;
    if (pointer.startsWith(QLatin1String("click:"))) {
        // Looks below the window's content item and not just in the current page, so a target in
        // an overlay is found as well. "click:drawerCloseButton" gives the name
        // "drawerCloseButton".
        QQuickItem *target =
            VisualTree::findNamed(window.view().contentItem(), pointer.mid(int(strlen("click:"))));
        QVERIFY(target && target->isVisible());
        // Sent as a real event to the middle of the item, in window coordinates, so anything lying
        // on top of the target takes the click as it would for a user.
        QTest::mouseClick(
            &window.view(), Qt::LeftButton, {},
            target->mapToScene({target->width() / 2, target->height() / 2}).toPoint());
    } else if (pointer.startsWith(QLatin1String("type:"))) {
        // The letters go to the item that has the keys, here the search field clicked one step
        // before.
        for (QChar letter : pointer.mid(int(strlen("type:"))))
            QTest::keyClick(&window.view(), letter.toLatin1());
    } else if (key != 0) {
        QTest::keyClick(&window.view(), Qt::Key(key));
    }
    QTRY_COMPARE_WITH_TIMEOUT(currentPageName(window), page, kStepTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(window), focused, kStepTimeoutMs);
    if (page == QLatin1String("dashboardScreen")) {
        // A remote user must see where the keys are, also after coming back.
        const auto focusShown = [&window] {
            // An item without a visualFocus property gives an invalid value and passes; one that
            // has the property must have it set.
            const QVariant shown = window.view().activeFocusItem()->property("visualFocus");
            return !shown.isValid() || shown.toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(focusShown(), kStepTimeoutMs);
    }
    if (page == QLatin1String("playerScreen")) {
        PlayerScreenState *player = openedPlayer(window);
        QVERIFY(player);
        QTRY_VERIFY_WITH_TIMEOUT(player->currentUrl().endsWith(playing), kStepTimeoutMs);
        // Read without waiting, as the address checked just before has already changed to the
        // expected one where the step names it.
        QCOMPARE(player->currentIndex(), index);
        QCOMPARE(player->drawer()->isOpen(), level == QLatin1String("drawer open"));
        // What the pointer does next needs the picture up: the loading overlay takes taps.
        if (player->currentUrl().contains(QLatin1String("many=")))
            QTRY_VERIFY_WITH_TIMEOUT(!player->session()->isLoading(), kStepTimeoutMs);
    } else {
        if (!level.isEmpty())
            QCOMPARE(currentPage(window)->findChild<PlaylistScreenState *>()->navLevel(), level);
        if (!view.isEmpty()) {
            // Under the window's content item: the page, and the overlay with the sheets.
            QQuickItem *list = VisualTree::findNamed(window.view().contentItem(), view);
            QVERIFY(list);
            // The focus check covers the item, this one the view's own idea of its current row.
            // The two can differ, and the arrows go on from this index.
            QCOMPARE(list->property("currentIndex").toInt(), index);
            const double top = list->property("originY").toDouble();
            const double contentY = list->property("contentY").toDouble();
            if (scroll == Scroll::Top)
                QCOMPARE(contentY, top);
            if (scroll == Scroll::Remembered) {
                // Guards the later comparisons: had the list not scrolled at all, a view that
                // jumps back to the top on return would still match the remembered value.
                QVERIFY(contentY > top);
                m_walk->rememberedScroll = contentY;
            }
            if (scroll == Scroll::AsRemembered)
                QCOMPARE(contentY, m_walk->rememberedScroll);
        }
    }
    // No hint of the dashboard's title bar over another page (a pointer may rest where the
    // dashboard had a button).
    if (page != QLatin1String("dashboardScreen"))
        for (QObject *hint : window.root()->findChildren<QObject *>("titleBarHint"))
            QTRY_VERIFY(!hint->property("visible").toBool());
    // Names from the playlist (one of them markup) are plain text on every screen.
    QCOMPARE(VisualTree::textsReadAsMarkup(window.view().contentItem()), QStringList());
    // The picture once the pages stopped moving.
    QTRY_VERIFY(!navigator(window)->property("busy").toBool());
    // A short pause after the page transition has ended, so the picture shows the finished page.
    QTest::qWait(50);
    // Numbered from 1 with two digits, as in "remote_walk_en_01", so the pictures sort in walk
    // order and match the row tags.
    window.saveScreenshot(
        QStringLiteral("remote_walk_%1_%2").arg(language).arg(step + 1, 2, 10, QLatin1Char('0')));
    // With the walk gone, cleanup() releases the service and the profile too, and the next
    // language starts without the favourites starred in this one.
    if (step == m_walkSteps - 1)
        m_walk.reset();
}

// Side by side, the arrow from the categories towards the items lands on the first row, not
// on its star, whether the category was chosen with Enter or only walked to; Enter then plays.
void TestPlaylistScreen::theArrowTowardsTheItemsLandsOnTheRow_data()
{
    QTest::addColumn<QString>("language");
    // Chosen or not, the arrow has to land on the same row, although the items beside the
    // categories differ: News in one case, all channels in the other.
    QTest::addColumn<bool>("chosen");
    for (const char *language : {"en", "ar"}) {
        QTest::addRow("%s, chosen with Enter", language) << language << true;
        QTest::addRow("%s, walked to", language) << language << false;
    }
}

void TestPlaylistScreen::theArrowTowardsTheItemsLandsOnTheRow()
{
    QFETCH(QString, language);
    QFETCH(bool, chosen);
    QmlTestWindow window;
    window.locale()->setLocale(language);
    QVERIFY(hostBrowserOn(window, catalogue(), "live", QSize(1280, 720)));
    QTRY_COMPARE(focusedName(window), QString("categoryRow___ALL__"));
    // Three steps down pass the continue and favourites rows and reach News, the first category of
    // the playlist.
    key(window, Qt::Key_Down, 3);
    QTRY_COMPARE(focusedName(window), QString("categoryRow_News"));
    if (chosen)
        key(window, Qt::Key_Return);
    // Merely walking to a category does not show it, so the items still belong to the "__ALL__"
    // row.
    QTRY_COMPARE(currentPage(window)->findChild<PlaylistScreenState *>()->shownCategory(),
                 chosen ? QString("News") : QString("__ALL__"));
    key(window, language == QLatin1String("ar") ? Qt::Key_Left : Qt::Key_Right);
    QTRY_COMPARE(focusedName(window), QString("channelRow_0"));
    window.saveScreenshot(
        QStringLiteral("items_first_stop_%1_%2")
            .arg(language, chosen ? QStringLiteral("chosen") : QStringLiteral("walked")));
    key(window, Qt::Key_Return);
    const PlayerScreenState *player = openedPlayer(window);
    QVERIFY(player);
    // BBC News is the first channel both in News and in the full list, so one address fits both
    // cases.
    QCOMPARE(player->currentUrl(), QString("http://s/1"));
    // Had the arrow landed on the star, Return would have starred the channel instead of playing
    // it.
    QVERIFY(FavoritesService::getFavorites(kPlaylist).isEmpty());
    QVERIFY(leavePlayer(window));
}

// The sort sheet is made on its first opening; the second opening shows the same sheet with
// the order chosen the first time.
void TestPlaylistScreen::sortSheetOpensFromTheHeaderAndSorts()
{
    QmlTestWindow window;
    QVERIFY(hostBrowser(window, "live"));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow___ALL__"));

    // The same button is used for both openings; the header stays while the sheet opens and
    // closes.
    QQuickItem *sortButton = VisualTree::findNamed(currentPage(window), "sortButton");
    // The Tab reason makes the control treat the focus as coming from the keyboard, as it does
    // with a remote.
    sortButton->forceActiveFocus(Qt::TabFocusReason);
    key(window, Qt::Key_Return);
    // Looked up again on each try, because the sheet does not exist before its first opening.
    // "opened" turns true only after the opening transition, and keys sent during it could go
    // astray.
    QTRY_VERIFY(window.root()->findChild<QObject *>("sortSheet") &&
                window.root()->findChild<QObject *>("sortSheet")->property("opened").toBool());
    QObject *sheet = window.root()->findChild<QObject *>("sortSheet");
    QTRY_VERIFY(window.view().activeFocusItem() &&
                window.view().activeFocusItem()->objectName() == "sortOption_default");
    // One option below the default is "name_asc", which Return chooses.
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Return);
    QCOMPARE(browser->sortOrder(), QString("name_asc"));
    QTRY_VERIFY(!sheet->property("visible").toBool());
    // After a choice the keys go to the first category and not back to the sort button.
    QTRY_VERIFY(
        VisualTree::findNamed(currentPage(window), "categoryRow___ALL__")->hasActiveFocus());

    sortButton->forceActiveFocus(Qt::TabFocusReason);
    key(window, Qt::Key_Return);
    QTRY_VERIFY(sheet->property("opened").toBool());
    // A second object with this name would mean that the sheet was made anew and the first one
    // left behind.
    QCOMPARE(window.root()->findChildren<QObject *>("sortSheet").size(), 1);
    // The sheet opens on the order in use, not on its first option.
    QTRY_VERIFY(window.view().activeFocusItem() &&
                window.view().activeFocusItem()->objectName() == "sortOption_name_asc");
    // Escape closes the sheet without choosing, so the order must not change.
    key(window, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(browser->sortOrder(), QString("name_asc"));
}

// Shows the same two rows in two windows, one after the other, and counts the logo requests over
// both visits.
void TestPlaylistScreen::artworkIsCachedAndFailuresShowPlaceholders()
{
    const QVariantMap inputs{
        {"playlistId", kPlaylist},
        {"playlistName", "Demo"},
        {"contentType", "live"},
        {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}};
    // The window is local to the loop body, so the first one and its engine are destroyed before
    // the second starts. An image kept in memory by the first engine can't serve the second visit.
    for (int visit = 0; visit < 2; ++visit) {
        QmlTestWindow window;
        QVERIFY(host(window, "PlaylistScreen", inputs));
        auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
        browser->chooseCategory("News");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "channelRow_1"));
        QCOMPARE(
            VisualTree::findNamed(currentPage(window), "channelRow_1")->property("name").toString(),
            QString("CNN"));
        // Row 0 is BBC News, whose logo is served; row 1 is CNN, whose logo answers 404.
        QQuickItem *loaded = VisualTree::findNamed(
            VisualTree::findNamed(currentPage(window), "channelRow_0"), "rowLogo");
        QQuickItem *failed = VisualTree::findNamed(
            VisualTree::findNamed(currentPage(window), "channelRow_1"), "rowLogo");
        QTRY_VERIFY(loaded->property("loaded").toBool());
        QTRY_VERIFY(!failed->property("loaded").toBool());
        QVERIFY(VisualTree::findNamed(failed, "placeholder")->isVisible());
        QVERIFY(!VisualTree::findNamed(loaded, "placeholder")->isVisible());
    }
    // The second visit, in a new engine, takes the logo from the disk cache.
    QCOMPARE(m_service->requestsTo("/art/news.png").size(), 1);
}

void TestPlaylistScreen::favoritesPageOpensBrowserThatPlays()
{
    const ChannelList channels = catalogue();
    // Avatar without its kind, as a stored favourite may be. It is placed second, so that one Down
    // reaches it.
    ChannelEntry storedWithoutKind = channels.at(4);
    storedWithoutKind.remove("contentType");
    const ChannelList favorites{channels.at(1), storedWithoutKind};
    QmlTestWindow window;
    QVERIFY(host(window, "FavoritesScreen",
                 {{"favorites", QVariant::fromValue(favorites)},
                  {"playlistId", kPlaylist},
                  {"playlistName", "Demo"},
                  {"channels", QVariant::fromValue(ChannelSelection::fromEntries(channels))}}));
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "favoriteCard_1"));
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Return);
    // The browser opens on the live tab ("live" when the kind is missing) and plays at once.
    const PlayerScreenState *player = openedPlayer(window);
    QVERIFY(player);
    // The address is Avatar's, which shows that the second card was opened and not the first.
    QCOMPARE(player->currentUrl(), QString("http://s/m2"));
    // The missing kind counts as "live", even though the same entry is a movie in the channels
    // handed to the page.
    QCOMPARE(player->inputs()->contentType(), QString("live"));
    QVERIFY(leavePlayer(window));
    QCOMPARE(currentPage(window)->findChild<PlaylistScreenState *>()->activeTab(), QString("live"));
    // The browser was opened straight at its player, and one Escape then has to lead out of it,
    // back to the favourites.
    key(window, Qt::Key_Escape);
    QTRY_COMPARE(currentPageName(window), QString("favoritesScreen"));
}

void TestPlaylistScreen::comingBackKeepsTheRowAndTheScroll_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("coveringPage");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QList<int>>("scrollKeys");
    // How far a Page Down goes depends on the layout, so the test reads the resulting index
    // instead of expecting a fixed one.
    const QList<int> pagesDown{Qt::Key_PageDown, Qt::Key_PageDown};
    // Scrolled to its end: a view that grew while hidden would scroll back to fit.
    const QList<int> nearTheEnd{Qt::Key_End, Qt::Key_Up, Qt::Key_Up};
    QTest::newRow("channel row, player, side by side")
        << "live"
        << "itemList"
        << "channelRow_"
        << "playerScreen" << QSize(1280, 720) << pagesDown;
    QTest::newRow("channel row, player, level by level")
        << "live"
        << "itemList"
        << "channelRow_"
        << "playerScreen" << QSize(720, 720) << pagesDown;
    QTest::newRow("channel row near the end, player, side by side")
        << "live"
        << "itemList"
        << "channelRow_"
        << "playerScreen" << QSize(1280, 720) << nearTheEnd;
    QTest::newRow("movie tile, details, side by side")
        << "movie"
        << "itemGrid"
        << "tile_"
        << "movieDetailScreen" << QSize(1280, 720) << pagesDown;
    QTest::newRow("movie tile near the end, details, level by level")
        << "movie"
        << "itemGrid"
        << "tile_"
        << "movieDetailScreen" << QSize(720, 720) << nearTheEnd;
}

// Compares index and scroll before and after another page covered the browser. The list pointer is
// kept across that time, because the navigator keeps the covered page alive and its state is
// exactly what is tested.
void TestPlaylistScreen::comingBackKeepsTheRowAndTheScroll()
{
    QFETCH(QString, tab);
    QFETCH(QString, view);
    QFETCH(QString, row);
    QFETCH(QString, coveringPage);
    QFETCH(QSize, windowSize);
    QFETCH(QList<int>, scrollKeys);
    ChannelList channels;
    // Eighty entries of the tab's own kind, so the same data fills the channel list or the movie
    // grid; the last index is 79.
    for (int i = 0; i < 80; ++i)
        channels << entry(QString("Item %1").arg(i), tab, "Many",
                          QString("http://s/many/%1").arg(i));
    QmlTestWindow window;
    window.view().resize(windowSize);
    QVERIFY(host(window, "PlaylistScreen",
                 {{"playlistId", kPlaylist},
                  {"playlistName", "Demo"},
                  {"contentType", tab},
                  {"channels", QVariant::fromValue(ChannelSelection::fromEntries(channels))}}));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow_Many"));
    browser->chooseCategory("Many");
    overToTheItems(window, "categoryRow_Many");
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), row + "0") &&
                VisualTree::findNamed(currentPage(window), row + "0")->hasActiveFocus());
    // Down the list: Page Down moves by what is in view, End to the last row.
    for (int pressed : scrollKeys)
        key(window, Qt::Key(pressed));
    QQuickItem *list = VisualTree::findNamed(currentPage(window), view);
    const int current = list->property("currentIndex").toInt();
    // Makes sure the keys really moved down the list. At row 0 a list that forgot its place would
    // pass as well.
    QVERIFY(current > 10);
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), row + QString::number(current)) &&
                VisualTree::findNamed(currentPage(window), row + QString::number(current))
                    ->hasActiveFocus());
    const double scrolled = list->property("contentY").toDouble();
    QVERIFY(scrolled > 0);
    // A star set meanwhile changes the star, not the list.
    FavoritesService::toggleFavorite(kPlaylist, channels.at(2));

    // Kept because currentPage() returns the covering page from now on.
    QQuickItem *browserPage = currentPage(window);
    key(window, Qt::Key_Return);
    QTRY_COMPARE(currentPageName(window), coveringPage);
    // A while on the covering page: the browser is hidden under it when the user comes back.
    QTRY_VERIFY(!browserPage->isVisible());
    if (coveringPage == QLatin1String("playerScreen")) {
        QVERIFY(leavePlayer(window));
    } else {
        key(window, Qt::Key_Escape);
        QTRY_COMPARE(currentPageName(window), QString("playlistScreen"));
    }
    const QString focusedRow = row + QString::number(current);
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), focusedRow) &&
                VisualTree::findNamed(currentPage(window), focusedRow)->hasActiveFocus());
    QCOMPARE(list->property("currentIndex").toInt(), current);
    QCOMPARE(list->property("contentY").toDouble(), scrolled);
    // The player may have changed favourites: they are read again, in place.
    if (coveringPage == QLatin1String("playerScreen"))
        QVERIFY(browser->isFavorite("http://s/many/2"));
    // The view has to stay usable after it comes back, so both ends must still be reachable with
    // the focus following.
    key(window, Qt::Key_End);
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), row + "79") &&
                VisualTree::findNamed(currentPage(window), row + "79")->hasActiveFocus());
    key(window, Qt::Key_Home);
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), row + "0") &&
                VisualTree::findNamed(currentPage(window), row + "0")->hasActiveFocus());
}

// Each key of a remote in turn, and the control that has the keys after it: the walk reaches
// every header control and leaves it the way it came; a focused button shows its ring.
void TestPlaylistScreen::headerControlsShowTheirFocus_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("searchOpen");
    // Runs in parallel with "focused": the name at a position is what must have the keys after the
    // key at that position, so both lists need the same length.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("focused");
    // The arrows move along the tabs first, then past their ends onto the buttons; back in
    // the bar from below, the keys land on the active tab again.
    const QList<int> walk{Qt::Key_Up,    Qt::Key_Left,  Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Down,  Qt::Key_Up};
    // Swaps Left and Right and keeps Up and Down. The expected controls stay the same, because the
    // mirrored bar has the same reading order.
    QList<int> mirroredWalk;
    for (int key : walk)
        mirroredWalk << (key == Qt::Key_Left    ? Qt::Key_Right
                         : key == Qt::Key_Right ? Qt::Key_Left
                                                : key);
    // Eleven names for the eleven keys. The last Right finds nothing further, so "searchButton"
    // appears twice: the bar does not wrap round.
    const QStringList reached{
        "tab_live", "backButton", "tab_live",     "tab_movie",    "tab_series",
        "tab_fav",  "sortButton", "searchButton", "searchButton", "categoryRow___ALL__",
        "tab_live"};
    QTest::newRow("button row, side by side")
        << "en" << QSize(1280, 720) << QString() << false << walk << reached;
    QTest::newRow("button row, mirrored")
        << "ar" << QSize(1280, 720) << QString() << false << mirroredWalk << reached;
    // Level by level a path bar lies between the tabs and the rows, so two Ups from the first
    // channel reach the tabs by way of its Back button. Return on that button leads to the
    // category that was left.
    QTest::newRow("path bar, level by level")
        << "en" << QSize(720, 720) << "News" << false
        << QList<int>{Qt::Key_Up,   Qt::Key_Up, Qt::Key_Down,
                      Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}
        << QStringList{"pathBackButton", "tab_live",       "pathBackButton",
                       "channelRow_0",   "pathBackButton", "categoryRow_News"};
    // With the search open, its field is one more stop between the path bar and the header
    // buttons, on the way up and on the way down.
    QTest::newRow("search field, level by level")
        << "en" << QSize(720, 720) << "News" << true
        << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
        << QStringList{"pathBackButton", "searchField",    "searchButton",
                       "searchField",    "pathBackButton", "channelRow_0"};
}

void TestPlaylistScreen::headerControlsShowTheirFocus()
{
    QFETCH(QString, language);
    QFETCH(QSize, windowSize);
    QFETCH(QString, category);
    QFETCH(bool, searchOpen);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, focused);
    QmlTestWindow window;
    window.locale()->setLocale(language);
    window.view().resize(windowSize);
    QVERIFY(hostBrowser(window, "live"));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow_News"));
    // The body's first row has the keys as a remote finds it.
    const QString startRow = category.isEmpty() ? "categoryRow___ALL__" : "channelRow_0";
    if (!category.isEmpty())
        browser->chooseCategory(category);
    // The arrows start from whatever has the keys, so the walk begins only after the expected row
    // got them.
    QTRY_COMPARE(focusedName(window), startRow);
    if (searchOpen) {
        browser->toggleSearch();
        QTRY_COMPARE(focusedName(window), QString("searchField"));
        // Opening the search moved the keys into its field. They are put back on the row, so that
        // the walk meets the field from below.
        VisualTree::findNamed(currentPage(window), startRow)->forceActiveFocus();
    }
    for (qsizetype i = 0; i < keys.size(); ++i) {
        key(window, Qt::Key(keys.at(i)));
        QTRY_COMPARE(focusedName(window), focused.at(i));
        QQuickItem *control = VisualTree::findNamed(currentPage(window), focused.at(i));
        // Every focused button shows its ring; rows, tabs and the field have their own marks.
        if (!focused.at(i).endsWith("Button"))
            continue;
        QQuickItem *ring = VisualTree::findNamed(control, "focusRing");
        // A ring that exists but is hidden or thinner than 2 would not be seen from a distance, so
        // presence alone is not accepted. The border is a grouped property and is read through its
        // own object.
        QVERIFY2(ring && ring->isVisible() &&
                     ring->property("border").value<QObject *>()->property("width").toReal() >= 2,
                 qPrintable(focused.at(i)));
    }
}

// A pointer click on the preview's star stars the previewed channel once and leaves the keys
// on the row (the clicked one): Return then plays that row, it never stars again through a
// button the user cannot see as focused.
void TestPlaylistScreen::aClickedHeaderButtonLeavesTheKeysOnTheRow()
{
    QmlTestWindow window;
    window.view().resize(1280, 720);
    QVERIFY(hostBrowser(window, "live"));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow_News"));
    browser->chooseCategory("News");
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "channelRow_1"));
    overToTheItems(window, "categoryRow_News");
    QTRY_COMPARE(focusedName(window), QString("channelRow_0"));
    QQuickItem *row = VisualTree::findNamed(currentPage(window), "channelRow_1");
    // Side by side, the first click on a row only previews the channel; the click moves the keys
    // from row 0 to this row.
    QTest::mouseClick(&window.view(), Qt::LeftButton, {},
                      row->mapToScene({row->width() / 2, row->height() / 2}).toPoint());
    QQuickItem *star = VisualTree::findNamed(currentPage(window), "previewStarButton");
    QTRY_VERIFY(star->isVisible());
    QTest::mouseClick(&window.view(), Qt::LeftButton, {},
                      star->mapToScene({star->width() / 2, star->height() / 2}).toPoint());
    QTRY_VERIFY(browser->isFavorite("http://s/2"));
    // The star was clicked, yet the keys have to stay on the row it belongs to.
    QCOMPARE(focusedName(window), QString("channelRow_1"));

    key(window, Qt::Key_Return);
    const PlayerScreenState *player = openedPlayer(window);
    QVERIFY(player);
    QCOMPARE(player->currentUrl(), QString("http://s/2"));
    // A star pressed a second time would take the favourite away, so its still being set shows
    // that Return did not reach the button.
    QVERIFY(browser->isFavorite("http://s/2"));
    QVERIFY(!browser->isFavorite("http://s/1"));
    QVERIFY(leavePlayer(window));
}

// A click on a row or tile of the browser moves the keys onto it, whatever it does besides
// (preview, play, open the details): Return and the arrows then go on from the clicked one.
void TestPlaylistScreen::aClickMovesTheKeysToTheClickedRow_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("clicked");
    // Empty where the click only previews. Level by level there is no preview beside the list, so
    // the same click opens the player.
    QTest::addColumn<QString>("coveringPage"); // opened by the click, left by Escape
    QTest::addColumn<int>("nextKey");
    QTest::addColumn<QString>("nextFocused"); // "playerScreen": the player plays the clicked row
    QTest::newRow("previewed channel row, then Return")
        << "live" << QSize(1280, 720) << "channelRow_2" << QString() << int(Qt::Key_Return)
        << "playerScreen";
    QTest::newRow("previewed channel row, then Down")
        << "live" << QSize(1280, 720) << "channelRow_2" << QString() << int(Qt::Key_Down)
        << "channelRow_3";
    QTest::newRow("played channel row, level by level")
        << "live" << QSize(720, 720) << "channelRow_2"
        << "playerScreen" << int(Qt::Key_Down) << "channelRow_3";
    QTest::newRow("movie tile, side by side")
        << "movie" << QSize(1280, 720) << "tile_2"
        << "movieDetailScreen" << int(Qt::Key_Right) << "tile_3";
}

// Clicks the third item while the first has the keys, leaves the page the click may have opened,
// and then presses one key to show from where the browser goes on.
void TestPlaylistScreen::aClickMovesTheKeysToTheClickedRow()
{
    QFETCH(QString, tab);
    QFETCH(QSize, windowSize);
    QFETCH(QString, clicked);
    QFETCH(QString, coveringPage);
    QFETCH(int, nextKey);
    QFETCH(QString, nextFocused);
    QmlTestWindow window;
    QVERIFY(hostBrowserOn(window, twoFolders(), tab, windowSize));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow_Second"));
    browser->chooseCategory("Second");
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), clicked));
    overToTheItems(window, "categoryRow_Second");
    // Cuts after the last underscore: "channelRow_2" becomes "channelRow_0". Starting on another
    // row than the clicked one is what gives the check its meaning.
    const QString first = clicked.left(clicked.lastIndexOf('_') + 1) + "0";
    QTRY_COMPARE(focusedName(window), first);

    QQuickItem *item = VisualTree::findNamed(currentPage(window), clicked);
    QTest::mouseClick(&window.view(), Qt::LeftButton, {},
                      item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    if (!coveringPage.isEmpty()) {
        QTRY_COMPARE(currentPageName(window), coveringPage);
        if (coveringPage == QLatin1String("playerScreen")) {
            QVERIFY(leavePlayer(window));
        } else {
            key(window, Qt::Key_Escape);
            QTRY_COMPARE(currentPageName(window), QString("playlistScreen"));
        }
    }
    QTRY_COMPARE(focusedName(window), clicked);

    key(window, Qt::Key(nextKey));
    if (nextFocused == QLatin1String("playerScreen")) {
        const PlayerScreenState *player = openedPlayer(window);
        QVERIFY(player);
        QCOMPARE(player->currentUrl(), QString("http://s/%1/Second/2").arg(tab));
        QVERIFY(leavePlayer(window));
    } else {
        QTRY_COMPARE(focusedName(window), nextFocused);
    }
}

// Back one level, the keys land on the row the user went in by: the category of the items left,
// the series of the episodes left; across the columns of the side-by-side layout on the shown
// category and on the items' row.
void TestPlaylistScreen::goingBackPutsTheKeysWhereTheUserCameFrom_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QString>("tab");
    // Pressed one after another without checks between them, starting on the first item of the
    // second category.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("focused");
    const QSize levelByLevel(720, 720);
    const QSize sideBySide(1280, 720);
    const QList<int> escape{Qt::Key_Escape};
    QTest::newRow("Escape from the channels, level by level")
        << "en" << levelByLevel << "live" << escape << "categoryRow_Second";
    QTest::newRow("the path bar's Back, level by level")
        << "en" << levelByLevel << "live" << QList<int>{Qt::Key_Up, Qt::Key_Return}
        << "categoryRow_Second";
    QTest::newRow("Escape from the channels, side by side")
        << "en" << sideBySide << "live" << escape << "categoryRow_Second";
    QTest::newRow("Escape from the movies, side by side")
        << "en" << sideBySide << "movie" << escape << "categoryRow_Second";
    QTest::newRow("the arrow to the categories, side by side")
        << "en" << sideBySide << "live" << QList<int>{Qt::Key_Left} << "categoryRow_Second";
    QTest::newRow("the arrow to the categories, mirrored")
        << "ar" << sideBySide << "live" << QList<int>{Qt::Key_Right} << "categoryRow_Second";
    // Two Downs reach row 2, Left goes to the category and Right has to return to row 2; landing
    // on row 0 would mean that the list had lost its place.
    QTest::newRow("across the columns and back, side by side")
        << "en" << sideBySide << "live"
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right} << "channelRow_2";
    // Two Rights go from tile 0 to tile 2, Return opens its episodes, and Escape must come back to
    // tile 2 rather than to the first one.
    QTest::newRow("Escape from the episodes, level by level")
        << "en" << levelByLevel << "series"
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape} << "tile_2";
    QTest::newRow("Escape from the episodes, side by side")
        << "en" << sideBySide << "series"
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape} << "tile_2";
    QTest::newRow("Escape twice from the episodes")
        << "en" << sideBySide << "series"
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Escape}
        << "categoryRow_Second";
}

void TestPlaylistScreen::goingBackPutsTheKeysWhereTheUserCameFrom()
{
    QFETCH(QString, language);
    QFETCH(QSize, windowSize);
    QFETCH(QString, tab);
    QFETCH(QList<int>, keys);
    QFETCH(QString, focused);
    QmlTestWindow window;
    window.locale()->setLocale(language);
    QVERIFY(hostBrowserOn(window, twoFolders(), tab, windowSize));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow_Second"));
    QTRY_COMPARE(focusedName(window), QString("categoryRow___ALL__"));
    // To the second category by keys, as a remote gets there.
    key(window, Qt::Key_End);
    // "Second" is the last category of twoFolders(). Starting from the last row also means that
    // falling back to the first row would be noticed.
    QTRY_COMPARE(focusedName(window), QString("categoryRow_Second"));
    key(window, Qt::Key_Return);
    QTRY_COMPARE(browser->navLevel(), QString("items"));
    overToTheItems(window, "categoryRow_Second");
    // Channels are rows in a list, movies and series tiles in a grid, hence the two names.
    QTRY_COMPARE(focusedName(window),
                 QString(tab == QLatin1String("live") ? "channelRow_0" : "tile_0"));
    for (int pressed : keys)
        key(window, Qt::Key(pressed));
    QTRY_COMPARE(focusedName(window), focused);
}

// A picture shows its frame's rounded corners: the corner of the painted picture is not the
// picture's colour, its middle is.
void TestPlaylistScreen::artworkHasRoundedCorners_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("artwork");
    QTest::newRow("channel logo") << "live"
                                  << "channelRow_0"
                                  << "rowLogo";
    QTest::newRow("movie cover") << "movie"
                                 << "tile_0"
                                 << "tileCover";
}

void TestPlaylistScreen::artworkHasRoundedCorners()
{
    QFETCH(QString, tab);
    QFETCH(QString, item);
    QFETCH(QString, artwork);
    QmlTestWindow window;
    QVERIFY(hostBrowser(window, tab));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow___ALL__"));
    browser->chooseCategory("__ALL__");
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), item));
    QQuickItem *frame =
        VisualTree::findNamed(VisualTree::findNamed(currentPage(window), item), artwork);
    QTRY_VERIFY(frame->property("loaded").toBool());
    QQuickItem *picture = VisualTree::findNamed(frame, "artwork");
    // The painted size can be smaller than the item when the picture keeps its shape inside it, so
    // the corner is taken from the painted area and not from the item.
    const QSizeF painted(picture->property("paintedWidth").toReal(),
                         picture->property("paintedHeight").toReal());
    // The picture is centred in its item, so half of the unused space lies before it: 40 painted
    // in an item 60 wide would start at 10.
    const QPointF topLeft = picture->mapToScene(
        {(picture->width() - painted.width()) / 2, (picture->height() - painted.height()) / 2});
    QTest::qWait(100);
    const QImage shown = window.view().grabWindow();
    // Halfway across and a quarter of the way down, well inside the picture. This check also
    // proves that the position was worked out correctly; otherwise the corner check could pass by
    // looking beside the picture.
    const QPoint middle = (topLeft + QPointF(painted.width() / 2, painted.height() / 4)).toPoint();
    QVERIFY(nearColor(shown.pixelColor(middle), kPosterColor));
    // One pixel inside the painted rectangle. A square corner would show the poster's colour here.
    const QPoint corner = (topLeft + QPointF(1, 1)).toPoint();
    QVERIFY2(!nearColor(shown.pixelColor(corner), kPosterColor),
             qPrintable(shown.pixelColor(corner).name()));
}

// The details page's cover fills its header at every width, cut rather than stretched, and
// the header keeps a wide shape as the window narrows.
void TestPlaylistScreen::movieHeaderFillsItsCover_data()
{
    QTest::addColumn<int>("width");
    // The height stays at 320 for the two wider windows and drops to 236 at 420, where it keeps
    // the header about 1.78 times as wide as high.
    QTest::addColumn<qreal>("headerHeight");
    QTest::newRow("1280 wide") << 1280 << 320.0;
    QTest::newRow("700 wide") << 700 << 320.0;
    QTest::newRow("420 wide") << 420 << 236.0;
}

void TestPlaylistScreen::movieHeaderFillsItsCover()
{
    QFETCH(int, width);
    QFETCH(qreal, headerHeight);
    QmlTestWindow window;
    window.view().resize(width, 720);
    // The page takes its item as a variant map. Entry 3 is Matrix, which has the served poster as
    // its logo.
    QVERIFY(host(window, "MovieDetailScreen",
                 {{"item", catalogue().at(3).toVariantMap()}, {"playlistId", kPlaylist}}));
    QQuickItem *header = VisualTree::findNamed(currentPage(window), "coverHeader");
    QQuickItem *cover = VisualTree::findNamed(currentPage(window), "coverImage");
    QTRY_VERIFY_WITH_TIMEOUT(cover->property("loaded").toBool(), 15000);
    QCOMPARE(header->width(), qreal(width));
    QCOMPARE(header->height(), headerHeight);
    QQuickItem *picture = VisualTree::findNamed(cover, "artwork");
    const qreal paintedWidth = picture->property("paintedWidth").toReal();
    const qreal paintedHeight = picture->property("paintedHeight").toReal();
    // Filled means at least as large as the header both ways, with one pixel allowed for rounding.
    // At 1280 wide a poster of this shape is 1920 high, far more than the 320 shown, so the rest
    // is cut off.
    QVERIFY(paintedWidth >= header->width() - 1 && paintedHeight >= header->height() - 1);
    // The poster is 64 × 96: the same shape, however large.
    QVERIFY(qAbs(paintedWidth / paintedHeight - 64.0 / 96.0) < 0.02);
    QTest::qWait(200);
    window.saveScreenshot(QString("movie_details_%1_wide").arg(width));
}

void TestPlaylistScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    // The first category's label in each language. Checking it shows that the pictures are taken
    // in the language they are named after.
    QTest::addColumn<QString>("allLabel");
    QTest::newRow("en") << "en"
                        << "All";
    QTest::newRow("ar") << "ar" << QStringLiteral("الكل");
}

void TestPlaylistScreen::screenshots()
{
    QFETCH(QString, language);
    QFETCH(QString, allLabel);
    // Stars the first channel and the first movie, which gives the favourites page at the end its
    // two cards.
    FavoritesService::toggleFavorite(kPlaylist, catalogue().at(0));
    FavoritesService::toggleFavorite(kPlaylist, catalogue().at(3));
    const QVariantMap inputs{
        {"playlistId", kPlaylist},
        {"playlistName", "Demo Playlist"},
        {"contentType", "live"},
        {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}};
    {
        // Lives in a block of its own, so it is gone before the second window opens below.
        QmlTestWindow window;
        window.locale()->setLocale(language);
        QVERIFY(host(window, "PlaylistScreen", inputs));
        auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow___ALL__"));
        QCOMPARE(browser->categoryModel()
                     ->data(browser->categoryModel()->index(0), CategoryListModel::LabelRole)
                     .toString(),
                 allLabel);
        window.saveScreenshot("browser_categories_" + language);

        browser->chooseCategory("__ALL__");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "channelRow_0"));
        QTest::qWait(200);
        window.saveScreenshot("browser_live_list_" + language);

        // Goes through the page's state object instead of keys, since the pictures matter here and
        // not the way to them.
        browser->selectTab("movie");
        browser->chooseCategory("__ALL__");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_1"));
        QTest::qWait(200);
        window.saveScreenshot("browser_movie_grid_" + language);

        browser->selectTab("series");
        browser->chooseCategory("Xtream");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_0"));
        // Harbour is the only series in its category, so it is item 0. It has no episodes in the
        // catalogue; they arrive with the service's reply for id 42.
        browser->activateItem(0);
        QTRY_COMPARE(browser->navLevel(), QString("episodes"));
        browser->series()->toggleSeriesInfo();
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "seriesInfoDetails")->isVisible());
        QVERIFY(VisualTree::findNamed(currentPage(window), "seasonBar")->isVisible());
        QTest::qWait(300);
        window.saveScreenshot("browser_series_episodes_" + language);

        // Leaves the episodes before the tab changes.
        browser->goBackNav();
        browser->selectTab("movie");
        browser->chooseCategory("__ALL__");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_0"));
        browser->activateItem(0);
        QTRY_COMPARE(currentPageName(window), QString("movieDetailScreen"));
        // The plot comes with the reply for movie 11, after the page is already up, so its text is
        // waited for with a longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(
            VisualTree::findNamed(currentPage(window), "plotText")->isVisible(), 15000);
        QTest::qWait(300);
        window.saveScreenshot("movie_details_" + language);
    }
    QmlTestWindow window;
    window.locale()->setLocale(language);
    // Read back from the store, so the page shows what toggleFavorite() saved above rather than
    // entries made up for the picture.
    QVERIFY(host(window, "FavoritesScreen",
                 {{"favorites", QVariant::fromValue(FavoritesService::getFavorites(kPlaylist))},
                  {"playlistId", kPlaylist},
                  {"playlistName", "Demo"},
                  {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}}));
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "favoriteCard_1"));
    QTest::qWait(200);
    window.saveScreenshot("favorites_" + language);
}

QTEST_MAIN(TestPlaylistScreen)
#include "test_playlist_screen.moc"
