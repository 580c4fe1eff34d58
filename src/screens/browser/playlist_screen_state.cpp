/*
 * Holds the state behind the playlist browser: the active tab, the navigation level (categories,
 * items, episodes or search), the chosen category, the favourites and the live preview. User
 * actions change these fields and then call refreshBody(), which fills the category and item
 * models for the current level and layout and emits viewChanged. Rows come from the active tab's
 * index once BrowserIndexes is ready, while favourites and progress are read from their own
 * sources. Playing goes through playChannel() and requestPlayer(), which lets the preview's engine
 * go first, or through goFullscreenFromPreview(), which hands that engine over. pageShown() picks
 * up the return from the player.
 */
#include "screens/browser/playlist_screen_state.h"

#include "core/localization/locale_controller.h"
#include "platform/store_write_check.h"
#include "screens/browser/browser_panels.h"
#include "screens/browser/series_grouping.h"
#include "screens/entry_text.h"
#include "screens/entry_values.h"
#include "services/content_prefs_service.h"
#include "services/favorites_service.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <numeric>
#include <string_view>

namespace {

// The first four are values of m_navLevel; kLive, kMovie, kSeries and kFav are tab keys. kSeries
// also serves as the contentType of a grouped series record.
const QString kCategories = QStringLiteral("categories");
const QString kItems = QStringLiteral("items");
const QString kEpisodes = QStringLiteral("episodes");
const QString kSearch = QStringLiteral("search");
const QString kLive = QStringLiteral("live");
const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");
const QString kFav = QStringLiteral("fav");
const QStringList kContentTabs{kLive, kMovie, kSeries};
const QStringList kSortOrders{QStringLiteral("default"), QStringLiteral("name_asc"),
                              QStringLiteral("added_desc"), QStringLiteral("added_asc")};

const QColor kAllColor(0x63, 0x66, 0xF1);
const QColor kContinueColor(0x4E, 0xCD, 0xC4);
const QColor kFavoritesColor(0xFF, 0xD1, 0x66);

QString urlOf(const ChannelEntry &entry)
{
    return fieldText(entry, QLatin1String("url"));
}

// The first entry of `list` with this stream address, or -1.
int indexOfUrl(const ChannelSelection &list, const QString &url)
{
    // The address is converted once and compared as UTF-8 bytes, so no QString is built per
    // catalogue row. `wanted` has to outlive `target`, which merely points into it.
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

} // namespace

PlaylistScreenState::PlaylistScreenState(QObject *parent)
    : QObject(parent), m_indexes(this), m_series(this), m_preview(this)
{
    // The preview's entry feeds previewFavorite(), so a change of channel has to reach the view as
    // well.
    connect(&m_preview, &LivePreview::itemChanged, this, &PlaylistScreenState::viewChanged);
    connect(&m_indexes, &BrowserIndexes::ready, this, &PlaylistScreenState::showIndexes);
    connect(&m_series, &SeriesEpisodes::opened, this, &PlaylistScreenState::showSeries);
    connect(&m_series, &SeriesEpisodes::changed, this, &PlaylistScreenState::viewChanged);
    connect(&m_series, &SeriesEpisodes::messageRequested, this,
            &PlaylistScreenState::messageRequested);
    // The breadcrumb and the pinned rows' captions are built here.
    LocaleController::onTextsRetranslated(this, [this] { refreshBody(); });
}

void PlaylistScreenState::setPlaylistId(const QVariant &id)
{
    m_playlistId = id;
    m_series.setPlaylistId(playlistIdNumber());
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
    emit inputsChanged();
    m_indexes.setChannels(channels);
    // While the indexes are being built the body is redrawn straight away; showIndexes() draws it
    // again when they report ready.
    if (m_indexes.indexing())
        refreshBody();
}

void PlaylistScreenState::showIndexes()
{
    refreshBody();
    playInitialItem();
}

QVariant PlaylistScreenState::initialItemValue() const
{
    // An invalid QVariant stands for no initial item.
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
    return m_indexes.of(m_activeTab);
}

ChannelList PlaylistScreenState::entriesAt(const TabIndex &index,
                                           const QList<qsizetype> &positions) const
{
    // Positions are places in the index's source catalogue, not rows on screen; the order given is
    // the order returned.
    ChannelList entries;
    entries.reserve(positions.size());
    for (qsizetype position : positions)
        entries << index.source()->entry(position);
    return entries;
}

QStringList PlaylistScreenState::tabs() const
{
    // The filter "all" gives live, movie, series and fav; "movie" gives movie and fav. Favourites
    // stay whatever the filter says, so the list has at least one tab.
    QStringList shown;
    for (const QString &tab : kContentTabs)
        if (m_contentFilter == QLatin1String("all") || m_contentFilter == tab)
            shown << tab;
    shown << kFav;
    return shown;
}

QString PlaylistScreenState::pathText() const
{
    QString path = QStringLiteral("📁 ") + tr("Home") + QStringLiteral(" ➔ 📁 ") +
                   categoryDisplayName(m_selectedCategory);
    if (const std::optional<ChannelEntry> &series = m_series.selectedSeries())
        path += QStringLiteral(" ➔ 🎬 ") + fieldText(*series, QLatin1String("name"));
    return path;
}

bool PlaylistScreenState::showPathBar() const
{
    // With both columns visible the category list already shows where the user is, so the path
    // appears only in the level-by-level layout.
    return (m_navLevel == kItems || m_navLevel == kEpisodes) && !useMasterDetailLayout();
}

void PlaylistScreenState::setViewSize(QSizeF size)
{
    if (size == m_viewSize)
        return;
    // The layout is asked before and after the new size is stored, and the models are refilled
    // only when the answer flips. Going from 800x600 to 900x600 changes nothing here; going on to
    // 600x900 leaves the two-column layout and refreshes.
    const bool wasMasterDetail = useMasterDetailLayout();
    m_viewSize = size;
    if (useMasterDetailLayout() != wasMasterDetail)
        refreshBody();
}

bool PlaylistScreenState::useMasterDetailLayout() const
{
    // Strictly wider than high: a square window goes level by level.
    return m_viewSize.width() > m_viewSize.height() && kContentTabs.contains(m_activeTab) &&
           (m_navLevel == kCategories || m_navLevel == kItems) && !m_searchOpen;
}

bool PlaylistScreenState::showsPreviewColumn() const
{
    return m_activeTab == kLive && useMasterDetailLayout();
}

QString PlaylistScreenState::shownCategory() const
{
    // Nothing chosen yet counts as the All row, so the items column has content from the start.
    return m_selectedCategory.isEmpty() ? QString::fromLatin1(kAll) : m_selectedCategory;
}

bool PlaylistScreenState::previewFavorite() const
{
    return m_preview.hasItem() && isFavorite(m_preview.itemUrl());
}

QString PlaylistScreenState::itemsListId() const
{
    // Lists are told apart by this id: an open series uses its own, any other list the chosen
    // category's key, as in "flatchannels_News".
    if (m_navLevel == kEpisodes && m_series.hasSelectedSeries())
        return m_series.listId();
    return QStringLiteral("flatchannels_") + m_selectedCategory;
}

ChannelList PlaylistScreenState::getActiveTabChannels() const
{
    const TabIndex &index = activeIndex();
    return entriesAt(index, index.entries(sortView()));
}

ChannelList PlaylistScreenState::favoritesForActiveTab() const
{
    return BrowserPanels::favoritesOfKind(m_favorites, m_activeTab);
}

ChannelList PlaylistScreenState::getCurrentVisibleList() const
{
    return currentVisibleSelection().toList();
}

ChannelSelection PlaylistScreenState::currentVisibleSelection() const
{
    // This is the list the player steps through. A real category gives its own entries, favourites
    // are wrapped in a catalogue of their own, and an open series gives the season's episodes. The
    // All and Continue rows fall through to the whole tab, and so do search results, so a channel
    // played from a search has the tab's channels around it.
    const TabIndex &index = activeIndex();
    if (m_navLevel == kItems && !m_selectedCategory.isEmpty()) {
        if (m_selectedCategory == QLatin1String(kFavorites))
            return ChannelSelection::fromEntries(favoritesForActiveTab());
        if (m_selectedCategory != QLatin1String(kAll) &&
            m_selectedCategory != QLatin1String(kContinue))
            return ChannelSelection(index.source(),
                                    index.entriesIn(m_selectedCategory, sortView()));
    }
    if (m_navLevel == kEpisodes && m_series.hasSelectedSeries())
        return ChannelSelection::fromEntries(m_series.seasonEpisodes());
    return ChannelSelection(index.source(), index.entries(sortView()));
}

QString PlaylistScreenState::categoryDisplayName(const QString &category) const
{
    if (category == QLatin1String(kAll))
        return tr("All");
    if (category == QLatin1String(kContinue))
        return m_activeTab == kLive ? tr("Recently Viewed") : tr("Continue Watching");
    if (category == QLatin1String(kFavorites))
        return tr("Favorites");
    // Whatever is not one of the three pinned keys is a category from the playlist, and the index
    // knows its label.
    return TabIndex::categoryLabel(category);
}

QList<PinnedCategorySpec> PlaylistScreenState::pinnedCategorySpecs() const
{
    if (m_activeTab == kFav)
        return {};
    // The last field is the key that chooseCategoryAt() gets back when the row is picked, so it
    // has to be the untranslated sentinel, not the caption. The Continue row has no count, hence
    // the nullopt.
    QList<PinnedCategorySpec> specs;
    specs << PinnedCategorySpec{kAllColor, activeIndex().size(), QStringLiteral("grid_view"),
                                tr("All"), QString::fromLatin1(kAll)};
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
    // Set before the favourites load, because applyFavorites() counts those of the active tab.
    m_activeTab = m_contentType;
    loadFavoritesData();
    // Shows the first body: one model reset, so the rows are made once.
    loadContentPrefs();
    if (!m_initialItem)
        return;
    // Once the page is on the navigator: the player opens on top of it.
    QTimer::singleShot(0, this, [this] {
        m_initialItemDue = true;
        playInitialItem();
    });
}

// Waits for the indexes, so that the player gets the tab's entries around the item.
void PlaylistScreenState::playInitialItem()
{
    // Both the timer in start() and showIndexes() call this, in either order: the earlier call
    // returns here and the later one plays. Clearing the flag keeps a later rebuild of the indexes
    // from opening the player again.
    if (!m_initialItemDue || m_indexes.indexing())
        return;
    m_initialItemDue = false;
    playChannel(*m_initialItem);
}

void PlaylistScreenState::loadFavoritesData()
{
    applyFavorites(FavoritesService::getFavorites(playlistIdNumber()));
}

void PlaylistScreenState::applyFavorites(ChannelList favorites)
{
    m_favorites = std::move(favorites);
    // The address set is rebuilt from the new list, so a removed favourite loses its star. The
    // set, the indexes and the item model are all updated before the view is told.
    m_favoriteUrls.clear();
    for (const ChannelEntry &favorite : std::as_const(m_favorites))
        m_favoriteUrls.insert(urlOf(favorite));
    m_indexes.setFavorites(m_favorites);
    m_itemsModel.setFavoriteUrls(m_favoriteUrls);
    // Stars and the pinned count change in place: the rows, the focus and the scroll stay,
    // unless favourites are what the list shows.
    m_categoryModel.setPinnedCount(QString::fromLatin1(kFavorites), favoritesForActiveTab().size());
    if (favoritesShown())
        return refreshBody();
    emit viewChanged();
}

bool PlaylistScreenState::favoritesShown() const
{
    return m_activeTab == kFav || pinnedPanelShown(QLatin1String(kFavorites));
}

bool PlaylistScreenState::pinnedPanelShown(QLatin1String sentinel) const
{
    // In the two-column layout the items are on screen even while the level is still categories,
    // so the level alone would miss a visible panel.
    const bool itemsShown = m_navLevel == kItems || useMasterDetailLayout();
    return itemsShown && shownCategory() == sentinel;
}

void PlaylistScreenState::toggleFavorite(const ChannelEntry &entry)
{
    if (!FavoritesService::toggleFavorite(playlistIdNumber(), entry))
        emit messageRequested(StoreWriteCheck::failureMessage());
    // Reloaded after a failed write too, so the stars follow what the service returns and not what
    // was asked for.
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
    const QString from = m_navLevel;
    if (m_navLevel == kEpisodes) {
        m_navLevel = kItems;
        // Leaving the series comes before refreshBody(), and the level is already back at items,
        // so the refresh fills the item list and not the episodes.
        m_series.leave();
    } else if (m_navLevel == kItems) {
        m_navLevel = kCategories;
    } else if (m_navLevel == kSearch) {
        m_navLevel = kCategories;
        m_searchOpen = false;
        m_searchText.clear();
    }
    refreshBody();
    // Set after refreshBody(), which resets the row to 0, and after the models are filled, since
    // rowAfterBack() reads the marked row and the item count from them.
    m_returnRow = rowAfterBack(from);
}

int PlaylistScreenState::rowAfterBack(const QString &fromLevel) const
{
    // Back from a category lands on its marked row, or on row 0 when none is marked.
    if (fromLevel == kItems)
        return std::max(0, m_categoryModel.markedRow());
    // The remembered row counts only if the same list is showing again. A series opened at row 12
    // of a list that now has 10 rows returns to row 9. The inner max keeps the upper bound at 0
    // for an empty list, as std::clamp needs a lower bound no greater than the upper.
    if (fromLevel == kEpisodes && openedListKey() == m_seriesOpenedFrom)
        return std::clamp(m_seriesOpenedAt, 0, std::max(0, m_itemsModel.count() - 1));
    return 0;
}

QString PlaylistScreenState::openedListKey() const
{
    // Level, list and sort order together, as in "items|flatchannels_News|name_asc". Changing the
    // order moves the rows, so the key changes with it. A series opened from search has a key
    // starting with "search", which does not match the item list that going back shows, so the
    // focus starts at the top.
    return m_navLevel + QLatin1Char('|') + itemsListId() + QLatin1Char('|') + m_sortOrder;
}

bool PlaylistScreenState::requestBack()
{
    // True tells the caller that there was no level left to go up; false means this call used the
    // step itself.
    if (m_navLevel == kCategories)
        return true;
    goBackNav();
    return false;
}

void PlaylistScreenState::selectTab(const QString &tab)
{
    // The preview belongs to the live tab's layout, so its stream ends on the way to another tab,
    // while choosing the live tab again leaves it playing.
    if (tab != kLive)
        m_preview.stop();
    // A series belongs to the tab it was opened on: another tab's path never names it.
    if (tab != m_activeTab)
        m_series.forget();
    m_activeTab = tab;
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
    // Opening the search keeps the level but switches off the two-column layout, so the body is
    // refreshed in both directions. Closing it drops the text and returns to the categories.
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
    // Text of nothing but spaces counts as no search: "  " shows the categories, "news" the
    // results. The text itself is stored untrimmed.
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
    ContentPrefsService::setSortOrder(sortOrder);
    m_sortOrder = sortOrder;
    refreshBody();
}

void PlaylistScreenState::refreshBody()
{
    // A refilled list starts at its top; goBackNav() sets another row afterwards when there is one
    // to return to.
    m_returnRow = 0;
    // The layout is checked before the level, because side by side both models are needed whether
    // the level is categories or items. Otherwise a single level is filled, with episodes as the
    // remaining case.
    if (useMasterDetailLayout()) {
        showCategories();
        showItems();
    } else if (m_navLevel == kCategories)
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
    // Beside the items the marked row has to match what the other column shows, so no choice marks
    // All. Level by level an empty choice is passed on as it is.
    m_categoryModel.show(pinned, activeIndex().categories(sortView()),
                         useMasterDetailLayout() ? shownCategory() : m_selectedCategory);
}

void PlaylistScreenState::showItems()
{
    const QString category = shownCategory();
    // The sentinels are tested before the index is asked, since Continue and Favorites are filled
    // from progress and favourites data and are not categories of the playlist.
    if (category == QLatin1String(kContinue))
        return showContinueWatching();
    if (category == QLatin1String(kFavorites))
        return showFavoritesPanel();
    const TabIndex &index = activeIndex();
    showRows(index, category == QLatin1String(kAll) ? index.entries(sortView())
                                                    : index.entriesIn(category, sortView()));
}

void PlaylistScreenState::showSearchResults()
{
    const TabIndex &index = activeIndex();
    showRows(index, index.search(m_searchText.toLower(), sortView()));
}

// Item page and search results: series tiles, movie tiles or channel rows by tab.
void PlaylistScreenState::showRows(const TabIndex &index, QList<qsizetype> rows)
{
    // m_groupedRows belongs to the grouped view alone. It is emptied first so that positions from
    // an earlier list cannot be paired with the new rows.
    m_groupedRows.clear();
    if (m_activeTab == kSeries) {
        m_itemsView = QString::fromLatin1(kSeriesGrid);
        // One row without a stream address is enough to treat the whole list as ready-made series,
        // a tile per row. When every row has an address the rows are episodes and are grouped by
        // series instead. An empty list takes the grouping path.
        m_seriesTilesXtream = !rows.isEmpty() && index.anyWithoutUrl(rows);
        if (m_seriesTilesXtream)
            return m_itemsModel.show(index.source(), std::move(rows));
        TabIndex::SeriesGroups groups = index.groupSeries(rows);
        // Moved only after groupSeries() has read the rows. The model keeps just the first episode
        // of each group, so the full list stays here for groupRecordAt() to find the others.
        m_groupedRows = std::move(rows);
        return m_itemsModel.showGroups(index.source(), std::move(groups.firstEpisodes),
                                       std::move(groups.names), std::move(groups.counts));
    }
    m_itemsView = QString::fromLatin1(m_activeTab == kMovie ? kMovieGrid : kChannelList);
    m_itemsModel.show(index.source(), std::move(rows));
}

void PlaylistScreenState::showContinueWatching()
{
    BrowserPanels::ProgressRows rows = BrowserPanels::continueWatching(m_activeTab);
    // Live channels appear as a list and the other tabs as a grid; activateItem() and
    // itemsEmptyText() tell the two apart by this value.
    m_itemsView = QString::fromLatin1(m_activeTab == kLive ? kContinueList : kContinueGrid);
    m_itemsModel.showWithProgress(rows.entries, std::move(rows.progress));
}

void PlaylistScreenState::showFavoritesPanel()
{
    const SharedCatalog favorites = ChannelCatalog::fromEntries(favoritesForActiveTab());
    QList<qsizetype> rows(favorites->size());
    // The favourites get a catalogue of their own, so the rows are simply its positions: three
    // favourites give 0, 1, 2. Positions from the tab's index would point at other entries here.
    std::iota(rows.begin(), rows.end(), 0);
    m_groupedRows.clear();
    if (m_activeTab == kSeries) {
        m_itemsView = QString::fromLatin1(kSeriesGrid);
        // This index exists just to ask whether a row lacks an address, which decides the badge.
        // Favourite series are not grouped, so each keeps its own tile.
        const TabIndex index(favorites, rows, false);
        m_seriesTilesXtream = !rows.isEmpty() && index.anyWithoutUrl(rows);
    } else {
        m_itemsView = QString::fromLatin1(m_activeTab == kMovie ? kMovieGrid : kChannelList);
    }
    m_itemsModel.show(favorites, std::move(rows));
}

void PlaylistScreenState::showEpisodes()
{
    // Nothing is filled here: the series object refreshes its own episodes and its signals reach
    // the view through the constructor's connections.
    m_series.refresh();
}

void PlaylistScreenState::activateItem(int row)
{
    if (row < 0 || row >= m_itemsModel.count())
        return;
    // The view last filled decides what a row does, not the tab: the live and movie tabs can both
    // be showing a continue panel.
    if (m_itemsView == QLatin1String(kSeriesGrid))
        return activateSeriesTile(row);
    const ChannelEntry entry = m_itemsModel.entryAt(row);
    if (m_itemsView == QLatin1String(kMovieGrid))
        return emit movieDetailsRequested(entry.toVariantMap());
    // The empty list is passed on purpose: leaving the argument out would give the player the
    // whole tab as neighbours. The item resumes on its own.
    if (m_itemsView == QLatin1String(kContinueGrid))
        return playChannel(entry, ChannelList());
    playChannel(entry);
}

void PlaylistScreenState::clickItem(int row)
{
    const bool pinnedPanel =
        m_itemsView == QLatin1String(kContinueList) || shownCategory() == QLatin1String(kFavorites);
    // Beside the preview column a click on an ordinary channel previews it, while the recently
    // viewed and favourites panels play directly. A row out of range also goes to activateItem(),
    // which ignores it.
    if (!showsPreviewColumn() || pinnedPanel || row < 0 || row >= m_itemsModel.count())
        return activateItem(row);
    openPreview(m_itemsModel.entryAt(row));
}

void PlaylistScreenState::openPreview(const ChannelEntry &entry)
{
    // The player is on its way: a new preview engine would play beside it.
    if (m_playerRequestPending)
        return;
    m_preview.open(entry);
}

void PlaylistScreenState::togglePreviewFavorite()
{
    if (const std::optional<ChannelEntry> &item = m_preview.item())
        toggleFavorite(*item);
}

void PlaylistScreenState::goFullscreenFromPreview()
{
    // The player takes an engine only together with the surface that shows it.
    if (m_preview.hasItem() && !m_preview.surface())
        return playChannel(*m_preview.item());
    // Empty when there is no previewed entry or no engine, and then nothing opens. After a
    // successful call the preview has no entry left, so the inputs below are built from the handed
    // entry.
    std::optional<LivePreview::HandOver> handed = m_preview.handOver();
    if (!handed)
        return;
    const ChannelSelection siblings = playableSiblings(currentVisibleSelection());
    QVariantMap inputs = playerInputs(handed->entry, siblings);
    inputs.insert(QStringLiteral("existingPlayer"), QVariant::fromValue(handed->engine.data()));
    inputs.insert(QStringLiteral("existingController"),
                  QVariant::fromValue(handed->surface.data()));
    // Raised before the signal, as in requestPlayer(), so that pageShown() knows a player was
    // opened whenever the page comes back.
    m_playerOpen = true;
    emit playerRequested(inputs);
}

void PlaylistScreenState::activateSeriesTile(int row)
{
    // Recorded while the tile's list is still showing: opening the series changes the level, and
    // with it the key that rowAfterBack() compares.
    m_seriesOpenedFrom = openedListKey();
    m_seriesOpenedAt = row;
    if (m_itemsModel.isGroup()) {
        openSeriesEpisodes(groupRecordAt(row));
        return;
    }
    const ChannelEntry entry = m_itemsModel.entryAt(row);
    // A favourite episode stands for itself: it has its own stream and no episodes to list.
    const bool singleEpisode =
        !urlOf(entry).isEmpty() && !entry.contains(QLatin1String("episodes"));
    if (singleEpisode && pinnedPanelShown(QLatin1String(kFavorites)))
        return playChannel(entry);
    openSeriesEpisodes(entry);
}

ChannelEntry PlaylistScreenState::groupRecordAt(int row) const
{
    const ChannelEntry first = m_itemsModel.entryAt(row);
    const qsizetype firstPosition = m_itemsModel.rows().at(row);
    QJsonArray episodes;
    // The tile knows just its first episode, so the others are looked up in the rows the grid was
    // grouped from. m_groupedRows and the model must therefore come from the same showRows() call.
    for (qsizetype position : activeIndex().episodesOf(m_groupedRows, firstPosition)) {
        const ChannelEntry entry = m_itemsModel.source()->entry(position);
        episodes.append(SeriesGrouping::groupedEpisode(
            entry,
            SeriesGrouping::splitEpisodeName(fieldText(entry, QLatin1String("name"))).label));
    }
    // The group gets the shape of a series entry with its episodes inside, so openSeriesEpisodes()
    // takes it like any other. Logo and category are those of the first episode.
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
    if (row < 0 || row >= m_series.episodesModel()->count())
        return;
    // The neighbours are the season's episodes, so next and previous stay within the season.
    playChannel(m_series.episodesModel()->entryAt(row), m_series.seasonEpisodes());
}

void PlaylistScreenState::playEntry(const QVariantMap &entry)
{
    playChannel(QJsonObject::fromVariantMap(entry));
}

void PlaylistScreenState::playerClosed()
{
    // Favourites may have changed while the player was open, so they are read again before the
    // panel is considered.
    loadFavoritesData();
    // What was just watched moves up the recently viewed list and on in its progress.
    if (pinnedPanelShown(QLatin1String(kContinue)))
        refreshBody();
}

ChannelSelection PlaylistScreenState::playableSiblings(const ChannelSelection &list) const
{
    QList<qsizetype> playable;
    const ChannelCatalog &catalog = *list.catalog();
    for (int index = 0; index < list.count(); ++index) {
        const qsizetype position = list.positionAt(index);
        // Entries without an address are dropped and the order is kept: positions 4, 7 and 9 with
        // no address at 7 become 4 and 9. Indexes into the full list do not fit the result, so
        // playerInputs() searches the filtered one.
        if (catalog.hasUrl(position))
            playable << position;
    }
    return ChannelSelection(list.catalog(), std::move(playable));
}

void PlaylistScreenState::playChannel(const ChannelEntry &entry,
                                      const std::optional<ChannelList> &siblingList)
{
    // Nothing to play: an entry without a stream address opens no player.
    if (urlOf(entry).isEmpty())
        return;
    // An omitted list means what is on screen; a list that is given is used even when empty.
    const ChannelSelection siblings = playableSiblings(
        siblingList ? ChannelSelection::fromEntries(*siblingList) : currentVisibleSelection());
    // The inputs are copied out of `entry` before the request starts. That matters when the entry
    // is the preview's own, since releasing the preview clears it.
    requestPlayer(playerInputs(entry, siblings));
}

QVariantMap PlaylistScreenState::playerInputs(const ChannelEntry &entry,
                                              const ChannelSelection &siblings) const
{
    const QString url = urlOf(entry);
    // The place is found by address, so with duplicates the first one wins. An entry missing from
    // the siblings gives -1, which becomes index 0 below, while the url passed along is still the
    // entry's own.
    const int found = indexOfUrl(siblings, url);
    const QString type = fieldText(entry, QLatin1String("contentType"));
    const QString logo = fieldText(entry, QLatin1String("logo"));
    // An entry without a contentType takes the active tab's. A missing logo is passed as an
    // invalid QVariant, which differs from a logo that is present but empty.
    return {{QStringLiteral("name"), fieldText(entry, QLatin1String("name"))},
            {QStringLiteral("url"), url},
            {QStringLiteral("playlistId"), m_playlistId},
            {QStringLiteral("contentType"), type.isEmpty() ? m_activeTab : type},
            {QStringLiteral("channels"), QVariant::fromValue(siblings)},
            {QStringLiteral("initialIndex"), std::max(found, 0)},
            {QStringLiteral("logo"),
             entry.contains(QLatin1String("logo")) ? QVariant(logo) : QVariant()}};
}

// The player makes an engine of its own: the preview's must be gone first, or the player's
// would not hear its stream's HTTP status (libmpv tells only the oldest instance alive).
QCoro::Task<void> PlaylistScreenState::requestPlayer(QVariantMap inputs)
{
    // A second click or Enter while the preview's engine goes would find none and push a
    // player at once, and the first would then push another.
    if (m_playerRequestPending)
        co_return;
    // The page can be destroyed while the release is awaited, so no member may be touched after
    // the co_await until this pointer has been checked.
    QPointer<PlaylistScreenState> self(this);
    if (m_preview.engine()) {
        // Set before the wait and lowered after it. Meanwhile openPreview() refuses too, since an
        // engine made now would be alive beside the player's.
        m_playerRequestPending = true;
        co_await m_preview.release();
        if (!self)
            co_return;
        m_playerRequestPending = false;
    }
    m_playerOpen = true;
    emit playerRequested(inputs);
}

QCoro::Task<void> PlaylistScreenState::openSeriesEpisodes(ChannelEntry record)
{
    // The record is taken by value and moved on, so it does not depend on the row or model it came
    // from while the series loads.
    return m_series.open(std::move(record));
}

void PlaylistScreenState::showSeries()
{
    // Reached through the opened signal, so the level changes once the series is there and the old
    // list stays on screen until then.
    m_navLevel = kEpisodes;
    refreshBody();
}

void PlaylistScreenState::pageShown()
{
    // The flag is read and cleared in one step: the first showing of the page does nothing, and
    // each return from a player is handled once.
    if (std::exchange(m_playerOpen, false))
        playerClosed();
}

QStringList PlaylistScreenState::sortOrders() const
{
    return kSortOrders;
}

QString PlaylistScreenState::sortCaption(const QString &sortOrder) const
{
    if (sortOrder == QLatin1String("default"))
        return tr("Default (Provider Order)");
    if (sortOrder == QLatin1String("name_asc"))
        return tr("Name (A → Z)");
    if (sortOrder == QLatin1String("added_desc"))
        return tr("Newest First");
    // Any value other than the three above gets this caption, not just "added_asc".
    return tr("Oldest First");
}

QString PlaylistScreenState::tabCaption(const QString &tab) const
{
    if (tab == kLive)
        return QStringLiteral("📺 ") + tr("Live TV");
    if (tab == kMovie)
        return QStringLiteral("🎬 ") + tr("Movies");
    if (tab == kSeries)
        return QStringLiteral("🍿 ") + tr("Series");
    return QStringLiteral("⭐ ") + tr("Favorites");
}

QString PlaylistScreenState::seriesBadge(int episodeCount) const
{
    // Ready-made series carry no episode count in the tile, so the number is ignored for them;
    // grouped episodes show it.
    return m_seriesTilesXtream ? QStringLiteral("🍿 ") + tr("Series")
                               : tr("%1 Episodes").arg(episodeCount);
}

QString PlaylistScreenState::emptyText() const
{
    // The level picks the text here, while itemsEmptyText() goes by the kind of item view and so
    // also fits the items beside the categories.
    if (m_navLevel == kCategories)
        return tr("No categories available");
    if (m_navLevel == kEpisodes)
        return tr("No episodes in this season");
    return itemsEmptyText();
}

QString PlaylistScreenState::itemsEmptyText() const
{
    if (m_itemsView == QLatin1String(kContinueList))
        return tr("No recently viewed channels yet.");
    if (m_itemsView == QLatin1String(kContinueGrid))
        return tr("Nothing to resume yet — items you're partway through will show up here.");
    return tr("No matching results found");
}
