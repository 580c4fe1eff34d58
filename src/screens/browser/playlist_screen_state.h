#pragma once

#include "screens/browser/browser_indexes.h"
#include "screens/browser/category_list_model.h"
#include "screens/browser/entry_list_model.h"
#include "screens/browser/live_preview.h"
#include "screens/browser/series_episodes.h"
#include "screens/browser/tab_index.h"
#include "screens/browser/tab_index_cache.h"
#include "services/channel_entry.h"
#include "services/channel_selection.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <optional>

// The playlist browser: one playlist's live channels, movies and series by category, the
// search, the sort order and the favourites; the tabs, the levels and the way back, and the
// list that is visible. Every list it shows comes from per-tab indexes built once per channel
// list (BrowserIndexes); a series' episodes are a part of their own (`series`).
class PlaylistScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant playlistId READ playlistIdValue WRITE setPlaylistId NOTIFY inputsChanged)
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY inputsChanged)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY inputsChanged)
    Q_PROPERTY(ChannelSelection channels READ channels WRITE setChannels NOTIFY inputsChanged)
    Q_PROPERTY(
        QVariant initialItem READ initialItemValue WRITE setInitialItemValue NOTIFY inputsChanged)

    Q_PROPERTY(QString activeTab READ activeTab NOTIFY viewChanged)
    Q_PROPERTY(QString navLevel READ navLevel NOTIFY viewChanged)
    Q_PROPERTY(QString selectedCategory READ selectedCategory NOTIFY viewChanged)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY viewChanged)
    Q_PROPERTY(QString pathText READ pathText NOTIFY viewChanged)
    Q_PROPERTY(bool showPathBar READ showPathBar NOTIFY viewChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY viewChanged)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY viewChanged)
    Q_PROPERTY(QString sortOrder READ sortOrder NOTIFY viewChanged)
    Q_PROPERTY(QString contentFilter READ contentFilter NOTIFY viewChanged)
    Q_PROPERTY(bool continueWatchingEnabled READ continueWatchingEnabled NOTIFY viewChanged)
    Q_PROPERTY(QStringList sortOrders READ sortOrders CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY viewChanged)
    // What an empty item list or grid says, also beside the categories.
    Q_PROPERTY(QString itemsEmptyText READ itemsEmptyText NOTIFY viewChanged)
    Q_PROPERTY(bool indexing READ indexing NOTIFY viewChanged)
    Q_PROPERTY(int focusedIndex READ focusedIndex WRITE setFocusedIndex NOTIFY focusedIndexChanged)
    Q_PROPERTY(CategoryListModel *categoryModel READ categoryModel CONSTANT)
    Q_PROPERTY(EntryListModel *itemsModel READ itemsModel CONSTANT)
    Q_PROPERTY(QString itemsView READ itemsView NOTIFY viewChanged)
    Q_PROPERTY(bool seriesTilesXtream READ seriesTilesXtream NOTIFY viewChanged)
    Q_PROPERTY(QString itemsListId READ itemsListId NOTIFY viewChanged)
    Q_PROPERTY(SeriesEpisodes *series READ series CONSTANT)
    Q_PROPERTY(LivePreview *preview READ preview CONSTANT)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewChanged)
    Q_PROPERTY(bool useMasterDetailLayout READ useMasterDetailLayout NOTIFY viewChanged)
    Q_PROPERTY(bool showsPreviewColumn READ showsPreviewColumn NOTIFY viewChanged)
    Q_PROPERTY(QString shownCategory READ shownCategory NOTIFY viewChanged)
    Q_PROPERTY(bool previewFavorite READ previewFavorite NOTIFY viewChanged)

public:
    static constexpr auto kAll = "__ALL__";
    static constexpr auto kContinue = "__CONTINUE__";
    static constexpr auto kFavorites = "__FAVORITES__";

    // What the item level shows.
    static constexpr auto kChannelList = "list";
    static constexpr auto kMovieGrid = "movieGrid";
    static constexpr auto kSeriesGrid = "seriesGrid";
    static constexpr auto kContinueList = "continueList";
    static constexpr auto kContinueGrid = "continueGrid";

    // Channel lists at least this long are indexed on a worker thread while the page shows
    // that it is loading; shorter ones take less than a frame and are indexed at once.
    static constexpr qsizetype kWorkerIndexEntries = TabIndexCache::kWorkerIndexEntries;

    explicit PlaylistScreenState(QObject *parent = nullptr);

    QVariant playlistIdValue() const { return m_playlistId; }
    void setPlaylistId(const QVariant &id);
    QString playlistName() const { return m_playlistName; }
    void setPlaylistName(const QString &name);
    QString contentType() const { return m_contentType; }
    void setContentType(const QString &type);
    const ChannelSelection &channels() const { return m_indexes.channels(); }
    // Takes the catalogue as the dashboard hands it over and indexes it. A newer one replaces
    // one still being indexed: only the newest is shown.
    void setChannels(const ChannelSelection &channels);
    QVariant initialItemValue() const;
    void setInitialItemValue(const QVariant &item);

    QString activeTab() const { return m_activeTab; }
    QString navLevel() const { return m_navLevel; }
    QString selectedCategory() const { return m_selectedCategory; }
    QStringList tabs() const;
    QString pathText() const;
    bool showPathBar() const;
    QString searchText() const { return m_searchText; }
    bool searchOpen() const { return m_searchOpen; }
    QString sortOrder() const { return m_sortOrder; }
    QString contentFilter() const { return m_contentFilter; }
    bool continueWatchingEnabled() const { return m_continueWatchingEnabled; }
    QStringList sortOrders() const;
    QString emptyText() const;
    QString itemsEmptyText() const;
    bool indexing() const { return m_indexes.indexing(); }
    int focusedIndex() const { return m_focusedIndex; }
    void setFocusedIndex(int index);
    CategoryListModel *categoryModel() { return &m_categoryModel; }
    EntryListModel *itemsModel() { return &m_itemsModel; }
    QString itemsView() const { return m_itemsView; }
    bool seriesTilesXtream() const { return m_seriesTilesXtream; }
    QString itemsListId() const;
    SeriesEpisodes *series() { return &m_series; }
    LivePreview *preview() { return &m_preview; }
    QSizeF viewSize() const { return m_viewSize; }
    // The size the page draws in: a window wider than high shows categories and items side
    // by side.
    void setViewSize(QSizeF size);
    bool useMasterDetailLayout() const;
    // The live tab's side-by-side layout adds the preview column.
    bool showsPreviewColumn() const;
    // The category the items show: the chosen one, or all while none is chosen.
    QString shownCategory() const;
    bool previewFavorite() const;

    qint64 playlistIdNumber() const { return m_playlistId.toLongLong(); }
    const ChannelList &favorites() const { return m_favorites; }
    std::optional<ChannelEntry> selectedSeries() const { return m_series.selectedSeries(); }

    // The page's operations, by the names the rest of the application knows them.
    ChannelList getActiveTabChannels() const;
    ChannelList favoritesForActiveTab() const;
    ChannelList getCurrentVisibleList() const;
    // The same list as positions in its catalogue, as the player takes it.
    ChannelSelection currentVisibleSelection() const;
    QString categoryDisplayName(const QString &category) const;
    QList<PinnedCategorySpec> pinnedCategorySpecs() const;
    bool isFavorite(const QString &url) const { return m_favoriteUrls.contains(url); }
    void toggleFavorite(const ChannelEntry &entry);
    void loadFavoritesData();
    void loadContentPrefs();
    void playChannel(const ChannelEntry &entry,
                     const std::optional<ChannelList> &siblingList = std::nullopt);
    QCoro::Task<void> openSeriesEpisodes(ChannelEntry record);
    void openPreview(const ChannelEntry &entry);

    // Start of the page: the first tab, the favourites and the content preferences; the
    // initial item plays once the page is on screen.
    Q_INVOKABLE void start();
    Q_INVOKABLE void goBackNav();
    // A back request (header arrow, Escape, system back): true when the page is to close,
    // which happens only on the category page; elsewhere it goes one level up.
    Q_INVOKABLE bool requestBack();
    Q_INVOKABLE void selectTab(const QString &tab);
    Q_INVOKABLE void chooseCategory(const QString &key);
    Q_INVOKABLE void chooseCategoryAt(int row);
    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void chooseSortOrder(const QString &sortOrder);
    // A row or tile of the item level or the search results was chosen.
    Q_INVOKABLE void activateItem(int row);
    // A click on a row of the item level: on the live tab's side-by-side layout a channel is
    // previewed; elsewhere, and for the pinned panels, it is the same as Enter.
    Q_INVOKABLE void clickItem(int row);
    // The preview goes full screen: its engine and surface go to the player as they run.
    Q_INVOKABLE void goFullscreenFromPreview();
    Q_INVOKABLE void togglePreviewFavorite();
    Q_INVOKABLE void toggleFavoriteAt(int row);
    Q_INVOKABLE void playEpisode(int row);
    // The "Play" of a movie's details page: the same entry, with this page's list around it.
    Q_INVOKABLE void playEntry(const QVariantMap &entry);
    // The row of the body shown last that takes the keys: after going back one level the row
    // the user came from (the chosen category, the opened series), else the first.
    Q_INVOKABLE int returnRow() const { return m_returnRow; }
    // The player page was closed: favourites may have changed inside it.
    Q_INVOKABLE void playerClosed();
    // The page is on top again; coming back from the player reloads the favourites.
    Q_INVOKABLE void pageShown();

    // What the header and the sort sheet call the tabs and the sort orders.
    Q_INVOKABLE QString tabCaption(const QString &tab) const;
    Q_INVOKABLE QString sortCaption(const QString &sortOrder) const;
    // The badge of a series tile.
    Q_INVOKABLE QString seriesBadge(int episodeCount) const;

signals:
    void inputsChanged();
    void viewChanged();
    void focusedIndexChanged();
    // The view pushes the player page with these inputs.
    void playerRequested(const QVariantMap &inputs);
    // The view pushes the movie's details page for this entry.
    void movieDetailsRequested(const QVariantMap &item);
    // A short message at the bottom of the page.
    void messageRequested(const QString &text);

private:
    void showIndexes();
    QCoro::Task<void> requestPlayer(QVariantMap inputs);
    QVariantMap playerInputs(const ChannelEntry &entry, const ChannelSelection &siblings) const;
    void showSeries();
    void playInitialItem();
    const TabIndex &activeIndex() const;
    SortView sortView() const { return sortViewOf(m_sortOrder); }
    ChannelList entriesAt(const TabIndex &index, const QList<qsizetype> &positions) const;
    ChannelSelection playableSiblings(const ChannelSelection &list) const;
    void refreshBody();
    void showCategories();
    void showItems();
    void showSearchResults();
    void showEpisodes();
    void showRows(const TabIndex &index, QList<qsizetype> rows);
    void showContinueWatching();
    void showFavoritesPanel();
    void applyFavorites(ChannelList favorites);
    // Whether the list shown is made of favourites, so that a change of them rebuilds it.
    bool favoritesShown() const;
    // Whether the items shown are this pinned panel ("__CONTINUE__" or "__FAVORITES__"), on
    // the item level or beside the categories.
    bool pinnedPanelShown(QLatin1String sentinel) const;
    ChannelEntry groupRecordAt(int row) const;
    void activateSeriesTile(int row);
    // Which list a series tile was opened from: the same list shown again puts the keys back
    // on that tile.
    QString openedListKey() const;
    int rowAfterBack(const QString &fromLevel) const;

    QVariant m_playlistId;
    QString m_playlistName;
    QString m_contentType;
    std::optional<ChannelEntry> m_initialItem;
    BrowserIndexes m_indexes;
    bool m_initialItemDue = false;
    bool m_playerOpen = false;
    bool m_playerRequestPending = false;

    QString m_activeTab;
    QString m_navLevel = QStringLiteral("categories");
    QString m_selectedCategory;
    QString m_searchText;
    bool m_searchOpen = false;
    ChannelList m_favorites;
    QSet<QString> m_favoriteUrls;
    QString m_sortOrder = QStringLiteral("default");
    QString m_contentFilter = QStringLiteral("all");
    bool m_continueWatchingEnabled = true;
    int m_focusedIndex = 0;
    int m_returnRow = 0;
    QString m_seriesOpenedFrom;
    int m_seriesOpenedAt = 0;

    CategoryListModel m_categoryModel;
    EntryListModel m_itemsModel;
    SeriesEpisodes m_series;
    LivePreview m_preview;
    QSizeF m_viewSize;
    QString m_itemsView;
    bool m_seriesTilesXtream = false;
    // The rows behind a grid of grouped series, to collect one series' episodes.
    QList<qsizetype> m_groupedRows;
};
