/*
 * Runs the page that browses one playlist: a tab, a navigation level inside it and the models that
 * show that level. Each navigation step changes the members and ends in refreshBody(), which fills
 * the model of the current level and then emits viewChanged(). Entries are mostly handled as
 * positions in a catalog, which a TabIndex sorts, searches and groups; the indexes may arrive
 * later than the channels, and the tabs are empty until then. Favourites have a small catalog and
 * index of their own. The inputs are set before start(), and what the user picks ends in a request
 * signal for the player or the movie details, or in the episodes level.
 */
#include "screens/playlist_screen_state.h"

#include "core/localization/locale_controller.h"
#include "screens/entry_text.h"
#include "screens/entry_values.h"
#include "screens/series_grouping.h"
#include "services/api_service.h"
#include "services/content_prefs_service.h"
#include "services/favorites_service.h"
#include "services/watch_progress_service.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <numeric>
#include <string_view>

namespace {

// The first four are the values of m_navLevel, which decides what refreshBody() shows.
const QString kCategories = QStringLiteral("categories");
const QString kItems = QStringLiteral("items");
const QString kEpisodes = QStringLiteral("episodes");
const QString kSearch = QStringLiteral("search");
// The tab names double as the contentType values of entries, which is how favourites are matched
// to a tab. They must stay equal to the stored values.
const QString kLive = QStringLiteral("live");
const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");
const QString kFav = QStringLiteral("fav");
// The order in which tabs() lists them; the favourites tab is added there because no content
// filter hides it.
const QStringList kContentTabs{kLive, kMovie, kSeries};

const QColor kAllColor(0x63, 0x66, 0xF1);
const QColor kContinueColor(0x4E, 0xCD, 0xC4);
const QColor kFavoritesColor(0xFF, 0xD1, 0x66);

// Series facts that the series' own entry may carry when the details reply lacks them.
const QStringList kSeriesFacts{QStringLiteral("plot"),   QStringLiteral("genre"),
                               QStringLiteral("cast"),   QStringLiteral("director"),
                               QStringLiteral("rating"), QStringLiteral("releaseDate")};

QString urlOf(const ChannelEntry &entry)
{
    return fieldText(entry, QLatin1String("url"));
}

// The first entry of `list` with this stream address, or -1.
int indexOfUrl(const ChannelSelection &list, const QString &url)
{
    // Compared as UTF-8 bytes, so the addresses in the catalog need no conversion to QString. The
    // view below points into this array, which has to outlive the loop.
    const QByteArray wanted = url.toUtf8();
    const std::string_view target(wanted.constData(), size_t(wanted.size()));
    for (int index = 0; index < list.count(); ++index) {
        const QByteArrayView address =
            list.catalog()->utf8(list.positionAt(index), ChannelCatalog::Field::Url);
        if (std::string_view(address.data(), size_t(address.size())) == target)
            return index;
    }
    return -1;
}

bool hasText(const QJsonValue &value)
{
    return !textOf(value).isEmpty();
}

} // namespace

PlaylistScreenState::PlaylistScreenState(QObject *parent) : QObject(parent)
{
    // The breadcrumb and the pinned rows' captions are built here.
    LocaleController::onTextsRetranslated(this, [this] { refreshBody(); });
}

void PlaylistScreenState::setPlaylistId(const QVariant &id)
{
    m_playlistId = id;
    emit inputsChanged();
}

void PlaylistScreenState::setPlaylistName(const QString &name)
{
    m_playlistName = name;
    emit inputsChanged();
}

void PlaylistScreenState::setContentType(const QString &type)
{
    m_contentType = type;
    emit inputsChanged();
}

void PlaylistScreenState::setChannels(const ChannelSelection &channels)
{
    m_channels = channels;
    // Each new selection gets its own number, so that a wait begun for an earlier one can tell
    // that its result is out of date.
    const quint64 generation = ++m_indexGeneration;
    emit inputsChanged();
    QFuture<TabIndexCache::SharedIndexes> indexes = TabIndexCache::indexesOf(m_channels);
    // Indexes that are ready are shown at once, without passing through the empty page below.
    if (indexes.isFinished())
        return showIndexes(indexes.result());
    // The indexes of the former channels must not stay on show: activeIndex() falls back to the
    // empty index until the new ones arrive.
    m_tabIndexes.reset();
    m_indexing = true;
    refreshBody();
    awaitIndexes(std::move(indexes), generation);
}

QCoro::Task<void> PlaylistScreenState::awaitIndexes(QFuture<TabIndexCache::SharedIndexes> indexes,
                                                    quint64 generation)
{
    // The object may be destroyed while the coroutine is suspended, and the guarded pointer then
    // turns null.
    QPointer<PlaylistScreenState> self(this);
    const TabIndexCache::SharedIndexes ready = co_await indexes;
    // The pointer is tested first, since reading m_indexGeneration needs a living object. If
    // setChannels() ran twice, the first wait holds 1 while the member is 2, and its result is
    // dropped.
    if (!self || generation != m_indexGeneration)
        co_return;
    showIndexes(ready);
}

void PlaylistScreenState::showIndexes(TabIndexCache::SharedIndexes indexes)
{
    m_tabIndexes = std::move(indexes);
    // Has to be false before playInitialItem(), which does nothing while indexing is on.
    m_indexing = false;
    refreshBody();
    playInitialItem();
}

QVariant PlaylistScreenState::initialItemValue() const
{
    return m_initialItem ? QVariant(*m_initialItem) : QVariant();
}

void PlaylistScreenState::setInitialItemValue(const QVariant &item)
{
    m_initialItem = EntryValues::toEntry(item);
    emit inputsChanged();
}

void PlaylistScreenState::setFocusedIndex(int index)
{
    if (m_focusedIndex == index)
        return;
    m_focusedIndex = index;
    emit focusedIndexChanged();
}

const TabIndex &PlaylistScreenState::activeIndex() const
{
    // The favourites tab does not wait for the channel indexes. The reference returned here is
    // good only until the favourites or the tab indexes are replaced, so it is fetched anew in
    // each call and not kept.
    if (m_activeTab == kFav)
        return m_favoritesIndex;
    // Before the indexes arrive, and for a tab they do not contain, callers get an empty index and
    // need no null check.
    if (!m_tabIndexes)
        return m_emptyIndex;
    const auto found = m_tabIndexes->find(m_activeTab);
    return found == m_tabIndexes->end() ? m_emptyIndex : found->second;
}

ChannelList PlaylistScreenState::entriesAt(const TabIndex &index,
                                           const QList<qsizetype> &positions) const
{
    ChannelList entries;
    entries.reserve(positions.size());
    // Positions mean something only in the catalog of the index they came from, so the entries are
    // read from its own source, in the given order.
    for (qsizetype position : positions)
        entries << index.source()->entry(position);
    return entries;
}

QStringList PlaylistScreenState::tabs() const
{
    QStringList shown;
    // With the filter "movie" this leaves the movie and favourites tabs; with "all" it gives all
    // three content tabs and the favourites.
    for (const QString &tab : kContentTabs)
        if (m_contentFilter == QLatin1String("all") || m_contentFilter == tab)
            shown << tab;
    shown << kFav;
    return shown;
}

QString PlaylistScreenState::pathText() const
{
    // The category goes through categoryDisplayName(), so a pinned key shows its translated
    // caption and a category of the playlist its own name.
    QString path = QStringLiteral("📁 ") + tr("Home") + QStringLiteral(" ➔ 📁 ") +
                   categoryDisplayName(m_selectedCategory);
    if (m_selectedSeries)
        path += QStringLiteral(" ➔ 🎬 ") + fieldText(*m_selectedSeries, QLatin1String("name"));
    return path;
}

bool PlaylistScreenState::showPathBar() const
{
    return m_navLevel == kItems || m_navLevel == kEpisodes;
}

QString PlaylistScreenState::itemsListId() const
{
    // Each series and season gets its own id, and so does each category: "News" gives
    // "flatchannels_News".
    if (m_navLevel == kEpisodes && m_selectedSeries)
        return QStringLiteral("episodes_") + fieldText(*m_selectedSeries, QLatin1String("name")) +
               u'_' + selectedSeasonText();
    return QStringLiteral("flatchannels_") + m_selectedCategory;
}

ChannelList PlaylistScreenState::getActiveTabChannels() const
{
    const TabIndex &index = activeIndex();
    return entriesAt(index, index.entries(sortView()));
}

ChannelList PlaylistScreenState::favoritesForActiveTab() const
{
    ChannelList matching;
    // The comparison is exact, so a favourite without a contentType matches no tab.
    for (const ChannelEntry &favorite : m_favorites)
        if (favorite.value(QLatin1String("contentType")) == QJsonValue(m_activeTab))
            matching << favorite;
    return matching;
}

ChannelList PlaylistScreenState::getCurrentVisibleList() const
{
    return currentVisibleSelection().toList();
}

ChannelSelection PlaylistScreenState::currentVisibleSelection() const
{
    // This is the list the player gets as neighbours when playChannel() is called without one. The
    // all and continue keys, an empty category and the search level fall through to the last
    // return, the whole tab in sort order.
    const TabIndex &index = activeIndex();
    if (m_navLevel == kItems && !m_selectedCategory.isEmpty()) {
        // Favourites may come from anywhere in the tab, so they are wrapped in a catalog of their
        // own instead of being looked up in the index.
        if (m_selectedCategory == QLatin1String(kFavorites))
            return ChannelSelection::fromEntries(favoritesForActiveTab());
        if (m_selectedCategory != QLatin1String(kAll) &&
            m_selectedCategory != QLatin1String(kContinue))
            return ChannelSelection(index.source(),
                                    index.entriesIn(m_selectedCategory, sortView()));
    }
    if (m_navLevel == kEpisodes && m_selectedSeries)
        return ChannelSelection::fromEntries(seasonEpisodes());
    return ChannelSelection(index.source(), index.entries(sortView()));
}

QString PlaylistScreenState::categoryDisplayName(const QString &category) const
{
    if (category == QLatin1String(kAll))
        return tr("All");
    // Live channels have no position to resume, so the same key is worded differently there.
    if (category == QLatin1String(kContinue))
        return m_activeTab == kLive ? tr("Recently Viewed") : tr("Continue Watching");
    if (category == QLatin1String(kFavorites))
        return tr("Favorites");
    return category;
}

QList<PinnedCategorySpec> PlaylistScreenState::pinnedCategorySpecs() const
{
    // The favourites tab is itself a list of favourites and shows just its categories.
    if (m_activeTab == kFav)
        return {};
    QList<PinnedCategorySpec> specs;
    specs << PinnedCategorySpec{kAllColor, activeIndex().size(), QStringLiteral("grid_view"),
                                tr("All"), QString::fromLatin1(kAll)};
    // This row carries no count, while the other two show the number of entries for the active
    // tab.
    if (m_continueWatchingEnabled)
        specs << PinnedCategorySpec{kContinueColor, std::nullopt, QStringLiteral("history"),
                                    categoryDisplayName(QString::fromLatin1(kContinue)),
                                    QString::fromLatin1(kContinue)};
    specs << PinnedCategorySpec{kFavoritesColor, favoritesForActiveTab().size(),
                                QStringLiteral("star"), tr("Favorites"),
                                QString::fromLatin1(kFavorites)};
    return specs;
}

void PlaylistScreenState::start()
{
    // setContentType() must have run by now, because the first tab is taken from it.
    m_activeTab = m_contentType;
    loadFavoritesData();
    loadContentPrefs();
    refreshBody();
    if (!m_initialItem)
        return;
    // Once the page is on the navigator: the player opens on top of it.
    QTimer::singleShot(0, this, [this] {
        // From here on the item may be played. If the indexes are still being built, showIndexes()
        // calls playInitialItem() again when they arrive.
        m_initialItemDue = true;
        playInitialItem();
    });
}

// Waits for the indexes, so that the player gets the tab's entries around the item.
void PlaylistScreenState::playInitialItem()
{
    // Called both from the timer in start() and from showIndexes(); whichever comes last finds
    // both conditions met.
    if (!m_initialItemDue || m_indexing)
        return;
    // Cleared before playing, so channels set later do not open the player a second time.
    m_initialItemDue = false;
    playChannel(*m_initialItem);
}

void PlaylistScreenState::loadFavoritesData()
{
    applyFavorites(FavoritesService::getFavorites(playlistIdNumber()));
}

void PlaylistScreenState::applyFavorites(ChannelList favorites)
{
    // The list, the address set and the index describe the same favourites and are replaced
    // together; the redraw comes last.
    m_favorites = std::move(favorites);
    m_favoriteUrls.clear();
    for (const ChannelEntry &favorite : std::as_const(m_favorites))
        m_favoriteUrls.insert(urlOf(favorite));
    // The index covers the whole catalog, so its positions simply count up: three favourites give
    // 0, 1, 2.
    QList<qsizetype> everyFavorite(m_favorites.size());
    std::iota(everyFavorite.begin(), everyFavorite.end(), 0);
    m_favoritesIndex = TabIndex(ChannelCatalog::fromEntries(m_favorites), everyFavorite, false);
    m_itemsModel.setFavoriteUrls(m_favoriteUrls);
    refreshBody();
}

void PlaylistScreenState::toggleFavorite(const ChannelEntry &entry)
{
    FavoritesService::toggleFavorite(playlistIdNumber(), entry);
    // The list is read back from the service, so the page shows what is stored and not a guess at
    // the result of the toggle.
    loadFavoritesData();
}

void PlaylistScreenState::loadContentPrefs()
{
    const QString sortOrder = ContentPrefsService::getSortOrder();
    const QString contentFilter = ContentPrefsService::getContentFilter();
    const bool continueWatching = ContentPrefsService::getContinueWatchingEnabled();
    m_sortOrder = sortOrder;
    m_contentFilter = contentFilter;
    m_continueWatchingEnabled = continueWatching;
    refreshBody();
}

void PlaylistScreenState::goBackNav()
{
    // One level up at a time: episodes lead to the item page, while items and search lead to the
    // categories.
    if (m_navLevel == kEpisodes) {
        m_navLevel = kItems;
        // seasonEpisodes() filters by these two, so the season of one series must not reach the
        // next.
        m_selectedSeason.reset();
        m_seasons.clear();
    } else if (m_navLevel == kItems) {
        m_navLevel = kCategories;
    } else if (m_navLevel == kSearch) {
        m_navLevel = kCategories;
        m_searchOpen = false;
        m_searchText.clear();
    }
    refreshBody();
}

bool PlaylistScreenState::requestBack()
{
    // True means that nothing is left to go back to here and the caller may leave the page; false
    // means the step was used up inside it.
    if (m_navLevel == kCategories)
        return true;
    goBackNav();
    return false;
}

void PlaylistScreenState::selectTab(const QString &tab)
{
    m_activeTab = tab;
    // A tab starts at its categories without a search, since the level reached in the former tab
    // belongs to that tab's entries.
    m_navLevel = kCategories;
    m_searchOpen = false;
    m_searchText.clear();
    refreshBody();
}

void PlaylistScreenState::chooseCategory(const QString &key)
{
    m_selectedCategory = key;
    m_navLevel = kItems;
    refreshBody();
}

void PlaylistScreenState::chooseCategoryAt(int row)
{
    if (row >= 0 && row < m_categoryModel.count())
        chooseCategory(m_categoryModel.keyAt(row));
}

void PlaylistScreenState::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    // Opening the field leaves the level alone, and the results appear once setSearchText() gets
    // some text. Closing it drops the text and returns to the categories.
    if (!m_searchOpen) {
        m_searchText.clear();
        m_navLevel = kCategories;
    }
    refreshBody();
}

void PlaylistScreenState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Text made only of spaces counts as no search: the categories stay, though the text itself is
    // kept.
    m_navLevel = text.trimmed().isEmpty() ? kCategories : kSearch;
    refreshBody();
}

void PlaylistScreenState::clearSearch()
{
    m_searchText.clear();
    m_searchOpen = false;
    m_navLevel = kCategories;
    refreshBody();
}

void PlaylistScreenState::chooseSortOrder(const QString &sortOrder)
{
    // Stored as well as applied, so that loadContentPrefs() finds the same order the next time.
    ContentPrefsService::setSortOrder(sortOrder);
    m_sortOrder = sortOrder;
    refreshBody();
}

void PlaylistScreenState::refreshBody()
{
    // The models are filled before viewChanged() goes out, so a binding that reacts to it sees
    // rows that fit the level. Any level not named here is taken as episodes.
    if (m_navLevel == kCategories)
        showCategories();
    else if (m_navLevel == kItems)
        showItems();
    else if (m_navLevel == kSearch)
        showSearchResults();
    else
        showEpisodes();
    emit viewChanged();
}

void PlaylistScreenState::showCategories()
{
    const QList<PinnedCategorySpec> pinned = pinnedCategorySpecs();
    m_categoryModel.show(pinned, activeIndex().categories(sortView()), m_selectedCategory);
}

void PlaylistScreenState::showItems()
{
    // These two keys stand for lists that the tab index does not hold, so they leave before the
    // lookup by category.
    if (m_selectedCategory == QLatin1String(kContinue))
        return showContinueWatching();
    if (m_selectedCategory == QLatin1String(kFavorites))
        return showFavoritesPanel();
    const TabIndex &index = activeIndex();
    showRows(index, m_selectedCategory == QLatin1String(kAll)
                        ? index.entries(sortView())
                        : index.entriesIn(m_selectedCategory, sortView()));
}

void PlaylistScreenState::showSearchResults()
{
    const TabIndex &index = activeIndex();
    // The text is lower-cased but not trimmed, so spaces within and around it are part of the
    // search.
    showRows(index, index.search(m_searchText.toLower(), sortView()));
}

// Item page and search results: series tiles, movie tiles or channel rows by tab.
void PlaylistScreenState::showRows(const TabIndex &index, QList<qsizetype> rows)
{
    // These positions belong to grouped tiles only. Left in place, they would describe rows that
    // are no longer shown.
    m_groupedRows.clear();
    if (m_activeTab == kSeries) {
        m_itemsView = QString::fromLatin1(kSeriesGrid);
        // A single row without a stream address is enough to take the rows as series whose
        // episodes are still to be fetched, and each gets its own tile. Only when every row has an
        // address are they taken as episodes and grouped by series.
        m_seriesTilesXtream = !rows.isEmpty() && index.anyWithoutUrl(rows);
        if (m_seriesTilesXtream)
            return m_itemsModel.show(index.source(), std::move(rows));
        TabIndex::SeriesGroups groups = index.groupSeries(rows);
        // Moved only after groupSeries() has read them. groupRecordAt() needs the full set later
        // to collect the episodes behind a tile, because the model gets just the first one of each
        // group.
        m_groupedRows = std::move(rows);
        return m_itemsModel.showGroups(index.source(), std::move(groups.firstEpisodes),
                                       std::move(groups.names), std::move(groups.counts));
    }
    m_itemsView = QString::fromLatin1(m_activeTab == kMovie ? kMovieGrid : kChannelList);
    m_itemsModel.show(index.source(), std::move(rows));
}

void PlaylistScreenState::showContinueWatching()
{
    const QList<QJsonObject> records = WatchProgressService::getRecent(m_activeTab);
    ChannelList entries;
    QList<double> progress;
    for (const QJsonObject &record : records) {
        const QString type = fieldText(record, QLatin1String("contentType"));
        // A watch record uses other field names than an entry: title becomes name and posterUrl
        // becomes logo, so the model and playChannel() can treat it like a channel.
        entries << ChannelEntry{
            {QStringLiteral("name"), fieldText(record, QLatin1String("title"))},
            {QStringLiteral("url"), record.value(QLatin1String("url"))},
            {QStringLiteral("logo"), fieldText(record, QLatin1String("posterUrl"))},
            {QStringLiteral("category"), fieldText(record, QLatin1String("category"))},
            {QStringLiteral("contentType"), m_activeTab == kLive ? kLive
                                            : type.isEmpty()     ? m_activeTab
                                                                 : type}};
        const qint64 position = record.value(QLatin1String("position")).toInteger();
        const qint64 duration = record.value(QLatin1String("duration")).toInteger();
        // Position 30 of duration 120 gives 0.25. A missing or zero duration gives 0 instead of a
        // division by zero, and a position past the end is held at 1.
        progress << (duration < 1 ? 0.0
                                  : std::clamp(double(position) / double(duration), 0.0, 1.0));
    }
    m_itemsView = QString::fromLatin1(m_activeTab == kLive ? kContinueList : kContinueGrid);
    m_itemsModel.showWithProgress(entries, std::move(progress));
}

void PlaylistScreenState::showFavoritesPanel()
{
    const SharedCatalog favorites = ChannelCatalog::fromEntries(favoritesForActiveTab());
    // The catalog is made from just these favourites, so every position is a row: 0 up to size -
    // 1.
    QList<qsizetype> rows(favorites->size());
    std::iota(rows.begin(), rows.end(), 0);
    m_groupedRows.clear();
    if (m_activeTab == kSeries) {
        m_itemsView = QString::fromLatin1(kSeriesGrid);
        // This index is needed only to ask whether an address is missing. Favourite series are
        // shown one tile each, not grouped.
        const TabIndex index(favorites, rows, false);
        m_seriesTilesXtream = !rows.isEmpty() && index.anyWithoutUrl(rows);
    } else {
        m_itemsView = QString::fromLatin1(m_activeTab == kMovie ? kMovieGrid : kChannelList);
    }
    m_itemsModel.show(favorites, std::move(rows));
}

void PlaylistScreenState::showEpisodes()
{
    if (!m_selectedSeries)
        return m_episodesModel.clear();
    m_episodesModel.showAll(seasonEpisodes());
}

ChannelList PlaylistScreenState::seasonEpisodes() const
{
    ChannelList episodes;
    // The caller must make sure that a series is selected, as the pointer is not tested here.
    for (const QJsonValue &episode : m_selectedSeries->value(QLatin1String("episodes")).toArray()) {
        const ChannelEntry record = episode.toObject();
        // The filter applies only when seasons are known and one is chosen. With the seasons "1"
        // and "2" and "2" chosen, episodes of season "1" are skipped; a grouped series has no
        // season list, so all its episodes pass.
        if (!m_seasons.isEmpty() && m_selectedSeason &&
            SeriesGrouping::seasonLabel(record) != *m_selectedSeason)
            continue;
        episodes << record;
    }
    return episodes;
}

void PlaylistScreenState::activateItem(int row)
{
    if (row < 0 || row >= m_itemsModel.count())
        return;
    // The view name was set together with the rows on show, so it tells what a row stands for
    // better than the tab does.
    if (m_itemsView == QLatin1String(kSeriesGrid))
        return activateSeriesTile(row);
    const ChannelEntry entry = m_itemsModel.entryAt(row);
    if (m_itemsView == QLatin1String(kMovieGrid))
        return emit movieDetailsRequested(entry.toVariantMap());
    // An empty list is not the same as no list: playChannel() then offers no neighbours at all,
    // where leaving the argument out would bring in the list on the page.
    if (m_itemsView == QLatin1String(kContinueGrid))
        return playChannel(entry, ChannelList());
    playChannel(entry);
}

void PlaylistScreenState::activateSeriesTile(int row)
{
    // A group tile stands for many entries, so its series record has to be put together before it
    // can be opened.
    if (m_itemsModel.isGroup())
        return openGroupedSeries(groupRecordAt(row));
    const ChannelEntry entry = m_itemsModel.entryAt(row);
    // A favourite episode stands for itself: it has its own stream and no episodes to list.
    const bool singleEpisode =
        !urlOf(entry).isEmpty() && !entry.contains(QLatin1String("episodes"));
    if (singleEpisode && m_selectedCategory == QLatin1String(kFavorites) && m_navLevel == kItems)
        return playChannel(entry);
    openSeriesEpisodes(entry);
}

ChannelEntry PlaylistScreenState::groupRecordAt(int row) const
{
    const ChannelEntry first = m_itemsModel.entryAt(row);
    // The first episode's position identifies the group. The row has to be valid and the model has
    // to show groups made from m_groupedRows.
    const qsizetype firstPosition = m_itemsModel.rows().at(row);
    QJsonArray episodes;
    for (qsizetype position : activeIndex().episodesOf(m_groupedRows, firstPosition)) {
        const ChannelEntry entry = m_itemsModel.source()->entry(position);
        episodes.append(SeriesGrouping::groupedEpisode(
            entry,
            SeriesGrouping::splitEpisodeName(fieldText(entry, QLatin1String("name"))).label));
    }
    // The group has no entry of its own, so logo and category are borrowed from its first episode.
    // The result has the shape that openGroupedSeries() and seasonEpisodes() expect, with the
    // episodes inside.
    return {{QStringLiteral("name"), m_itemsModel.groupName(row)},
            {QStringLiteral("logo"), first.value(QLatin1String("logo"))},
            {QStringLiteral("category"), first.value(QLatin1String("category"))},
            {QStringLiteral("contentType"), kSeries},
            {QStringLiteral("episodes"), episodes}};
}

void PlaylistScreenState::toggleFavoriteAt(int row)
{
    if (row >= 0 && row < m_itemsModel.count())
        toggleFavorite(m_itemsModel.entryAt(row));
}

void PlaylistScreenState::playEpisode(int row)
{
    if (row < 0 || row >= m_episodesModel.count())
        return;
    // The neighbours are the episodes of the chosen season, so moving on in the player stays
    // within it.
    playChannel(m_episodesModel.entryAt(row), seasonEpisodes());
}

void PlaylistScreenState::selectSeason(const QString &season)
{
    m_selectedSeason = season;
    refreshBody();
}

void PlaylistScreenState::toggleSeriesInfo()
{
    m_seriesInfoExpanded = !m_seriesInfoExpanded;
    // Only the info panel changes, so the models are not filled again.
    emit viewChanged();
}

void PlaylistScreenState::playEntry(const QVariantMap &entry)
{
    playChannel(QJsonObject::fromVariantMap(entry));
}

void PlaylistScreenState::playerClosed()
{
    // Reads the favourites again and, through applyFavorites(), also redraws the current level.
    loadFavoritesData();
}

ChannelSelection PlaylistScreenState::playableSiblings(const ChannelSelection &list) const
{
    QList<qsizetype> playable;
    const ChannelCatalog &catalog = *list.catalog();
    // Order and catalog stay, only positions without an address drop out. If 7 has none, positions
    // 4, 7, 9 become 4, 9, and the entry at 9 moves from index 2 to 1.
    for (int index = 0; index < list.count(); ++index) {
        const qsizetype position = list.positionAt(index);
        if (catalog.hasUrl(position))
            playable << position;
    }
    return ChannelSelection(list.catalog(), std::move(playable));
}

void PlaylistScreenState::playChannel(const ChannelEntry &entry,
                                      const std::optional<ChannelList> &siblingList)
{
    const QString url = urlOf(entry);
    // Nothing to play: an entry without a stream address opens no player.
    if (url.isEmpty())
        return;
    const ChannelSelection siblings = playableSiblings(
        siblingList ? ChannelSelection::fromEntries(*siblingList) : currentVisibleSelection());
    // Searched in the filtered list, because the index sent to the player has to count the same
    // entries as the channels sent with it. Of several entries with the same address the first one
    // wins.
    const int found = indexOfUrl(siblings, url);
    const QString type = fieldText(entry, QLatin1String("contentType"));
    const QString logo = fieldText(entry, QLatin1String("logo"));
    // An entry that is not among its neighbours gives -1, which is sent as 0. A missing type falls
    // back to the active tab, and a missing logo key is sent as a null value, distinct from an
    // empty text.
    emit playerRequested({{QStringLiteral("name"), fieldText(entry, QLatin1String("name"))},
                          {QStringLiteral("url"), url},
                          {QStringLiteral("playlistId"), m_playlistId},
                          {QStringLiteral("contentType"), type.isEmpty() ? m_activeTab : type},
                          {QStringLiteral("channels"), QVariant::fromValue(siblings)},
                          {QStringLiteral("initialIndex"), std::max(found, 0)},
                          {QStringLiteral("logo"),
                           entry.contains(QLatin1String("logo")) ? QVariant(logo) : QVariant()}});
}

void PlaylistScreenState::openGroupedSeries(const ChannelEntry &record)
{
    m_selectedSeries = record;
    // Without a season list seasonEpisodes() lets every episode through.
    m_seasons.clear();
    m_selectedSeason.reset();
    m_navLevel = kEpisodes;
    m_seriesInfoExpanded = false;
    refreshBody();
}

QCoro::Task<void> PlaylistScreenState::openSeriesEpisodes(ChannelEntry record)
{
    // The record is taken by value because the caller's entry is gone once this coroutine
    // suspends; the guarded pointer covers the page itself in the same way.
    QPointer<PlaylistScreenState> self(this);
    const QString id = fieldText(record, QLatin1String("id"));
    // Without an id there is nothing to ask the server for, and an entry with its own address is
    // not a series to look up. Both open with the episodes they carry, if any.
    if (id.isEmpty() || !urlOf(record).isEmpty()) {
        openGroupedSeries(record);
        co_return;
    }
    m_loadingEpisodes = true;
    m_seriesInfoExpanded = false;
    // Shows the loading state before the wait begins.
    emit viewChanged();
    const std::optional<QJsonObject> reply =
        co_await ApiService::fetchSeriesInfo(playlistIdNumber(), id);
    if (!self)
        co_return;
    m_loadingEpisodes = false;
    // The reply must exist and carry a real JSON true; a text "true" counts as failure. In that
    // case the level and the selected series stay as they were.
    if (reply && reply->value(QLatin1String("success")) == QJsonValue(true))
        showServerSeries(record, *reply);
    else
        emit messageRequested(tr("Failed to load episodes from server"));
    // Needed for the failure path, where nothing else announces that loading has ended.
    emit viewChanged();
}

void PlaylistScreenState::showServerSeries(const ChannelEntry &seriesEntry,
                                           const QJsonObject &reply)
{
    const QJsonArray episodes = reply.value(QLatin1String("episodes")).toArray();
    const QJsonObject info = reply.value(QLatin1String("info")).toObject();
    ChannelList episodeEntries;
    for (const QJsonValue &episode : episodes)
        episodeEntries << episode.toObject();
    ChannelEntry series{{QStringLiteral("name"), seriesEntry.value(QLatin1String("name"))},
                        {QStringLiteral("logo"), seriesEntry.value(QLatin1String("logo"))},
                        {QStringLiteral("category"), seriesEntry.value(QLatin1String("category"))},
                        {QStringLiteral("episodes"), episodes}};
    for (const QString &fact : kSeriesFacts) {
        const QJsonValue fromInfo = info.value(fact);
        // The server's value wins only if it has text. Otherwise the entry's own value is used,
        // and if that is missing too, the key is left out, since inserting an undefined value into
        // a QJsonObject adds nothing.
        series.insert(fact, hasText(fromInfo) ? fromInfo : seriesEntry.value(fact));
    }
    m_seasons = SeriesGrouping::sortedSeasonLabels(episodeEntries);
    m_selectedSeries = series;
    // Opens on the first season in sorted order. Without any season labels none is chosen and all
    // episodes are listed.
    m_selectedSeason =
        m_seasons.isEmpty() ? std::nullopt : std::optional<QString>(m_seasons.constFirst());
    m_navLevel = kEpisodes;
    refreshBody();
}

QVariantMap PlaylistScreenState::seriesInfo() const
{
    if (!m_selectedSeries)
        return {};
    const ChannelEntry &series = *m_selectedSeries;
    const QString rating = fieldText(series, QLatin1String("rating"));
    QStringList facts{fieldText(series, QLatin1String("genre")),
                      fieldText(series, QLatin1String("releaseDate"))};
    // A rating of "0" is treated like a missing one.
    if (!rating.isEmpty() && rating != QLatin1String("0"))
        facts << QStringLiteral("⭐ ") + rating;
    // Empty facts would leave stray separators in the joined line. Genre "Drama", no release date
    // and rating "8.1" give "Drama · ⭐ 8.1".
    facts.removeAll(QString());
    const QString plot = fieldText(series, QLatin1String("plot"));
    const QString cast = fieldText(series, QLatin1String("cast"));
    // Name and logo do not count towards visible: the panel appears only if there is a fact, a
    // plot or a cast to show.
    return {{QStringLiteral("visible"), !facts.isEmpty() || !plot.isEmpty() || !cast.isEmpty()},
            {QStringLiteral("name"), fieldText(series, QLatin1String("name"))},
            {QStringLiteral("logo"), fieldText(series, QLatin1String("logo"))},
            {QStringLiteral("facts"), facts.join(QStringLiteral(" · "))},
            {QStringLiteral("plot"), plot},
            {QStringLiteral("cast"), cast}};
}
