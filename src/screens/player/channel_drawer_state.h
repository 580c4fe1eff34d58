#pragma once

#include "player/playback_timer.h"
#include "screens/browser/entry_list_model.h"
#include "screens/player/channel_drawer_index.h"
#include "services/channel_selection.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>

// The channel drawer over the player: the page's sibling list, filtered by a search text, with
// a keyboard highlight that switches to its entry once it rests for a moment, stars for the
// playlist's favourites and the playing row marked. It holds no engine: a switch goes out as
// switchRequested() with an index into the page's list. The rows are the browser's list model
// over the shared catalogue; the search runs on an index built once per list.
class ChannelDrawerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its channel drawer.")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool searchActive READ isSearchActive NOTIFY searchActiveChanged)
    // The search field holds the keys; once a search is submitted the keys walk the list.
    Q_PROPERTY(
        bool searchFocused READ isSearchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int selection READ selection NOTIFY selectionChanged)
    Q_PROPERTY(EntryListModel *model READ model CONSTANT)
    // The address of the playing entry when one of the rows can be it; empty otherwise.
    Q_PROPERTY(QString playingUrl READ playingUrl NOTIFY playingUrlChanged)

public:
    static constexpr std::chrono::milliseconds kAutoSwitchDelay{550};
    static constexpr int kRowHeight = 48;
    // The highlighted row ends up about three rows below the top of the list.
    static constexpr int kScrollLead = 140;

    using TimerFactory = std::function<std::unique_ptr<PlaybackTimer>()>;

    explicit ChannelDrawerState(const TimerFactory &createTimer = {}, QObject *parent = nullptr);
    ~ChannelDrawerState() override;

    // The page's list; long lists are indexed on a worker, and the drawer lists them whole
    // until the index is ready.
    void setChannels(const ChannelSelection &channels);
    void setPlaylistId(qint64 playlistId) { m_playlistId = playlistId; }
    // The index in the page's list of the playing entry.
    void setCurrentIndex(int index);
    bool isIndexReady() const { return m_index != nullptr; }

    bool isOpen() const { return m_open; }
    bool isSearchActive() const { return m_searchActive; }
    bool isSearchFocused() const { return m_searchActive && m_searchFocused; }
    void setSearchFocused(bool focused);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int selection() const { return m_selection; }
    EntryListModel *model() const { return m_model; }
    QString playingUrl() const { return m_playingUrl; }
    int displayCount() const { return m_model->count(); }
    // The index in the page's list of a displayed row's entry; -1 when it is not there.
    int channelIndexOfRow(int row) const;
    bool isAutoSwitchArmed() const { return m_autoSwitchTimer->isActive(); }

    // Opens on the row whose address is `currentUrl` (the first row when none is).
    void openAt(const QString &currentUrl);
    Q_INVOKABLE void close();
    Q_INVOKABLE void showSearch();
    // The search field's clear icon: empties the text and hides the field.
    Q_INVOKABLE void hideSearch();
    Q_INVOKABLE void moveSelection(int delta);
    Q_INVOKABLE void activateSelection(bool closeDrawer = true);
    // A tap on a row: its entry plays and the drawer closes, also when it is already playing.
    Q_INVOKABLE void tapRow(int row);
    Q_INVOKABLE void toggleFavoriteAt(int row);
    // Where the list scrolls to bring the highlighted row into view, from the row's index
    // alone; -1 when the list cannot scroll.
    Q_INVOKABLE double scrollTarget(double scrollRange) const;
    static double scrollTargetFor(int row, double scrollRange);
    void cancelAutoSwitch() { m_autoSwitchTimer->stop(); }
    void loadFavorites();
    bool isFavorite(const QString &url) const { return m_favoriteUrls.contains(url); }

signals:
    void openChanged();
    void searchActiveChanged();
    void searchFocusedChanged();
    // Sent before the rows change, so that a view can go to the top first.
    void searchTextChanged();
    void selectionChanged();
    void playingUrlChanged();
    // The view brings the highlighted row into view, at once or animated.
    void scrollRequested(bool jump);
    // The search field takes the keyboard focus.
    void searchFocusRequested();
    // A step in the drawer counts as activity on the page.
    void activity();
    void switchRequested(int channelIndex, bool keepDrawerOpen);

private:
    QCoro::Task<void> indexOnWorker(ChannelSelection channels);
    void adoptIndex(std::shared_ptr<ChannelDrawerIndex> index);
    enum class Rows
    {
        inPlace,
        rebuild
    };
    void refilter(Rows rows);
    void setSelection(int row);
    void updatePlayingUrl();
    int indexOfUrl(const QString &url) const;

    EntryListModel *m_model;
    std::unique_ptr<PlaybackTimer> m_autoSwitchTimer;
    ChannelSelection m_channels;
    std::shared_ptr<ChannelDrawerIndex> m_index;
    int m_indexGeneration = 0;
    qint64 m_playlistId = 0;
    int m_currentIndex = -1;
    bool m_open = false;
    bool m_searchActive = false;
    bool m_searchFocused = false;
    QString m_searchText;
    int m_selection = 0;
    QString m_playingUrl;
    QSet<QString> m_favoriteUrls;
};
