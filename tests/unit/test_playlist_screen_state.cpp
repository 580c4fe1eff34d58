/*
 * Drives the state behind the playlist browser as its page would and checks the rows, path text
 * and signals that come out. Many tests go through openBrowser, which stores a sort order, hands
 * over catalogue() and starts the state; they then choose a category, activate an item and read
 * the models or the input map sent with playerRequested. Preferences, favourites and watch
 * progress live in a profile made afresh by init, and series requests go to a fake service. Long
 * channel lists are indexed on a worker, so tests with such lists must let events run before they
 * read results.
 */
#include "screens/browser/playlist_screen_state.h"
#include "screens/browser/series_grouping.h"
#include "services/content_prefs_service.h"
#include "services/favorites_service.h"
#include "services/watch_progress_service.h"
#include "support/fake_service.h"
#include "support/fixtures.h"
#include "support/test_profile.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The request paths registered in the series tests spell this number out as playlist/7, so both
// have to change together.
constexpr qint64 kPlaylist = 7;

// Builds one entry as the service would send it. A null category leaves the key out entirely, and
// that is how "Zed Music" ends up in the __GENERAL__ row; an empty but non-null string would be
// stored as a category.
ChannelEntry entry(const QString &name, const QString &type, const QString &category,
                   const QString &url)
{
    ChannelEntry e{{"name", name}, {"contentType", type}, {"url", url}, {"logo", ""}};
    if (!category.isNull())
        e.insert("category", category);
    return e;
}

// A small playlist of every kind, in the service's order.
ChannelList catalogue()
{
    // Tests address these entries by position: 0 is BBC News, 3 Matrix, 4 CNN, 5 the second Tides
    // episode. There are five live entries, one of them without an address, two movies and three
    // episodes. A new or moved entry changes expected counts such as "__ALL__:5" and the category
    // order, which follows first occurrence.
    return {entry("BBC News", "live", "News", "u1"),
            entry("Tides S01 E01", "series", "Drama", "s1"),
            entry("alpha sport", "live", "Sport", "u2"),
            entry("Matrix", "movie", "Action", "m1"),
            entry("CNN", "live", "News", "u3"),
            entry("Tides S01 E02", "series", "Drama", "s2"),
            entry("Zed Music", "live", QString(), "u4"),
            entry("avatar", "movie", "SciFi", "m2"),
            entry("no url live", "live", "Sport", ""),
            entry("Coast S01E01", "series", "Crime", "s3")};
}

// `count` live channels named "<prefix> <n>".
ChannelList liveChannels(const QString &prefix, int count)
{
    // The addresses run u0, u1, u2 whatever the prefix is, so two lists built here share addresses
    // and differ in their names. A count of 0 gives an empty list.
    ChannelList channels;
    for (int i = 0; i < count; ++i)
        channels << entry(prefix + " " + QString::number(i), "live", "Cat",
                          "u" + QString::number(i));
    return channels;
}

// Lets every index build still running finish and deliver its result.
void finishIndexBuilds()
{
    // waitForDone blocks this thread without running its events, so a result posted back by a
    // worker is still waiting afterwards. The short wait then delivers it. In the other order the
    // wait could be over before a worker had finished.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(20);
}

// The sibling list the browser hands to the player, as entries.
ChannelList siblingsOf(const QVariantMap &inputs)
{
    return inputs.value("channels").value<ChannelSelection>().toList();
}

QStringList namesOf(const ChannelList &list)
{
    QStringList names;
    for (const ChannelEntry &e : list)
        names << e.value("name").toString();
    return names;
}

// Writes each row as key and count, for example "News:2". A negative count means that the row has
// none and leaves the colon off, so "__CONTINUE__" in an expected list is different from a row
// with zero entries.
QStringList rowsOf(CategoryListModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const int count = model.data(index, CategoryListModel::CountRole).toInt();
        rows << model.data(index, CategoryListModel::KeyRole).toString() +
                    (count >= 0 ? ":" + QString::number(count) : "");
    }
    return rows;
}

// Reads the names through the model's data(), as a view would, so the row count and the name role
// are tested along with the list behind them.
QStringList shownNames(EntryListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.data(model.index(row), EntryListModel::NameRole).toString();
    return names;
}

} // namespace

// The browser's state on a real preference store, its series requests against a fake service.
class TestPlaylistScreenState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void activeTabUnderEachSort_data();
    void activeTabUnderEachSort();
    void categoryPage_data();
    void categoryPage();
    void favoritesCountsFollowTheStore();
    void visibleListPerLevel_data();
    void visibleListPerLevel();
    void itemPageShowsByTab_data();
    void itemPageShowsByTab();
    void searchRules_data();
    void searchRules();
    void backNavigation_data();
    void backNavigation();
    void tabSwitchKeepsCategory();
    void contentFilterLimitsTabs_data();
    void contentFilterLimitsTabs();
    void playChannel_data();
    void playChannel();
    void initialItemPlaysOnceWithTabAround_data();
    void initialItemPlaysOnceWithTabAround();
    void newestListWins_data();
    void newestListWins();
    void destroyedWhileIndexing();
    void sortChoiceIsStoredAndApplied();
    void continueWatchingPanel_data();
    void continueWatchingPanel();
    void groupedSeriesOpensEpisodes();
    void serverSeries_data();
    void serverSeries();
    void failedSeriesRequestStaysAndSays();
    void indexesEqualDefinitions_data();
    void indexesEqualDefinitions();
    void masterDetailLayout_data();
    void masterDetailLayout();
    void masterDetailShowsCategoriesAndItems();
    void previewNeedsAnAddressAndAPreviewColumn();
    void favoriteChangeRebuildsOnlyFavorites_data();
    void favoriteChangeRebuildsOnlyFavorites();
    void otherTabsPathNamesNoSeries();
    void continueWatchingFollowsTheClosedPlayer_data();
    void continueWatchingFollowsTheClosedPlayer();
    void itemsBesideTheCategoriesSayTheirOwnEmptyText_data();
    void itemsBesideTheCategoriesSayTheirOwnEmptyText();
    void choosingBesideTheItemsKeepsTheCategoryRows();
    void favoriteEpisodePlaysWhereverTheFavoritesShow_data();
    void favoriteEpisodePlaysWhereverTheFavoritesShow();

private:
    std::unique_ptr<PlaylistScreenState> openBrowser(const QString &tab,
                                                     const QString &sortOrder = "default");

    std::unique_ptr<TestProfile> m_profile;
    std::unique_ptr<FakeService> m_service;
};

void TestPlaylistScreenState::init()
{
    // The service is there even for tests that expect no traffic: groupedSeriesOpensEpisodes
    // relies on its request list staying empty.
    m_profile = std::make_unique<TestProfile>();
    m_service = std::make_unique<FakeService>();
    m_profile->pointAt(m_service->baseUrl());
    m_profile->storeToken();
}

void TestPlaylistScreenState::cleanup()
{
    m_service.reset();
    m_profile.reset();
}

// Opens the browser on catalogue() with the given tab. The sort order goes into the preferences
// before the state is built, since the state is not told it in any other way. The catalogue is
// short enough to be indexed at once, so the caller can read the models without waiting. No view
// size is set, which means the level-by-level layout until a test calls setViewSize.
std::unique_ptr<PlaylistScreenState> TestPlaylistScreenState::openBrowser(const QString &tab,
                                                                          const QString &sortOrder)
{
    ContentPrefsService::setSortOrder(sortOrder);
    auto state = std::make_unique<PlaylistScreenState>();
    state->setPlaylistId(kPlaylist);
    state->setPlaylistName("Home");
    state->setContentType(tab);
    state->setChannels(ChannelSelection::fromEntries(catalogue()));
    state->start();
    return state;
}

void TestPlaylistScreenState::activeTabUnderEachSort_data()
{
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<QStringList>("expected");
    const QStringList provider{"BBC News", "alpha sport", "CNN", "Zed Music", "no url live"};
    // Name order ignores letter case: "alpha sport" stands before "BBC News", where a plain
    // comparison of character codes would put the capitals first.
    const QStringList byName{"alpha sport", "BBC News", "CNN", "no url live", "Zed Music"};
    // The entries carry no date, so "newest first" is simply the provider's order read backwards.
    QStringList reversed(provider.crbegin(), provider.crend());
    QStringList byNameDown(byName.crbegin(), byName.crend());
    QTest::newRow("default") << "default" << provider;
    QTest::newRow("added_asc") << "added_asc" << provider;
    QTest::newRow("added_desc") << "added_desc" << reversed;
    QTest::newRow("name_asc") << "name_asc" << byName;
    QTest::newRow("name_desc") << "name_desc" << byNameDown;
    QTest::newRow("unknown sorts by name") << "popular" << byName;
}

void TestPlaylistScreenState::activeTabUnderEachSort()
{
    QFETCH(QString, sortOrder);
    QFETCH(QStringList, expected);
    auto state = openBrowser("live", sortOrder);
    QCOMPARE(namesOf(state->getActiveTabChannels()), expected);
    ChannelList live;
    for (const ChannelEntry &e : catalogue())
        if (e.value("contentType") == QJsonValue("live"))
            live << e;
    // Compares whole entries with the sort function's own result. The names alone would not show
    // that the index had lost or swapped another field.
    QCOMPARE(state->getActiveTabChannels(), ContentPrefsService::applySort(live, sortOrder));
}

void TestPlaylistScreenState::categoryPage_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<bool>("continueWatching");
    QTest::addColumn<QStringList>("rows");
    // The pinned rows come first, then the categories in the order they first occur. The live
    // entries read News, Sport, News, none, Sport, which gives News:2, Sport:2 and __GENERAL__:1.
    QTest::newRow("live, provider order")
        << "live"
        << "default" << true << QStringList{"__ALL__:5", "__CONTINUE__", "__FAVORITES__:0",
                                            "News:2",    "Sport:2",      "__GENERAL__:1"};
    QTest::newRow("live, by name: first occurrence in sorted list")
        << "live"
        << "name_asc" << true << QStringList{"__ALL__:5", "__CONTINUE__", "__FAVORITES__:0",
                                             "Sport:2",   "News:2",       "__GENERAL__:1"};
    // Read backwards the live entries start with Sport, then the one without a category, then
    // News, so __GENERAL__ lands between the two. It has no fixed place at the end.
    QTest::newRow("live, newest first")
        << "live"
        << "added_desc" << true << QStringList{"__ALL__:5", "__CONTINUE__",  "__FAVORITES__:0",
                                               "Sport:2",   "__GENERAL__:1", "News:2"};
    // With the setting off the row is gone, not empty, and the favourites move up from position 2
    // to 1. Tests that pick a row by number depend on the setting being on.
    QTest::newRow("continue watching off")
        << "movie"
        << "default" << false << QStringList{"__ALL__:2", "__FAVORITES__:0", "Action:1", "SciFi:1"};
    // Drama:2 are the two Tides episodes. The item page shows them as one tile, so this count and
    // the number of tiles differ on purpose.
    QTest::newRow("series counts episodes, not series")
        << "series"
        << "default" << true
        << QStringList{"__ALL__:3", "__CONTINUE__", "__FAVORITES__:0", "Drama:2", "Crime:1"};
    // The favourites tab has no pinned rows, so without favourites the list is completely empty.
    QTest::newRow("favourites tab without favourites") << "fav"
                                                       << "default" << true << QStringList{};
    QTest::newRow("unknown tab keeps pinned rows at 0")
        << "radio"
        << "default" << true << QStringList{"__ALL__:0", "__CONTINUE__", "__FAVORITES__:0"};
}

void TestPlaylistScreenState::categoryPage()
{
    QFETCH(QString, tab);
    QFETCH(QString, sortOrder);
    QFETCH(bool, continueWatching);
    QFETCH(QStringList, rows);
    // Stored before openBrowser builds the state, because the category rows are read right after
    // it returns.
    ContentPrefsService::setContinueWatchingEnabled(continueWatching);
    auto state = openBrowser(tab, sortOrder);
    QCOMPARE(state->navLevel(), QString("categories"));
    QCOMPARE(rowsOf(*state->categoryModel()), rows);
}

void TestPlaylistScreenState::favoritesCountsFollowTheStore()
{
    auto state = openBrowser("live");
    state->toggleFavorite(catalogue().at(0)); // live
    state->toggleFavorite(catalogue().at(3)); // movie
    state->toggleFavorite(catalogue().at(4)); // live
    QCOMPARE(FavoritesService::getFavorites(kPlaylist).size(), 3);
    QVERIFY(state->isFavorite("u1"));
    QVERIFY(!state->isFavorite("u2"));
    // Three favourites are stored, but the row on the live tab counts the live ones, BBC News and
    // CNN. Position 2 is the favourites row, after __ALL__ and __CONTINUE__.
    QCOMPARE(rowsOf(*state->categoryModel()).at(2), QString("__FAVORITES__:2"));

    // The panel shows exactly what the pinned row counts.
    state->chooseCategory("__FAVORITES__");
    QCOMPARE(shownNames(*state->itemsModel()), (QStringList{"BBC News", "CNN"}));
    QCOMPARE(state->itemsView(), QString("list"));

    state->selectTab("fav");
    // The favourites tab mixes the kinds, so the movie counts here: BBC News, Matrix and CNN give
    // News:2 and Action:1.
    QCOMPARE(rowsOf(*state->categoryModel()), (QStringList{"News:2", "Action:1"}));
    state->chooseCategory("__ALL__");
    QCOMPARE(state->itemsView(), QString("list"));
    QCOMPARE(shownNames(*state->itemsModel()), (QStringList{"BBC News", "Matrix", "CNN"}));

    // Toggling the same entry again removes it. The open list must drop the row by itself, as no
    // category is chosen again before the check.
    state->toggleFavorite(catalogue().at(0));
    QVERIFY(!state->isFavorite("u1"));
    QCOMPARE(shownNames(*state->itemsModel()), (QStringList{"Matrix", "CNN"}));
}

void TestPlaylistScreenState::visibleListPerLevel_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("categories level: whole tab")
        << "live"
        << "" << QStringList{"BBC News", "alpha sport", "CNN", "Zed Music", "no url live"};
    QTest::newRow("All") << "live"
                         << "__ALL__"
                         << QStringList{"BBC News", "alpha sport", "CNN", "Zed Music",
                                        "no url live"};
    // This list and the panel differ here: the panel shows the watch history through itemsModel,
    // while getCurrentVisibleList gives the whole tab.
    QTest::newRow("Continue gives whole tab")
        << "live"
        << "__CONTINUE__"
        << QStringList{"BBC News", "alpha sport", "CNN", "Zed Music", "no url live"};
    QTest::newRow("Favorites") << "live"
                               << "__FAVORITES__" << QStringList{"CNN"};
    QTest::newRow("one category") << "live"
                                  << "News" << QStringList{"BBC News", "CNN"};
    QTest::newRow("entries without category") << "live"
                                              << "__GENERAL__" << QStringList{"Zed Music"};
    // A category that the tab does not have gives an empty list; there is no falling back to the
    // whole tab.
    QTest::newRow("category of another tab") << "movie"
                                             << "News" << QStringList{};
}

void TestPlaylistScreenState::visibleListPerLevel()
{
    QFETCH(QString, tab);
    QFETCH(QString, category);
    QFETCH(QStringList, expected);
    auto state = openBrowser(tab);
    // CNN is made a favourite in each row, so that the Favorites row has something to show. The
    // other rows must not be affected by it.
    state->toggleFavorite(catalogue().at(4));
    // An empty category column means that none is chosen and the state stays on the category
    // level.
    if (!category.isEmpty())
        state->chooseCategory(category);
    QCOMPARE(namesOf(state->getCurrentVisibleList()), expected);
}

void TestPlaylistScreenState::itemPageShowsByTab_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("xtream");
    QTest::newRow("live rows") << "live"
                               << "list"
                               << QStringList{"BBC News", "alpha sport", "CNN", "Zed Music",
                                              "no url live"}
                               << false;
    QTest::newRow("movie tiles") << "movie"
                                 << "movieGrid" << QStringList{"Matrix", "avatar"} << false;
    // Three episodes become two tiles. "Tides S01 E01" and "Tides S01 E02" share the name before
    // the episode mark, and "Coast S01E01" shows that the mark is also found without a space.
    QTest::newRow("episodes grouped into series")
        << "series"
        << "seriesGrid" << QStringList{"Tides", "Coast"} << false;
}

void TestPlaylistScreenState::itemPageShowsByTab()
{
    QFETCH(QString, tab);
    QFETCH(QString, view);
    QFETCH(QStringList, names);
    QFETCH(bool, xtream);
    auto state = openBrowser(tab);
    state->chooseCategory("__ALL__");
    QCOMPARE(state->navLevel(), QString("items"));
    QCOMPARE(state->itemsView(), view);
    QCOMPARE(shownNames(*state->itemsModel()), names);
    // False in these rows, as each catalogue episode has its own address. The case with missing
    // addresses, where this turns true, is covered by indexesEqualDefinitions.
    QCOMPARE(state->seriesTilesXtream(), xtream);
    if (tab == "series") {
        // The first tile is Tides, which stands for two episodes.
        QCOMPARE(state->itemsModel()
                     ->data(state->itemsModel()->index(0), EntryListModel::EpisodeCountRole)
                     .toInt(),
                 2);
        ChannelList series;
        for (const ChannelEntry &e : catalogue())
            if (e.value("contentType") == QJsonValue("series"))
                series << e;
        // Ties the names written by hand in the table to the grouping function, so a change of the
        // grouping rule shows up in both places.
        QCOMPARE(namesOf(SeriesGrouping::groupEpisodesIntoSeries(series)), names);
    }
}

void TestPlaylistScreenState::searchRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QStringList>("results");
    // Blank text does not count as a search and leaves the level alone. The two rows with a space
    // further down show that a query is still not trimmed.
    QTest::newRow("spaces only stay on categories") << "   "
                                                    << "categories" << QStringList{};
    QTest::newRow("letter case ignored") << "bbc"
                                         << "search" << QStringList{"BBC News"};
    QTest::newRow("upper-case query") << "CNN"
                                      << "search" << QStringList{"CNN"};
    // Matches anywhere in the name, not just at the start of a word: the final s of "News", the
    // first of "sport" and the middle one of "Music". CNN and "no url live" have none.
    QTest::newRow("inside a name")
        << "s"
        << "search" << QStringList{"BBC News", "alpha sport", "Zed Music"};
    // "BBC News" ends right after "news", so the query with its space finds nothing, while "
    // sport" in the next row matches the space inside "alpha sport".
    QTest::newRow("trailing space is part of the query") << "news "
                                                         << "search" << QStringList{};
    QTest::newRow("leading space counts too") << " sport"
                                              << "search" << QStringList{"alpha sport"};
    QTest::newRow("no match") << "qqq"
                              << "search" << QStringList{};
}

void TestPlaylistScreenState::searchRules()
{
    QFETCH(QString, text);
    QFETCH(QString, level);
    QFETCH(QStringList, results);
    auto state = openBrowser("live");
    state->toggleSearch();
    // Typed one key at a time, as the field reports it.
    for (qsizetype length = 1; length <= text.size(); ++length)
        state->setSearchText(text.left(length));
    QCOMPARE(state->navLevel(), level);
    if (level == "search") {
        QCOMPARE(shownNames(*state->itemsModel()), results);
        QCOMPARE(state->itemsView(), QString("list"));
    }
    // The visible list on the search level is the whole tab.
    QCOMPARE(state->getCurrentVisibleList().size(), 5);
}

void TestPlaylistScreenState::backNavigation_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("closes");
    QTest::newRow("categories closes the page") << "categories"
                                                << "categories" << true;
    QTest::newRow("items to categories") << "items"
                                         << "categories" << false;
    QTest::newRow("search to categories, search closed") << "search"
                                                         << "categories" << false;
    QTest::newRow("episodes to items") << "episodes"
                                       << "items" << false;
}

// Goes to the starting level by the same calls a user would cause, then steps back once.
// requestBack returns true when there is no level left to leave, which tells the caller to close
// the page, and false when it has handled the step itself.
void TestPlaylistScreenState::backNavigation()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, closes);
    auto state = openBrowser("series");
    if (from == "items" || from == "episodes")
        state->chooseCategory("Drama");
    // Row 0 of Drama is the Tides tile, and activating it opens its episodes.
    if (from == "episodes")
        state->activateItem(0);
    if (from == "search") {
        // It takes both steps to reach the search level: opening the field alone leaves the level
        // unchanged until some text is typed.
        state->toggleSearch();
        state->setSearchText("tides");
    }
    QCOMPARE(state->navLevel(), from);
    QCOMPARE(state->requestBack(), closes);
    QCOMPARE(state->navLevel(), to);
    QVERIFY(!state->searchOpen());
    QVERIFY(state->searchText().isEmpty());
    QVERIFY(state->series()->seasons().isEmpty());
    if (from == "episodes") {
        // The series stays selected: the path bar still names it.
        QVERIFY(state->series()->hasSelectedSeries());
        QVERIFY(state->pathText().endsWith(QStringLiteral(" ➔ 🎬 Tides")));
    }
}

void TestPlaylistScreenState::tabSwitchKeepsCategory()
{
    auto state = openBrowser("live");
    state->chooseCategory("News");
    state->toggleSearch();
    state->setSearchText("b");
    state->selectTab("movie");
    QCOMPARE(state->navLevel(), QString("categories"));
    // The choice is kept across the switch although movies have no News category. It then matches
    // no row, which is why the marked row is -1 and not 0.
    QCOMPARE(state->selectedCategory(), QString("News"));
    QVERIFY(!state->searchOpen());
    QCOMPARE(state->categoryModel()->markedRow(), -1);

    // __ALL__ exists on both tabs, so this choice does find its row again after the switch, at
    // position 0.
    state->chooseCategory("__ALL__");
    state->selectTab("live");
    QCOMPARE(state->categoryModel()->markedRow(), 0);
    state->selectTab("live");
    QCOMPARE(state->navLevel(), QString("categories"));
}

void TestPlaylistScreenState::contentFilterLimitsTabs_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("tabs");
    // The favourites tab is in each expected list. An unknown filter matches none of the three
    // kinds and leaves that tab on its own.
    QTest::newRow("all") << "all" << QStringList{"live", "movie", "series", "fav"};
    QTest::newRow("movie") << "movie" << QStringList{"movie", "fav"};
    QTest::newRow("unknown") << "radio" << QStringList{"fav"};
}

void TestPlaylistScreenState::contentFilterLimitsTabs()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, tabs);
    // The filter has to be stored before the browser is opened, as the tabs are read straight
    // after.
    ContentPrefsService::setContentFilter(filter);
    auto state = openBrowser("live");
    QCOMPARE(state->tabs(), tabs);
    // The tab it was opened on still shows its content.
    QCOMPARE(state->activeTab(), QString("live"));
    QCOMPARE(state->getActiveTabChannels().size(), 5);
}

void TestPlaylistScreenState::playChannel_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("emptySiblings");
    QTest::addColumn<QStringList>("siblingUrls");
    QTest::addColumn<int>("startIndex");
    QTest::newRow("siblings of the category")
        << "News" << 1 << false << QStringList{"u1", "u3"} << 1;
    // Sport holds "alpha sport" and an entry without an address. The second cannot be played, so
    // the player must not be able to step onto it.
    QTest::newRow("entries without address dropped")
        << "Sport" << 0 << false << QStringList{"u2"} << 0;
    // Row 3 of the whole tab is Zed Music. The entry without an address comes after it, so
    // dropping that one leaves the start index at 3.
    QTest::newRow("whole tab from All")
        << "__ALL__" << 3 << false << QStringList{"u1", "u2", "u3", "u4"} << 3;
    // An empty list handed over explicitly is different from none at all: it is taken as it is and
    // the channel plays without siblings, while nullopt makes the state use the shown category.
    QTest::newRow("given empty list") << "News" << 1 << true << QStringList{} << 0;
}

void TestPlaylistScreenState::playChannel()
{
    QFETCH(QString, category);
    QFETCH(int, chosen);
    QFETCH(bool, emptySiblings);
    QFETCH(QStringList, siblingUrls);
    QFETCH(int, startIndex);
    auto state = openBrowser("live");
    state->chooseCategory(category);
    QSignalSpy opened(state.get(), &PlaylistScreenState::playerRequested);
    // Taken from the model by row, so the chosen number refers to what the page shows, before
    // entries without an address are dropped.
    const ChannelEntry entry = state->itemsModel()->entryAt(chosen);
    state->playChannel(entry,
                       emptySiblings ? std::optional<ChannelList>(ChannelList()) : std::nullopt);
    QCOMPARE(opened.size(), 1);
    const QVariantMap inputs = opened.first().first().toMap();
    QStringList urls;
    for (const ChannelEntry &sibling : siblingsOf(inputs))
        urls << sibling.value("url").toString();
    QCOMPARE(urls, siblingUrls);
    // The index counts within the sibling list sent along, not within the rows of the page. A
    // wrong offset would start the player on a neighbouring channel.
    QCOMPARE(inputs.value("initialIndex").toInt(), startIndex);
    QCOMPARE(inputs.value("url").toString(), entry.value("url").toString());
    QCOMPARE(inputs.value("name").toString(), entry.value("name").toString());
    QCOMPARE(inputs.value("playlistId").toLongLong(), kPlaylist);
    QCOMPARE(inputs.value("contentType").toString(), QString("live"));
}

void TestPlaylistScreenState::initialItemPlaysOnceWithTabAround_data()
{
    QTest::addColumn<int>("extraLive");
    QTest::newRow("indexed at once") << 0;
    // The padding alone reaches the worker's threshold, so catalogue and padding together are past
    // it. Its entries are live, so the movie siblings stay the same in both rows.
    QTest::newRow("indexed on a worker") << int(PlaylistScreenState::kWorkerIndexEntries);
}

void TestPlaylistScreenState::initialItemPlaysOnceWithTabAround()
{
    QFETCH(int, extraLive);
    ContentPrefsService::setSortOrder("name_asc");
    PlaylistScreenState state;
    state.setPlaylistId(kPlaylist);
    state.setContentType("movie");
    state.setChannels(
        ChannelSelection::fromEntries(catalogue() + liveChannels("padding", extraLive)));
    // Read straight after setChannels: a short list is ready by then, a long one is still being
    // worked on.
    QCOMPARE(state.indexing(), extraLive > 0);
    ChannelEntry favourite{{"name", "avatar"}, {"url", "m2"}}; // stored without a kind
    state.setInitialItemValue(QVariant(favourite));
    QSignalSpy opened(&state, &PlaylistScreenState::playerRequested);
    // The item is set before start and must not play from inside this call, hence the count of 0
    // below. It follows once events run and, with a long list, once the index is there.
    state.start();
    QCOMPARE(opened.size(), 0);
    QTRY_COMPARE(opened.size(), 1);
    QVERIFY(!state.indexing());
    const QVariantMap inputs = opened.first().first().toMap();
    QCOMPARE(inputs.value("contentType").toString(), QString("movie"));
    // The siblings are the movie tab in name order, so avatar stands before Matrix and the start
    // index is 0, although the playlist has them the other way round.
    QCOMPARE(namesOf(siblingsOf(inputs)), (QStringList{"avatar", "Matrix"}));
    QCOMPARE(inputs.value("initialIndex").toInt(), 0);
    // Leaves time for a second request. Without this wait, an item played once at start and again
    // when the index arrives could go unnoticed.
    QTest::qWait(20);
    QCOMPARE(opened.size(), 1);
}

void TestPlaylistScreenState::sortChoiceIsStoredAndApplied()
{
    auto state = openBrowser("live");
    state->chooseCategory("News");
    // One call has to do both: store the choice and re-sort the category that is open. BBC News
    // and CNN change places without the category being chosen again.
    state->chooseSortOrder("added_desc");
    QCOMPARE(ContentPrefsService::getSortOrder(), QString("added_desc"));
    QCOMPARE(shownNames(*state->itemsModel()), (QStringList{"CNN", "BBC News"}));
    auto next = openBrowser("live", ContentPrefsService::getSortOrder());
    QCOMPARE(next->sortOrder(), QString("added_desc"));
}

void TestPlaylistScreenState::continueWatchingPanel_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("progress");
    // Recently viewed channels come newest first and have no position to resume, so their progress
    // is 0.
    QTest::newRow("live: recently viewed rows")
        << "live"
        << "continueList" << QStringList{"CNN", "Old Channel"} << QList<double>{0, 0};
    // Progress is watched time over length: 50 of 100 minutes give 0.5 and 10 of 100 give 0.1.
    QTest::newRow("movie: tiles with progress")
        << "movie"
        << "continueGrid" << QStringList{"Half Film", "Short Film"} << QList<double>{0.5, 0.1};
    QTest::newRow("series: nothing yet") << "series"
                                         << "continueGrid" << QStringList{} << QList<double>{};
}

void TestPlaylistScreenState::continueWatchingPanel()
{
    QFETCH(QString, tab);
    QFETCH(QString, view);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, progress);
    WatchProgressService::recordView("gone", "Misc", 99, std::nullopt, QString("Old Channel"));
    // Keeps the times of the two records apart; the expected order, newest first, would be
    // undefined if both fell into the same millisecond.
    QTest::qWait(2);
    WatchProgressService::recordView("u3", "News", kPlaylist, std::nullopt, QString("CNN"));
    WatchProgressService::saveProgress("f2", 10min, 100min, "movie", kPlaylist, std::nullopt,
                                       QString("Short Film"));
    QTest::qWait(2);
    // Saved under playlist 3 while the browser shows playlist 7, and still expected in the panel.
    // The history is not limited to the open playlist; "Old Channel" from 99 shows the same for
    // live.
    WatchProgressService::saveProgress("f1", 50min, 100min, "movie", 3, QString("p.png"),
                                       QString("Half Film"));

    auto state = openBrowser(tab);
    state->chooseCategory("__CONTINUE__");
    QCOMPARE(state->itemsView(), view);
    QCOMPARE(shownNames(*state->itemsModel()), names);
    for (int row = 0; row < progress.size(); ++row)
        QCOMPARE(state->itemsModel()
                     ->data(state->itemsModel()->index(row), EntryListModel::ProgressRole)
                     .toDouble(),
                 progress.at(row));
    // The series row has no entry to activate, so the test is complete here.
    if (names.isEmpty())
        return;

    QSignalSpy opened(state.get(), &PlaylistScreenState::playerRequested);
    // The last row is the older record: "Old Channel" on the live tab and "Short Film" on the
    // movie tab. Neither is in the catalogue.
    state->activateItem(static_cast<int>(names.size() - 1));
    QCOMPARE(opened.size(), 1);
    const QVariantMap inputs = opened.first().first().toMap();
    if (tab == "live") {
        // A channel no longer in the playlist plays from its own address, at the list's start.
        QCOMPARE(inputs.value("url").toString(), QString("gone"));
        // The five live entries minus the one without an address. The channel being played is not
        // among them, so the index falls back to 0.
        QCOMPARE(siblingsOf(inputs).size(), 4);
        QCOMPARE(inputs.value("initialIndex").toInt(), 0);
    } else {
        QCOMPARE(inputs.value("url").toString(), QString("f2"));
        // The resumed movie is not part of the playlist either, but in this case it comes without
        // a sibling list.
        QVERIFY(siblingsOf(inputs).isEmpty());
        QCOMPARE(inputs.value("contentType").toString(), QString("movie"));
    }
}

void TestPlaylistScreenState::groupedSeriesOpensEpisodes()
{
    auto state = openBrowser("series");
    state->chooseCategory("__ALL__");
    QSignalSpy opened(state.get(), &PlaylistScreenState::playerRequested);
    state->activateItem(0);
    QCOMPARE(state->navLevel(), QString("episodes"));
    // A series put together from playlist entries has no season buttons and no info panel. What
    // the page needs is already in the entries, so no request goes out, as checked below.
    QVERIFY(state->series()->seasons().isEmpty());
    QVERIFY(!state->series()->seriesInfo().value("visible").toBool());
    // The series name is cut from the rows, since the path above already shows it.
    QCOMPARE(shownNames(*state->series()->episodesModel()), (QStringList{"S01 E01", "S01 E02"}));
    QVERIFY(state->pathText().endsWith(QStringLiteral("📁 All ➔ 🎬 Tides")));
    QVERIFY(m_service->requests().isEmpty());

    state->playEpisode(1);
    const QVariantMap inputs = opened.first().first().toMap();
    QCOMPARE(inputs.value("url").toString(), QString("s2"));
    QCOMPARE(inputs.value("initialIndex").toInt(), 1);
    // The siblings are the episodes of this series; Coast stays out although the category chosen
    // was All.
    QCOMPARE(siblingsOf(inputs).size(), 2);
    QCOMPARE(inputs.value("contentType").toString(), QString("series"));
}

void TestPlaylistScreenState::serverSeries_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("seasons");
    QTest::addColumn<QStringList>("firstSeason");
    QTest::addColumn<QString>("facts");
    // Seasons are ordered as numbers: 10, 2 and 1 become 1, 2, 10, where a text sort would put 10
    // before 2. One season comes as the text "2" and has to count like a number. In the facts,
    // "Drama" replaces the entry's genre, the empty date falls back to 2019, and the rating "0" is
    // left out without falling back to the entry's 7.
    QTest::newRow("seasons 10, 2, 1 with info")
        << QByteArray(
               R"({"success":true,"info":{"genre":"Drama","rating":"0","plot":"A plot","releaseDate":""},
              "episodes":[{"name":"Ten","url":"e10","season":10},{"name":"Two","url":"e2","season":"2"},
                          {"name":"One A","url":"e1a","season":1,"episodeNum":1},{"name":"One B","url":"e1b","season":1}]})")
        << QStringList{"1", "2", "10"} << QStringList{"One A", "One B"} << "Drama · 2019";
    // An episode without a season is filed under season 1. With no info in the reply, the genre,
    // year and rating come from the entry itself.
    QTest::newRow("without info: facts of the entry")
        << QByteArray(R"({"success":true,"episodes":[{"name":"E","url":"x"}]})") << QStringList{"1"}
        << QStringList{"E"} << "Thriller · 2019 · ⭐ 7";
    // A successful reply without episodes is not an error: the episode level still opens, with no
    // seasons and an empty list.
    QTest::newRow("without episodes") << QByteArray(R"({"success":true,"info":{}})")
                                      << QStringList{} << QStringList{} << "Thriller · 2019 · ⭐ 7";
}

void TestPlaylistScreenState::serverSeries()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, seasons);
    QFETCH(QStringList, firstSeason);
    QFETCH(QString, facts);
    m_service->on("GET", "/api/v1/web-player/playlist/7/series/42/info",
                  FakeService::json(200, reply));
    auto state = openBrowser("series");
    state->chooseCategory("__ALL__");
    // An entry with an id and an empty address stands for a series whose episodes are on the
    // server, so opening it sends a request. The id is a number here and text in the failing test,
    // and both lead to the same path.
    const ChannelEntry series{
        {"name", "Harbour"},     {"id", 42},     {"url", ""}, {"genre", "Thriller"},
        {"releaseDate", "2019"}, {"rating", "7"}};
    state->openSeriesEpisodes(series);
    // Loading shows as soon as the call returns. The reply cannot have been handled yet, as no
    // events have run in between.
    QVERIFY(state->series()->loadingEpisodes());
    QTRY_VERIFY(!state->series()->loadingEpisodes());
    QCOMPARE(state->navLevel(), QString("episodes"));
    QCOMPARE(state->series()->seasons(), seasons);
    // value(0) gives empty text for an empty list, so this line also covers the row without
    // episodes, where no season is selected.
    QCOMPARE(state->series()->selectedSeasonText(), seasons.value(0));
    QCOMPARE(shownNames(*state->series()->episodesModel()), firstSeason);
    QCOMPARE(state->series()->seriesInfo().value("facts").toString(), facts);
    QVERIFY(state->series()->seriesInfo().value("visible").toBool());
    if (seasons.size() > 1) {
        // "One B" has no episode number in the reply, so it gets its place in the season, the
        // second.
        QCOMPARE(state->series()
                     ->episodesModel()
                     ->data(state->series()->episodesModel()->index(1),
                            EntryListModel::EpisodeNumberRole)
                     .toString(),
                 QString("2"));
        state->series()->selectSeason("10");
        QCOMPARE(shownNames(*state->series()->episodesModel()), QStringList{"Ten"});
        // The visible list follows the selected season too.
        QCOMPARE(namesOf(state->getCurrentVisibleList()), QStringList{"Ten"});
    }
}

void TestPlaylistScreenState::failedSeriesRequestStaysAndSays()
{
    // The status is 200, so the refusal has to be recognised from the body.
    m_service->on("GET", "/api/v1/web-player/playlist/7/series/42/info",
                  FakeService::json(200, Fixtures::read("refused")));
    auto state = openBrowser("series");
    // Puts the browser on the item level first, so that the last check can tell staying there from
    // falling back to the categories.
    state->chooseCategory("Drama");
    QSignalSpy messages(state.get(), &PlaylistScreenState::messageRequested);
    state->openSeriesEpisodes(ChannelEntry{{"name", "Harbour"}, {"id", "42"}});
    QTRY_COMPARE(messages.size(), 1);
    QCOMPARE(messages.first().first().toString(), QString("Failed to load episodes from server"));
    QVERIFY(!state->series()->loadingEpisodes());
    // The episode level opens with a usable reply and not before; after a failure the user is
    // still where the series was chosen.
    QCOMPARE(state->navLevel(), QString("items"));
}

void TestPlaylistScreenState::newestListWins_data()
{
    QTest::addColumn<int>("olderSize");
    QTest::addColumn<int>("newerSize");
    QTest::addColumn<bool>("olderIndexedBefore");
    // Five times the threshold gives the older list clearly more work than the newer one, which is
    // just ten entries above it.
    const int onWorker = 5 * int(PlaylistScreenState::kWorkerIndexEntries);
    // The older list is the longer one, so its index would arrive last.
    QTest::newRow("both on a worker")
        << onWorker << int(PlaylistScreenState::kWorkerIndexEntries) + 10 << false;
    QTest::newRow("newer indexed at once") << onWorker << 10 << false;
    // The older list's indexes are ready when it arrives (the dashboard prepared them, or the
    // worker finished before the page looked): it is shown at once, which is right, and the
    // newer list then replaces it. A worker that finishes that fast under load made the "both
    // on a worker" row fail now and then when every shown list was counted.
    QTest::newRow("older ready at once")
        << onWorker << int(PlaylistScreenState::kWorkerIndexEntries) + 10 << true;
}

void TestPlaylistScreenState::newestListWins()
{
    QFETCH(int, olderSize);
    QFETCH(int, newerSize);
    QFETCH(bool, olderIndexedBefore);
    PlaylistScreenState state;
    state.setPlaylistId(kPlaylist);
    state.setContentType("live");
    state.start();

    const ChannelSelection older = ChannelSelection::fromEntries(liveChannels("older", olderSize));
    if (olderIndexedBefore) {
        // Fills the index cache for this very catalog before the state sees it, so setChannels
        // finds the work done and shows the list without a worker.
        TabIndexCache::prepare(older.catalog());
        finishIndexBuilds();
    }
    state.setChannels(older);
    if (olderIndexedBefore)
        QCOMPARE(state.getActiveTabChannels().size(), olderSize);
    const ChannelList newer = liveChannels("newer", newerSize);
    // Replaces the list while the older index may still be running. Its late result has to be
    // dropped, or it would overwrite the newer list.
    state.setChannels(ChannelSelection::fromEntries(newer));
    // Only what is shown once the newer list has arrived counts.
    QList<qsizetype> shownSizes;
    // Notes how many channels are shown at each change of the view. The sizes are enough to tell
    // the lists apart, because the older one is longer in each row.
    connect(&state, &PlaylistScreenState::viewChanged, &state,
            [&] { shownSizes << state.getActiveTabChannels().size(); });
    finishIndexBuilds();

    QVERIFY(!state.indexing());
    // The final state is compared entry by entry; the noted sizes then show that the older list
    // did not appear in between.
    QCOMPARE(state.getActiveTabChannels(), newer);
    QCOMPARE(rowsOf(*state.categoryModel()).first(), "__ALL__:" + QString::number(newerSize));
    QVERIFY2(!shownSizes.contains(olderSize),
             "the older list was shown after the newer one arrived");
}

// The page closes while its list is being indexed; the finished index finds no page.
void TestPlaylistScreenState::destroyedWhileIndexing()
{
    auto state = std::make_unique<PlaylistScreenState>();
    state->setContentType("live");
    state->start();
    state->setChannels(ChannelSelection::fromEntries(
        liveChannels("gone", 5 * int(PlaylistScreenState::kWorkerIndexEntries))));
    // Makes sure the index is still under way. If it were finished already, destroying the state
    // here would test nothing.
    QVERIFY(state->indexing());
    state.reset();
    // Delivers whatever the worker produced for the page that is gone. Nothing is compared
    // afterwards: a result that still reached for the state would fail in this call.
    finishIndexBuilds();
}

void TestPlaylistScreenState::indexesEqualDefinitions_data()
{
    QTest::addColumn<QString>("sortOrder");
    QTest::addColumn<int>("entries");
    // Short lists are indexed at once, long ones on a worker: both must give the definitions.
    const int onWorker = 2 * int(PlaylistScreenState::kWorkerIndexEntries);
    for (const char *sort : {"default", "name_asc", "name_desc", "added_desc", "added_asc"}) {
        // 3000 entries have to stay below the worker's threshold for this row to test what it
        // says; the comparison with kWorkerIndexEntries in the test checks that.
        QTest::addRow("%s, at once", sort) << sort << 3000;
        QTest::addRow("%s, on a worker", sort) << sort << onWorker;
    }
}

void TestPlaylistScreenState::indexesEqualDefinitions()
{
    // A random playlist; every view the indexes give must equal the one computed by the
    // definitions straight from the sorted entries. Names are unique when lower-cased, so the
    // sorted order is fully defined.
    QFETCH(QString, sortOrder);
    QFETCH(int, entries);
    // The fixed seed gives the same playlist in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    const QStringList kinds{"live", "movie", "series"};
    // "S01" and "E02" make names that look like episodes, which exercises the grouping, and "ÄRA"
    // and "Ωmega" need lower-casing beyond ASCII.
    const QStringList words{"news", "Sport", "kids", "Film", "tides", "S01", "E02", "ÄRA", "Ωmega"};
    ChannelList channels;
    for (int i = 0; i < entries; ++i) {
        const QString name = words.at(random.bounded(int(words.size()))) + " " +
                             words.at(random.bounded(int(words.size()))) + " " + QString::number(i);
        // About one entry in ten gets no address. These are the ones that switch series results
        // from grouped tiles to the entries themselves.
        channels << entry(name, kinds.at(random.bounded(3)),
                          "Cat" + QString::number(random.bounded(25)),
                          random.bounded(10) == 0 ? QString() : "u" + QString::number(i));
    }
    ContentPrefsService::setSortOrder(sortOrder);
    PlaylistScreenState state;
    state.setPlaylistId(kPlaylist);
    state.setContentType("live");
    state.setChannels(ChannelSelection::fromEntries(channels));
    // The threshold itself already belongs to the worker: a list of exactly that length is not
    // indexed at once.
    QCOMPARE(state.indexing(), entries >= PlaylistScreenState::kWorkerIndexEntries);
    state.start();
    finishIndexBuilds();
    QVERIFY(!state.indexing());
    for (const QString &tab : kinds) {
        state.selectTab(tab);
        ChannelList ofTab;
        for (const ChannelEntry &e : channels)
            if (e.value("contentType") == QJsonValue(tab))
                ofTab << e;
        const ChannelList sorted = ContentPrefsService::applySort(ofTab, sortOrder);
        QCOMPARE(state.getActiveTabChannels(), sorted);

        QStringList expectedRows{"__ALL__:" + QString::number(sorted.size()), "__CONTINUE__",
                                 "__FAVORITES__:0"};
        // Keeps the categories in order of first occurrence, because the hash beside it has no
        // order of its own.
        QStringList order;
        QHash<QString, int> counts;
        for (const ChannelEntry &e : sorted) {
            const QString category = e.value("category").toString();
            if (!counts.contains(category))
                order << category;
            ++counts[category];
        }
        for (const QString &category : order)
            expectedRows << category + ":" + QString::number(counts.value(category));
        QCOMPARE(rowsOf(*state.categoryModel()), expectedRows);

        // Any category after the first few will do; taking the fourth avoids passing by luck with
        // a lookup that returns the first one.
        state.chooseCategory(order.at(3));
        ChannelList inCategory;
        for (const ChannelEntry &e : sorted)
            if (e.value("category").toString() == order.at(3))
                inCategory << e;
        QCOMPARE(state.getCurrentVisibleList(), inCategory);

        // Back to the category level, so that the search does not start from inside a category.
        state.goBackNav();
        state.toggleSearch();
        // The order of the queries matters. "t", "ti", "tid" narrow step by step, then "ti" widens
        // again and "s0" shares nothing with it, so results kept from the previous query must not
        // be reused when the new one does not extend it. "s01 " has a trailing space, and "ω" and
        // "ä" have to find capital letters.
        for (const QString &typed :
             QStringList{"t", "ti", "tid", "ti", "s0", "s01 ", "ω", "ä", "99"}) {
            state.setSearchText(typed);
            ChannelList matches;
            for (const ChannelEntry &e : sorted)
                if (e.value("name").toString().toLower().contains(QString(typed).toLower()))
                    matches << e;
            if (tab == "series") {
                // One match without an address is enough to treat the result as server series, and
                // then the matches are shown as they are. Otherwise they are grouped. This depends
                // on the matches and not on the tab, so it can change from one query to the next.
                const bool server =
                    !matches.isEmpty() &&
                    std::any_of(matches.cbegin(), matches.cend(), [](const ChannelEntry &e) {
                        return e.value("url").toString().isEmpty();
                    });
                QCOMPARE(state.seriesTilesXtream(), server);
                const QStringList expected =
                    server ? namesOf(matches)
                           : namesOf(SeriesGrouping::groupEpisodesIntoSeries(matches));
                QCOMPARE(shownNames(*state.itemsModel()), expected);
            } else {
                QCOMPARE(shownNames(*state.itemsModel()), namesOf(matches));
            }
        }
        // Closes the search before the next tab is selected, so that each pass starts the same
        // way.
        state.clearSearch();
    }
}

void TestPlaylistScreenState::masterDetailLayout_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("sideBySide");
    const QSizeF wide(1280, 720);
    QTest::newRow("wider than high, categories") << wide << "live"
                                                 << "" << true;
    QTest::newRow("wider than high, items") << wide << "live"
                                            << "items" << true;
    QTest::newRow("movie tab") << wide << "movie"
                               << "items" << true;
    QTest::newRow("series tab") << wide << "series"
                                << "" << true;
    // The width has to be greater than the height; equal sides still go level by level.
    QTest::newRow("exactly square") << QSizeF(720, 720) << "live"
                                    << "" << false;
    QTest::newRow("higher than wide") << QSizeF(600, 900) << "live"
                                      << "items" << false;
    // A default QSizeF is -1 by -1, so before the first layout the page is not wider than high.
    QTest::newRow("no size yet") << QSizeF() << "live"
                                 << "" << false;
    // Opening the search field is enough to leave the two-column layout; it does not wait for
    // text, and the level is still the categories here.
    QTest::newRow("search open") << wide << "live"
                                 << "search" << false;
    QTest::newRow("search typed") << wide << "live"
                                  << "typed" << false;
    QTest::newRow("search closed again") << wide << "live"
                                         << "searchClosed" << true;
    QTest::newRow("favourites tab") << wide << "fav"
                                    << "" << false;
    QTest::newRow("episodes") << wide << "series"
                              << "episodes" << false;
}

void TestPlaylistScreenState::masterDetailLayout()
{
    QFETCH(QSizeF, size);
    QFETCH(QString, tab);
    QFETCH(QString, step);
    QFETCH(bool, sideBySide);
    auto state = openBrowser(tab);
    state->setViewSize(size);
    if (step == "items") {
        state->chooseCategory("__ALL__");
    } else if (step == "search" || step == "searchClosed") {
        state->toggleSearch();
        // The second toggle closes the field again, and the columns have to come back without a
        // new size being set.
        if (step == "searchClosed")
            state->toggleSearch();
    } else if (step == "typed") {
        state->toggleSearch();
        state->setSearchText("a");
    } else if (step == "episodes") {
        state->chooseCategory("Drama");
        state->activateItem(0);
        QCOMPARE(state->navLevel(), QString("episodes"));
    }
    QCOMPARE(state->useMasterDetailLayout(), sideBySide);
    // The preview column is for live channels only, so movies and series have two columns at most,
    // and level by level there is none.
    QCOMPARE(state->showsPreviewColumn(), sideBySide && tab == "live");
    // Side by side there is no path bar; level by level the items and episodes have one.
    const bool deeper = state->navLevel() == "items" || state->navLevel() == "episodes";
    QCOMPARE(state->showPathBar(), deeper && !sideBySide);
}

void TestPlaylistScreenState::masterDetailShowsCategoriesAndItems()
{
    auto state = openBrowser("live");
    state->setViewSize(QSizeF(1280, 720));
    // On the category level the items of all channels are shown beside, "All" marked.
    QCOMPARE(state->navLevel(), QString("categories"));
    // No category has been chosen yet. The state reports __ALL__ as shown, and the next checks tie
    // the marked row and the item list to it.
    QCOMPARE(state->shownCategory(), QString("__ALL__"));
    QCOMPARE(state->categoryModel()->keyAt(state->categoryModel()->markedRow()),
             QString("__ALL__"));
    QCOMPARE(shownNames(*state->itemsModel()),
             (QStringList{"BBC News", "alpha sport", "CNN", "Zed Music", "no url live"}));
    state->chooseCategory("Sport");
    QCOMPARE(state->navLevel(), QString("items"));
    QCOMPARE(state->categoryModel()->keyAt(state->categoryModel()->markedRow()), QString("Sport"));
    QCOMPARE(shownNames(*state->itemsModel()), (QStringList{"alpha sport", "no url live"}));
    // A window made square goes level by level on the same level.
    state->setViewSize(QSizeF(700, 700));
    QVERIFY(!state->useMasterDetailLayout());
    QCOMPARE(shownNames(*state->itemsModel()), (QStringList{"alpha sport", "no url live"}));
    // In the narrow layout Back leaves the items for the categories, where there is no path to
    // show.
    state->goBackNav();
    QCOMPARE(state->navLevel(), QString("categories"));
    QVERIFY(state->showPathBar() == false);
}

void TestPlaylistScreenState::previewNeedsAnAddressAndAPreviewColumn()
{
    auto state = openBrowser("live");
    state->chooseCategory("Sport");
    // Level by level a click plays, as Enter does.
    QSignalSpy played(state.get(), &PlaylistScreenState::playerRequested);
    // Without a view size there is no preview column, so the click on "alpha sport" goes to the
    // player and leaves the preview empty.
    state->clickItem(0);
    QCOMPARE(played.size(), 1);
    QVERIFY(!state->preview()->hasItem());
    state->setViewSize(QSizeF(1280, 720));
    // The live entry without an address is not previewed and makes no engine.
    state->clickItem(1);
    QVERIFY(!state->preview()->hasItem());
    QVERIFY(!state->preview()->engine());
    // With nothing in the preview this does nothing: the count stays at the one playback from the
    // first click.
    state->goFullscreenFromPreview();
    QCOMPARE(played.size(), 1);
}

void TestPlaylistScreenState::favoriteChangeRebuildsOnlyFavorites_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("rebuilt");
    // The count in the favourites row still has to change here, but without a reset, which would
    // make a view lose its scroll position.
    QTest::newRow("category page") << "live"
                                   << "" << false;
    QTest::newRow("channel list") << "live"
                                  << "News" << false;
    QTest::newRow("favourites panel") << "live"
                                      << "__FAVORITES__" << true;
    QTest::newRow("favourites tab") << "fav"
                                    << "" << true;
}

void TestPlaylistScreenState::favoriteChangeRebuildsOnlyFavorites()
{
    QFETCH(QString, tab);
    QFETCH(QString, category);
    QFETCH(bool, rebuilt);
    auto state = openBrowser(tab);
    if (!category.isEmpty())
        state->chooseCategory(category);
    // The spies are set up after the category has been chosen, so the resets from opening the page
    // are not counted.
    QSignalSpy itemsReset(state->itemsModel(), &QAbstractItemModel::modelReset);
    QSignalSpy categoriesReset(state->categoryModel(), &QAbstractItemModel::modelReset);
    state->toggleFavorite(catalogue().at(0));
    // A reset of either model counts as a rebuild. On the favourites tab the categories change as
    // well, so both lists may be affected there.
    QCOMPARE(!itemsReset.isEmpty() || !categoriesReset.isEmpty(), rebuilt);
    QVERIFY(state->isFavorite("u1"));
    if (tab == "live") {
        // The new count has to show up in each live case, including those where no reset is
        // allowed.
        QVERIFY(rowsOf(*state->categoryModel()).contains("__FAVORITES__:1"));
        // BBC News is row 0 of this category, and its favourite mark has to change in place.
        if (category == "News")
            QVERIFY(state->itemsModel()
                        ->data(state->itemsModel()->index(0), EntryListModel::FavoriteRole)
                        .toBool());
    }
}

void TestPlaylistScreenState::otherTabsPathNamesNoSeries()
{
    auto state = openBrowser("series");
    state->chooseCategory("Drama");
    state->activateItem(0);
    QVERIFY(state->pathText().endsWith(QStringLiteral(" ➔ 🎬 Tides")));
    // Going back alone keeps the series selected, as backNavigation checks. It has to be gone once
    // another tab has a category open, or that tab's path would end in a foreign series.
    state->goBackNav();
    state->selectTab("fav");
    state->chooseCategory("__ALL__");
    QVERIFY(!state->pathText().contains(QStringLiteral("🎬")));
    QVERIFY(!state->series()->hasSelectedSeries());
}

// Coming back from the player, the continue-watching panel shows what was just watched: the
// channel at the top of the recently viewed, the movie's progress moved on.
void TestPlaylistScreenState::continueWatchingFollowsTheClosedPlayer_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("live, item level") << "live" << false;
    QTest::newRow("live, beside the categories") << "live" << true;
    QTest::newRow("movie, item level") << "movie" << false;
    QTest::newRow("movie, beside the categories") << "movie" << true;
}

void TestPlaylistScreenState::continueWatchingFollowsTheClosedPlayer()
{
    QFETCH(QString, tab);
    QFETCH(bool, sideBySide);
    const bool live = tab == QLatin1String("live");
    if (live) {
        WatchProgressService::recordView("u1", "News", kPlaylist, std::nullopt,
                                         QString("BBC News"));
        // Puts CNN later than BBC News, so that the list starts as CNN, BBC News and the replay
        // below has an order to change.
        QTest::qWait(2);
        WatchProgressService::recordView("u3", "News", kPlaylist, std::nullopt, QString("CNN"));
    } else {
        WatchProgressService::saveProgress("m1", 10min, 100min, "movie", kPlaylist, std::nullopt,
                                           QString("Matrix"));
    }
    auto state = openBrowser(tab);
    state->setViewSize(sideBySide ? QSizeF(1280, 720) : QSizeF(700, 700));
    state->chooseCategory("__CONTINUE__");
    const QStringList before = shownNames(*state->itemsModel());
    QCOMPARE(before, live ? QStringList({"CNN", "BBC News"}) : QStringList({"Matrix"}));

    QSignalSpy opened(state.get(), &PlaylistScreenState::playerRequested);
    // The live case picks row 1, BBC News. Playing row 0 would leave the order as it was and prove
    // nothing.
    state->activateItem(live ? 1 : 0);
    QCOMPARE(opened.size(), 1);
    // What the player records while it plays.
    QTest::qWait(2);
    if (live)
        WatchProgressService::recordView("u1", "News", kPlaylist, std::nullopt,
                                         QString("BBC News"));
    else
        WatchProgressService::saveProgress("m1", 60min, 100min, "movie", kPlaylist, std::nullopt,
                                           QString("Matrix"));
    // Stands for the return from the player. No category is chosen again, so the open panel has to
    // take up the new record from this call.
    state->pageShown();

    EntryListModel &items = *state->itemsModel();
    if (live) {
        QCOMPARE(shownNames(items), QStringList({"BBC News", "CNN"}));
    } else {
        QCOMPARE(shownNames(items), QStringList({"Matrix"}));
        // 60 of 100 minutes, up from 0.1 before the playback. The movie is updated, not listed a
        // second time.
        QCOMPARE(items.data(items.index(0), EntryListModel::ProgressRole).toDouble(), 0.6);
    }
}

// Beside the categories, an empty item list says what an item page says, not what an empty
// category page would.
void TestPlaylistScreenState::itemsBesideTheCategoriesSayTheirOwnEmptyText_data()
{
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("shown"); // the category chosen, then left by Back
    QTest::addColumn<QString>("itemsText");
    QTest::newRow("all of an empty tab") << "live"
                                         << "__ALL__"
                                         << "No matching results found";
    QTest::newRow("no favourites") << "live"
                                   << "__FAVORITES__"
                                   << "No matching results found";
    QTest::newRow("nothing viewed, live") << "live"
                                          << "__CONTINUE__"
                                          << "No recently viewed channels yet.";
    QTest::newRow("nothing to resume, movies")
        << "movie"
        << "__CONTINUE__"
        << "Nothing to resume yet — items you're partway through will show up here.";
}

void TestPlaylistScreenState::itemsBesideTheCategoriesSayTheirOwnEmptyText()
{
    QFETCH(QString, tab);
    QFETCH(QString, shown);
    QFETCH(QString, itemsText);
    PlaylistScreenState state;
    state.setPlaylistId(kPlaylist);
    state.setContentType(tab);
    state.setChannels(ChannelSelection::fromEntries({}));
    state.start();
    state.setViewSize(QSizeF(1280, 720));
    // Choosing a category and going back leaves it shown beside the category list. The page is
    // then on the category level while the items still belong to that choice, which is where the
    // two empty texts differ.
    state.chooseCategory(shown);
    state.goBackNav();
    QCOMPARE(state.navLevel(), QString("categories"));
    QVERIFY(state.useMasterDetailLayout());
    QCOMPARE(state.itemsModel()->count(), 0);
    // emptyText follows the level and speaks about categories; itemsEmptyText follows the category
    // shown beside them.
    QCOMPARE(state.emptyText(), QString("No categories available"));
    QCOMPARE(state.itemsEmptyText(), itemsText);
}

// Side by side, choosing a category marks its row in place: the category list is not rebuilt,
// so it keeps its scroll and the row with the keys. A new order of the rows rebuilds it.
void TestPlaylistScreenState::choosingBesideTheItemsKeepsTheCategoryRows()
{
    auto state = openBrowser("live");
    state->setViewSize(QSizeF(1280, 720));
    CategoryListModel &categories = *state->categoryModel();
    // Watches the model for as long as the test runs and reports signals or indexes that break
    // Qt's model rules, which matters for a list that is changed in place.
    QAbstractItemModelTester tester(&categories);
    // Set up after the view size, so that changes caused by opening the page or switching the
    // layout do not count.
    QSignalSpy reset(&categories, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&categories, &QAbstractItemModel::dataChanged);
    const QStringList rows = rowsOf(categories);
    for (const QString category : {"Sport", "News", "__FAVORITES__", "__ALL__"}) {
        state->chooseCategory(category);
        QCOMPARE(categories.keyAt(categories.markedRow()), category);
        state->goBackNav();
    }
    QCOMPARE(reset.size(), 0);
    // The mark has to reach the view somehow: with no reset allowed, it has to come as dataChanged
    // on existing rows.
    QVERIFY(!changed.isEmpty());
    QCOMPARE(rowsOf(categories), rows);

    state->chooseSortOrder("name_asc");
    // Sorting by name puts Sport before News, so the rows really move, and this must take one
    // reset and no more.
    QCOMPARE(reset.size(), 1);
    QVERIFY(rowsOf(categories) != rows);
}

// A favourite episode stands for itself: it plays wherever the favourites panel shows it, on
// the item level and beside the categories after Back, instead of opening an empty season.
void TestPlaylistScreenState::favoriteEpisodePlaysWhereverTheFavoritesShow_data()
{
    QTest::addColumn<bool>("sideBySide");
    QTest::addColumn<bool>("afterBack");
    QTest::newRow("item level") << false << false;
    QTest::newRow("beside the categories") << true << false;
    // There is no row for Back without the columns: level by level the category page has no items
    // beside it to activate.
    QTest::newRow("beside the categories after Back") << true << true;
}

void TestPlaylistScreenState::favoriteEpisodePlaysWhereverTheFavoritesShow()
{
    QFETCH(bool, sideBySide);
    QFETCH(bool, afterBack);
    // Stored directly through the service before the browser opens, so the state has to find the
    // favourite by itself.
    FavoritesService::toggleFavorite(kPlaylist, catalogue().at(5)); // Tides S01 E02
    auto state = openBrowser("series");
    state->setViewSize(sideBySide ? QSizeF(1280, 720) : QSizeF(700, 700));
    state->chooseCategory("__FAVORITES__");
    if (afterBack)
        state->goBackNav();
    // Shown under its full name. Grouped, it would read "Tides" and would open a list of episodes
    // instead of playing.
    QCOMPARE(shownNames(*state->itemsModel()), QStringList{"Tides S01 E02"});
    QSignalSpy opened(state.get(), &PlaylistScreenState::playerRequested);
    state->activateItem(0);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toMap().value("url").toString(), QString("s2"));
    // The level must not have moved to the episodes, which would leave the user on a different
    // page after closing the player.
    QVERIFY(state->navLevel() != QLatin1String("episodes"));
}

// Runs with a plain QCoreApplication: these tests need an event loop for timers, requests and
// worker results, but no window.
QTEST_GUILESS_MAIN(TestPlaylistScreenState)
#include "test_playlist_screen_state.moc"
