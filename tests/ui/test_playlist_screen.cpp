#include "app/tavrin_app.h"
#include "core/localization/locale_controller.h"
#include "screens/favorites_screen_state.h"
#include "screens/player/player_screen_state.h"
#include "screens/playlist_screen_state.h"
#include "services/channel_selection.h"
#include "services/favorites_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/qml_test_window.h"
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

constexpr qint64 kPlaylist = 7;
constexpr int kEngineReleaseTimeoutMs = 20000;
const QByteArray kPlaylistPath = "/api/v1/web-player/playlist/7";

QByteArray png(const QColor &color)
{
    QImage image(64, 96, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QColor kPosterColor(200, 80, 40);

bool nearColor(const QColor &a, const QColor &b)
{
    constexpr int kTolerance = 12;
    return qAbs(a.red() - b.red()) <= kTolerance && qAbs(a.green() - b.green()) <= kTolerance &&
           qAbs(a.blue() - b.blue()) <= kTolerance;
}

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

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void remoteWalkFromDashboard();
    void artworkIsCachedAndFailuresShowPlaceholders();
    void favoritesPageOpensBrowserThatPlays();
    void sortSheetOpensFromTheHeaderAndSorts();
    void comingBackKeepsTheRowAndTheScroll_data();
    void comingBackKeepsTheRowAndTheScroll();
    void headerControlsShowTheirFocus_data();
    void headerControlsShowTheirFocus();
    void aClickedHeaderButtonLeavesTheKeysOnTheRow();
    void artworkHasRoundedCorners_data();
    void artworkHasRoundedCorners();
    void movieHeaderFillsItsCover_data();
    void movieHeaderFillsItsCover();
    void screenshots_data();
    void screenshots();

private:
    ChannelList catalogue() const;
    void scriptService();
    bool host(QmlTestWindow &window, const QString &page, const QVariantMap &inputs);
    // The browser on the test catalogue, opened on `tab`.
    bool hostBrowser(QmlTestWindow &window, const QString &tab);
    QQuickItem *navigator(QmlTestWindow &window) const;
    QQuickItem *currentPage(QmlTestWindow &window) const;
    QString currentPageName(QmlTestWindow &window) const;
    void key(QmlTestWindow &window, Qt::Key key, int times = 1);
    QString focusedName(QmlTestWindow &window) const;
    PlayerScreenState *openedPlayer(QmlTestWindow &window) const;
    bool leavePlayer(QmlTestWindow &window);

    QTemporaryDir m_files;
    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
};

void TestPlaylistScreen::initTestCase()
{
    QFile file(m_files.filePath("Navigator.qml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kNavigatorQml);
}

void TestPlaylistScreen::init()
{
    m_profile = std::make_unique<TestProfile>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_profile->directory() + "/cache"));
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
    scriptService();
}

void TestPlaylistScreen::cleanup()
{
    m_service.reset();
    m_profile.reset();
}

ChannelList TestPlaylistScreen::catalogue() const
{
    const QString art = m_service->baseUrl().toString() + "/art/";
    ChannelList channels{entry("BBC News", "live", "News", "http://s/1", art + "news.png"),
                         entry("CNN", "live", "News", "http://s/2", art + "missing.png"),
                         entry("Sport One", "live", "Sport", "http://s/3"),
                         entry("Matrix", "movie", "Action", "http://s/m1", art + "poster.png"),
                         entry("Avatar", "movie", "Action", "http://s/m2", art + "missing.png"),
                         entry("Tides S01 E01", "series", "Drama", "http://s/t1"),
                         entry("Tides S01 E02", "series", "Drama", "http://s/t2"),
                         entry("Coast S01E01", "series", "Crime", "http://s/c1")};
    channels[3].insert("id", 11);
    ChannelEntry harbour{
        {"name", "Harbour"}, {"contentType", "series"},   {"category", "Xtream"}, {"id", 42},
        {"url", ""},         {"logo", art + "poster.png"}};
    channels << harbour;
    return channels;
}

void TestPlaylistScreen::scriptService()
{
    FakeService::Reply poster = FakeService::json(200, png(kPosterColor));
    poster.contentType = "image/png";
    m_service->on("GET", "/art/poster.png", poster);
    m_service->on("GET", "/art/news.png", poster);
    FakeService::Reply gone = FakeService::json(404, "gone");
    gone.contentType = "text/plain";
    m_service->on("GET", "/art/missing.png", gone);
    m_service->on(
        "GET", kPlaylistPath + "/movie/11/info",
        FakeService::json(
            200, R"({"success":true,"info":{"plot":"A hacker learns the truth.","cast":"K. Reeves",
                      "genre":"Sci-Fi","releaseDate":"1999","rating":"8.7","duration":"02:16:00","youtubeTrailer":"vKQi3bBA1y8"}})"));
    m_service->on(
        "GET", kPlaylistPath + "/series/42/info",
        FakeService::json(
            200, R"({"success":true,"info":{"plot":"Fishermen and secrets.","cast":"A. Actor",
                      "genre":"Drama","releaseDate":"2021","rating":"7.9"},"episodes":[
                      {"name":"Arrival","url":"http://s/h11","season":1,"episodeNum":1},
                      {"name":"Storm","url":"http://s/h12","season":1,"episodeNum":2},
                      {"name":"","url":"http://s/h21","season":2,"episodeNum":1}]})"));
    QJsonArray channels;
    for (const ChannelEntry &e : catalogue())
        channels.append(e);
    m_service->on(
        "GET", "/api/v1/web-player/config",
        FakeService::json(
            200,
            R"({"success":true,"playlists":[{"id":7,"name":"Demo","type":"xtream","is_active":1}]})"));
    m_service->on(
        "GET", kPlaylistPath + "/channels",
        FakeService::json(
            200, QJsonDocument(QJsonObject{{"success", true}, {"channels", channels}}).toJson()));
    m_service->on("GET", "/api/v1/announcement/active",
                  FakeService::json(200, Fixtures::read("no_announcement")));
}

bool TestPlaylistScreen::hostBrowser(QmlTestWindow &window, const QString &tab)
{
    return host(window, "PlaylistScreen",
                {{"playlistId", kPlaylist},
                 {"playlistName", "Demo"},
                 {"contentType", tab},
                 {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}});
}

bool TestPlaylistScreen::host(QmlTestWindow &window, const QString &page, const QVariantMap &inputs)
{
    window.view().setInitialProperties({{"page", page}, {"inputs", inputs}});
    window.view().setSource(QUrl::fromLocalFile(m_files.filePath("Navigator.qml")));
    if (window.view().status() != QQuickView::Ready) {
        for (const QQmlError &error : window.view().errors())
            qWarning().noquote() << error.toString();
        return false;
    }
    window.view().show();
    return QTest::qWaitForWindowExposed(&window.view());
}

QQuickItem *TestPlaylistScreen::navigator(QmlTestWindow &window) const
{
    return window.root()->property("navigator").value<QQuickItem *>();
}

QQuickItem *TestPlaylistScreen::currentPage(QmlTestWindow &window) const
{
    return navigator(window)->property("currentItem").value<QQuickItem *>();
}

QString TestPlaylistScreen::currentPageName(QmlTestWindow &window) const
{
    QQuickItem *page = currentPage(window);
    return page ? page->objectName() : QString();
}

void TestPlaylistScreen::key(QmlTestWindow &window, Qt::Key key, int times)
{
    for (int i = 0; i < times; ++i) {
        QTest::keyClick(&window.view(), key);
        QTest::qWait(30);
    }
}

// The name of the item that has the keys: the focused item itself or its nearest named
// ancestor (a delegate's inner parts carry no names).
QString TestPlaylistScreen::focusedName(QmlTestWindow &window) const
{
    for (QQuickItem *item = window.view().activeFocusItem(); item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            return item->objectName();
    }
    return {};
}

// The real player page; its stream addresses lead nowhere, so only its inputs are checked.
PlayerScreenState *TestPlaylistScreen::openedPlayer(QmlTestWindow &window) const
{
    if (!QTest::qWaitFor([&] { return currentPageName(window) == QLatin1String("playerScreen"); }))
        return nullptr;
    return currentPage(window)->findChild<PlayerScreenState *>();
}

// Escape back to the browser; the player page releases its engine once it is gone.
bool TestPlaylistScreen::leavePlayer(QmlTestWindow &window)
{
    const QPointer<MpvEngine> engine =
        currentPage(window)->findChild<PlayerScreenState *>()->engine();
    key(window, Qt::Key_Escape);
    return QTest::qWaitFor(
               [&] { return currentPageName(window) == QLatin1String("playlistScreen"); }) &&
           QTest::qWaitFor([&] { return engine.isNull(); }, kEngineReleaseTimeoutMs);
}

void TestPlaylistScreen::remoteWalkFromDashboard()
{
    QmlTestWindow window;
    QVERIFY(window.load("AppRoot", {{"entryScreen", int(TavrinApp::EntryScreen::Dashboard)}}));
    QTRY_VERIFY(VisualTree::findNamed(window.root(), "tile_movie") &&
                VisualTree::findNamed(window.root(), "tile_movie")->isVisible());
    VisualTree::findNamed(window.root(), "tile_movie")->forceActiveFocus(Qt::TabFocusReason);
    key(window, Qt::Key_Space);

    // The browser opens on the movie tab; the first category row has the keyboard.
    QTRY_COMPARE(currentPageName(window), QString("playlistScreen"));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QCOMPARE(browser->activeTab(), QString("movie"));
    QTRY_VERIFY(
        VisualTree::findNamed(currentPage(window), "categoryRow___ALL__")->hasActiveFocus());
    key(window, Qt::Key_Return);
    QTRY_COMPARE(browser->itemsView(), QString("movieGrid"));
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_0")->hasActiveFocus());

    // The star of the focused tile from the menu key, then its details page.
    key(window, Qt::Key_Menu);
    QVERIFY(browser->isFavorite("http://s/m1"));
    key(window, Qt::Key_Return);
    QTRY_COMPARE(currentPageName(window), QString("movieDetailScreen"));
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "playButton")->hasActiveFocus());
    QTRY_VERIFY_WITH_TIMEOUT(VisualTree::findNamed(currentPage(window), "plotText")->isVisible(),
                             15000);
    key(window, Qt::Key_Escape);
    QTRY_COMPARE(currentPageName(window), QString("playlistScreen"));

    // Back to the categories, up to the tabs, over to the series tab.
    key(window, Qt::Key_Escape);
    QTRY_COMPARE(browser->navLevel(), QString("categories"));
    QTRY_VERIFY(
        VisualTree::findNamed(currentPage(window), "categoryRow___ALL__")->hasActiveFocus());
    key(window, Qt::Key_Up);
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tabBar")->hasActiveFocus());
    key(window, Qt::Key_Right);
    key(window, Qt::Key_Return);
    QTRY_COMPARE(browser->activeTab(), QString("series"));
    QTRY_VERIFY(
        VisualTree::findNamed(currentPage(window), "categoryRow___ALL__")->hasActiveFocus());
    QTest::qWait(200);

    // Drama → the grouped series "Tides" → its second episode → the player.
    key(window, Qt::Key_Down, 3);
    key(window, Qt::Key_Return);
    QTRY_COMPARE(browser->selectedCategory(), QString("Drama"));
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_0")->hasActiveFocus());
    key(window, Qt::Key_Return);
    QTRY_COMPARE(browser->navLevel(), QString("episodes"));
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "episodeRow_0")->hasActiveFocus());
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Return);
    const PlayerScreenState *player = openedPlayer(window);
    QVERIFY(player);
    QCOMPARE(player->currentUrl(), QString("http://s/t2"));
    QCOMPARE(player->currentIndex(), 1);
    QCOMPARE(player->contentType(), QString("series"));

    // Escape leaves the player, then each level, then the browser itself.
    QVERIFY(leavePlayer(window));
    QTRY_COMPARE(browser->navLevel(), QString("episodes"));
    key(window, Qt::Key_Escape, 3);
    QTRY_VERIFY(currentPageName(window) != QString("playlistScreen"));
    QCOMPARE(navigator(window)->property("depth").toInt(), 1);
}

// The sort sheet is made on its first opening; the second opening shows the same sheet with
// the order chosen the first time.
void TestPlaylistScreen::sortSheetOpensFromTheHeaderAndSorts()
{
    QmlTestWindow window;
    QVERIFY(hostBrowser(window, "live"));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow___ALL__"));

    QQuickItem *sortButton = VisualTree::findNamed(currentPage(window), "sortButton");
    sortButton->forceActiveFocus(Qt::TabFocusReason);
    key(window, Qt::Key_Return);
    QTRY_VERIFY(window.root()->findChild<QObject *>("sortSheet") &&
                window.root()->findChild<QObject *>("sortSheet")->property("opened").toBool());
    QObject *sheet = window.root()->findChild<QObject *>("sortSheet");
    QTRY_VERIFY(window.view().activeFocusItem() &&
                window.view().activeFocusItem()->objectName() == "sortOption_default");
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Return);
    QCOMPARE(browser->sortOrder(), QString("name_asc"));
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QTRY_VERIFY(
        VisualTree::findNamed(currentPage(window), "categoryRow___ALL__")->hasActiveFocus());

    sortButton->forceActiveFocus(Qt::TabFocusReason);
    key(window, Qt::Key_Return);
    QTRY_VERIFY(sheet->property("opened").toBool());
    QCOMPARE(window.root()->findChildren<QObject *>("sortSheet").size(), 1);
    QTRY_VERIFY(window.view().activeFocusItem() &&
                window.view().activeFocusItem()->objectName() == "sortOption_name_asc");
    key(window, Qt::Key_Escape);
    QTRY_VERIFY(!sheet->property("visible").toBool());
    QCOMPARE(browser->sortOrder(), QString("name_asc"));
}

void TestPlaylistScreen::artworkIsCachedAndFailuresShowPlaceholders()
{
    const QVariantMap inputs{
        {"playlistId", kPlaylist},
        {"playlistName", "Demo"},
        {"contentType", "live"},
        {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}};
    for (int visit = 0; visit < 2; ++visit) {
        QmlTestWindow window;
        QVERIFY(host(window, "PlaylistScreen", inputs));
        auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
        browser->chooseCategory("News");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "channelRow_1"));
        QCOMPARE(
            VisualTree::findNamed(currentPage(window), "channelRow_1")->property("name").toString(),
            QString("CNN"));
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
    QCOMPARE(player->currentUrl(), QString("http://s/m2"));
    QCOMPARE(player->contentType(), QString("live"));
    QVERIFY(leavePlayer(window));
    QCOMPARE(currentPage(window)->findChild<PlaylistScreenState *>()->activeTab(), QString("live"));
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
    QTest::newRow("channel row, player, side by side") << "live"
                                                       << "itemList"
                                                       << "channelRow_"
                                                       << "playerScreen" << QSize(1280, 720);
    QTest::newRow("channel row, player, level by level") << "live"
                                                         << "itemList"
                                                         << "channelRow_"
                                                         << "playerScreen" << QSize(720, 720);
    QTest::newRow("movie tile, details, side by side") << "movie"
                                                       << "itemGrid"
                                                       << "tile_"
                                                       << "movieDetailScreen" << QSize(1280, 720);
}

void TestPlaylistScreen::comingBackKeepsTheRowAndTheScroll()
{
    QFETCH(QString, tab);
    QFETCH(QString, view);
    QFETCH(QString, row);
    QFETCH(QString, coveringPage);
    QFETCH(QSize, windowSize);
    ChannelList channels;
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
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), row + "0") &&
                VisualTree::findNamed(currentPage(window), row + "0")->hasActiveFocus());
    // Page Down moves by what is in view.
    key(window, Qt::Key_PageDown, 2);
    QQuickItem *list = VisualTree::findNamed(currentPage(window), view);
    const int current = list->property("currentIndex").toInt();
    QVERIFY(current > 10);
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), row + QString::number(current)) &&
                VisualTree::findNamed(currentPage(window), row + QString::number(current))
                    ->hasActiveFocus());
    const double scrolled = list->property("contentY").toDouble();
    QVERIFY(scrolled > 0);
    // A star set meanwhile changes the star, not the list.
    FavoritesService::toggleFavorite(kPlaylist, channels.at(2));

    key(window, Qt::Key_Return);
    QTRY_COMPARE(currentPageName(window), coveringPage);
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
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("focused");
    // The arrows move along the tabs first, then past their ends onto the buttons; back in
    // the bar from below, the keys land on the active tab again.
    const QList<int> walk{Qt::Key_Up,    Qt::Key_Left,  Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Down,  Qt::Key_Up};
    QList<int> mirroredWalk;
    for (int key : walk)
        mirroredWalk << (key == Qt::Key_Left    ? Qt::Key_Right
                         : key == Qt::Key_Right ? Qt::Key_Left
                                                : key);
    const QStringList reached{
        "tab_live", "backButton", "tab_live",     "tab_movie",    "tab_series",
        "tab_fav",  "sortButton", "searchButton", "searchButton", "categoryRow___ALL__",
        "tab_live"};
    QTest::newRow("button row, side by side")
        << "en" << QSize(1280, 720) << QString() << false << walk << reached;
    QTest::newRow("button row, mirrored")
        << "ar" << QSize(1280, 720) << QString() << false << mirroredWalk << reached;
    QTest::newRow("path bar, level by level")
        << "en" << QSize(720, 720) << "News" << false
        << QList<int>{Qt::Key_Up,   Qt::Key_Up, Qt::Key_Down,
                      Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}
        << QStringList{"pathBackButton", "tab_live",       "pathBackButton",
                       "channelRow_0",   "pathBackButton", "categoryRow___ALL__"};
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
    QTRY_COMPARE(focusedName(window), startRow);
    if (searchOpen) {
        browser->toggleSearch();
        QTRY_COMPARE(focusedName(window), QString("searchField"));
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
        QVERIFY2(ring && ring->isVisible() &&
                     ring->property("border").value<QObject *>()->property("width").toReal() >= 2,
                 qPrintable(focused.at(i)));
    }
}

// A pointer click on the preview's star stars the previewed channel once and leaves the keys
// on the focused row: Return then plays that row, it never stars again through a button the
// user cannot see as focused.
void TestPlaylistScreen::aClickedHeaderButtonLeavesTheKeysOnTheRow()
{
    QmlTestWindow window;
    window.view().resize(1280, 720);
    QVERIFY(hostBrowser(window, "live"));
    auto *browser = currentPage(window)->findChild<PlaylistScreenState *>();
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "categoryRow_News"));
    browser->chooseCategory("News");
    QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "channelRow_1"));
    QTRY_COMPARE(focusedName(window), QString("channelRow_0"));
    QQuickItem *row = VisualTree::findNamed(currentPage(window), "channelRow_1");
    QTest::mouseClick(&window.view(), Qt::LeftButton, {},
                      row->mapToScene({row->width() / 2, row->height() / 2}).toPoint());
    QQuickItem *star = VisualTree::findNamed(currentPage(window), "previewStarButton");
    QTRY_VERIFY(star->isVisible());
    QTest::mouseClick(&window.view(), Qt::LeftButton, {},
                      star->mapToScene({star->width() / 2, star->height() / 2}).toPoint());
    QTRY_VERIFY(browser->isFavorite("http://s/2"));
    QCOMPARE(focusedName(window), QString("channelRow_0"));

    key(window, Qt::Key_Return);
    const PlayerScreenState *player = openedPlayer(window);
    QVERIFY(player);
    QCOMPARE(player->currentUrl(), QString("http://s/1"));
    QVERIFY(browser->isFavorite("http://s/2"));
    QVERIFY(!browser->isFavorite("http://s/1"));
    QVERIFY(leavePlayer(window));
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
    const QSizeF painted(picture->property("paintedWidth").toReal(),
                         picture->property("paintedHeight").toReal());
    const QPointF topLeft = picture->mapToScene(
        {(picture->width() - painted.width()) / 2, (picture->height() - painted.height()) / 2});
    QTest::qWait(100);
    const QImage shown = window.view().grabWindow();
    const QPoint middle = (topLeft + QPointF(painted.width() / 2, painted.height() / 4)).toPoint();
    QVERIFY(nearColor(shown.pixelColor(middle), kPosterColor));
    const QPoint corner = (topLeft + QPointF(1, 1)).toPoint();
    QVERIFY2(!nearColor(shown.pixelColor(corner), kPosterColor),
             qPrintable(shown.pixelColor(corner).name()));
}

// The details page's cover fills its header at every width, cut rather than stretched, and
// the header keeps a wide shape as the window narrows.
void TestPlaylistScreen::movieHeaderFillsItsCover_data()
{
    QTest::addColumn<int>("width");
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
    QVERIFY(paintedWidth >= header->width() - 1 && paintedHeight >= header->height() - 1);
    // The poster is 64 × 96: the same shape, however large.
    QVERIFY(qAbs(paintedWidth / paintedHeight - 64.0 / 96.0) < 0.02);
    QTest::qWait(200);
    window.saveScreenshot(QString("movie_details_%1_wide").arg(width));
}

void TestPlaylistScreen::screenshots_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("allLabel");
    QTest::newRow("en") << "en"
                        << "All";
    QTest::newRow("ar") << "ar" << QStringLiteral("الكل");
}

void TestPlaylistScreen::screenshots()
{
    QFETCH(QString, language);
    QFETCH(QString, allLabel);
    FavoritesService::toggleFavorite(kPlaylist, catalogue().at(0));
    FavoritesService::toggleFavorite(kPlaylist, catalogue().at(3));
    const QVariantMap inputs{
        {"playlistId", kPlaylist},
        {"playlistName", "Demo Playlist"},
        {"contentType", "live"},
        {"channels", QVariant::fromValue(ChannelSelection::fromEntries(catalogue()))}};
    {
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

        browser->selectTab("movie");
        browser->chooseCategory("__ALL__");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_1"));
        QTest::qWait(200);
        window.saveScreenshot("browser_movie_grid_" + language);

        browser->selectTab("series");
        browser->chooseCategory("Xtream");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_0"));
        browser->activateItem(0);
        QTRY_COMPARE(browser->navLevel(), QString("episodes"));
        browser->series()->toggleSeriesInfo();
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "seriesInfoDetails")->isVisible());
        QVERIFY(VisualTree::findNamed(currentPage(window), "seasonBar")->isVisible());
        QTest::qWait(300);
        window.saveScreenshot("browser_series_episodes_" + language);

        browser->goBackNav();
        browser->selectTab("movie");
        browser->chooseCategory("__ALL__");
        QTRY_VERIFY(VisualTree::findNamed(currentPage(window), "tile_0"));
        browser->activateItem(0);
        QTRY_COMPARE(currentPageName(window), QString("movieDetailScreen"));
        QTRY_VERIFY_WITH_TIMEOUT(
            VisualTree::findNamed(currentPage(window), "plotText")->isVisible(), 15000);
        QTest::qWait(300);
        window.saveScreenshot("movie_details_" + language);
    }
    QmlTestWindow window;
    window.locale()->setLocale(language);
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
