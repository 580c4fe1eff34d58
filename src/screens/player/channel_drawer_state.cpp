/*
 * Drives the drawer's rows, highlight and search over the page's list. setChannels() has the list
 * indexed, at once or on a worker, and adoptIndex() then lets refilter() fill the model with the
 * matches. A row number and an index in the page's list differ while a search is on, so
 * channelIndexOfRow() translates through the entry's address. A key step moves the highlight and
 * arms a timer, whose timeout asks for the switch with the drawer left open.
 */
#include "screens/player/channel_drawer_state.h"

#include "screens/browser/tab_index_cache.h"
#include "screens/entry_text.h"
#include "services/favorites_service.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

ChannelDrawerState::ChannelDrawerState(const TimerFactory &createTimer, QObject *parent)
    : QObject(parent), m_model(new EntryListModel(this)),
      m_autoSwitchTimer(createTimer ? createTimer() : std::make_unique<PlaybackTimer>())
{
    connect(m_autoSwitchTimer.get(), &PlaybackTimer::timeout, this,
            [this] { activateSelection(false); });
}

ChannelDrawerState::~ChannelDrawerState()
{
    m_autoSwitchTimer->stop();
}

// The list

void ChannelDrawerState::setChannels(const ChannelSelection &channels)
{
    m_channels = channels;
    m_index.reset();
    // The new number makes a worker still busy with an earlier list drop its result.
    ++m_indexGeneration;
    if (channels.count() < TabIndexCache::kWorkerIndexEntries) {
        adoptIndex(ChannelDrawerIndex::build(channels));
        return;
    }
    QList<qsizetype> positions;
    positions.reserve(channels.count());
    for (int index = 0; index < channels.count(); ++index)
        positions << channels.positionAt(index);
    // Until the index arrives the rows are the whole list, even with a search text set.
    m_model->show(channels.catalog(), std::move(positions));
    setSelection(std::min(m_selection, displayCount() - 1));
    updatePlayingUrl();
    indexOnWorker(channels);
}

// The list is taken by value, as the caller's reference may be gone before the worker ends.
QCoro::Task<void> ChannelDrawerState::indexOnWorker(ChannelSelection channels)
{
    QPointer self(this);
    const int generation = m_indexGeneration;
    std::shared_ptr<ChannelDrawerIndex> index =
        co_await QtConcurrent::run(&ChannelDrawerIndex::build, channels);
    // The guard comes first because the generation is itself a member of the object that may be
    // gone.
    if (!self || generation != m_indexGeneration)
        co_return;
    adoptIndex(std::move(index));
}

void ChannelDrawerState::adoptIndex(std::shared_ptr<ChannelDrawerIndex> index)
{
    m_index = std::move(index);
    // This also applies a search text entered while the index was being built.
    refilter(Rows::rebuild);
    updatePlayingUrl();
}

// A new search changes the rows in place, after the view went to the top; a new list rebuilds
// them, wherever the view stands.
void ChannelDrawerState::refilter(Rows rows)
{
    // Without an index the text is merely kept; adoptIndex() filters by it later.
    if (!m_index)
        return;
    QList<qsizetype> matches = m_index->matching(m_searchText);
    if (rows == Rows::inPlace)
        m_model->showInPlace(m_index->catalog(), std::move(matches));
    else
        m_model->show(m_index->catalog(), std::move(matches));
    // Highlight 7 with 3 matches becomes 2. With no matches the inner maximum keeps the upper
    // bound at 0, since a clamp needs ordered bounds.
    setSelection(std::clamp(m_selection, 0, std::max(displayCount() - 1, 0)));
}

int ChannelDrawerState::indexOfUrl(const QString &url) const
{
    if (m_index)
        return m_index->indexOfUrl(url);
    // The scan serves while the index is being built and gives the same answer, the first entry
    // with the address.
    for (int index = 0; index < m_channels.count(); ++index) {
        if (m_channels.textAt(index, ChannelCatalog::Field::Url) == url)
            return index;
    }
    return -1;
}

int ChannelDrawerState::channelIndexOfRow(int row) const
{
    if (row < 0 || row >= displayCount())
        return -1;
    return indexOfUrl(m_model->data(m_model->index(row), EntryListModel::UrlRole).toString());
}

void ChannelDrawerState::setCurrentIndex(int index)
{
    m_currentIndex = index;
    updatePlayingUrl();
}

// A row is the playing one when its entry's place in the list is the playing index: its
// address is the playing entry's, and no earlier entry has that address.
void ChannelDrawerState::updatePlayingUrl()
{
    QString url;
    if (m_currentIndex >= 0 && m_currentIndex < m_channels.count()) {
        const QString candidate = m_channels.textAt(m_currentIndex, ChannelCatalog::Field::Url);
        // With the same address at 2 and 5 and 5 playing, the lookup gives 2, so no row is marked;
        // with 2 playing, the address is kept.
        if (!candidate.isEmpty() && indexOfUrl(candidate) == m_currentIndex)
            url = candidate;
    }
    if (url == m_playingUrl)
        return;
    m_playingUrl = url;
    emit playingUrlChanged();
}

// Opening and closing

void ChannelDrawerState::openAt(const QString &currentUrl)
{
    int row = 0;
    if (m_searchText.isEmpty()) {
        // Without a search, rows and list indices are the same, so the list lookup gives the row;
        // -1 for an unknown address becomes the first row.
        row = std::max(indexOfUrl(currentUrl), 0);
    } else {
        for (int candidate = 0; candidate < displayCount(); ++candidate) {
            if (m_model->data(m_model->index(candidate), EntryListModel::UrlRole) == currentUrl) {
                row = candidate;
                break;
            }
        }
    }
    setSelection(row);
    if (!m_open) {
        m_open = true;
        emit openChanged();
    }
    // Sent also when the drawer was already open, so the view jumps to the row again.
    emit scrollRequested(true);
}

void ChannelDrawerState::close()
{
    // Stopped first, so that a highlight still waiting cannot switch after the drawer has closed.
    m_autoSwitchTimer->stop();
    setSearchText({});
    if (m_searchActive) {
        m_searchActive = false;
        emit searchActiveChanged();
    }
    if (m_open) {
        m_open = false;
        emit openChanged();
    }
}

// Search

void ChannelDrawerState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    // The old row number means nothing among the new matches, so the highlight returns to the top
    // before they are filled in.
    setSelection(0);
    refilter(Rows::inPlace);
}

void ChannelDrawerState::showSearch()
{
    if (!m_searchActive) {
        m_searchActive = true;
        emit searchActiveChanged();
    }
    // Sent even when the field is already shown, so a repeated call brings the focus back to it.
    emit searchFocusRequested();
}

void ChannelDrawerState::setSearchFocused(bool focused)
{
    if (m_searchFocused == focused)
        return;
    m_searchFocused = focused;
    emit searchFocusedChanged();
}

void ChannelDrawerState::hideSearch()
{
    setSearchText({});
    if (m_searchActive) {
        m_searchActive = false;
        emit searchActiveChanged();
    }
}

// The highlight

void ChannelDrawerState::setSelection(int row)
{
    if (row == m_selection)
        return;
    m_selection = row;
    emit selectionChanged();
}

void ChannelDrawerState::moveSelection(int delta)
{
    emit activity();
    if (displayCount() == 0)
        return;
    // A step past either end stays on the end row: with 10 rows, 9 plus 1 remains 9. The timer is
    // armed all the same.
    setSelection(std::clamp(m_selection + delta, 0, displayCount() - 1));
    emit scrollRequested(false);
    m_autoSwitchTimer->start(kAutoSwitchDelay);
}

void ChannelDrawerState::activateSelection(bool closeDrawer)
{
    // An explicit activation takes the place of the pending automatic one, so the same highlight
    // is not acted on twice.
    m_autoSwitchTimer->stop();
    if (m_selection < 0 || m_selection >= displayCount())
        return;
    const int channelIndex = channelIndexOfRow(m_selection);
    // The playing entry is not requested again; the drawer just closes if asked to. For another
    // entry the signal's flag tells the receiver whether the drawer stays open.
    if (channelIndex >= 0 && channelIndex != m_currentIndex)
        emit switchRequested(channelIndex, !closeDrawer);
    else if (closeDrawer)
        close();
}

void ChannelDrawerState::tapRow(int row)
{
    const int channelIndex = channelIndexOfRow(row);
    if (channelIndex < 0)
        return;
    setSelection(row);
    emit switchRequested(channelIndex, false);
}

double ChannelDrawerState::scrollTarget(double scrollRange) const
{
    return scrollTargetFor(m_selection, scrollRange);
}

double ChannelDrawerState::scrollTargetFor(int row, double scrollRange)
{
    // Written as a negation so that a range that is not a number also gives -1.
    if (!(scrollRange > 0))
        return -1;
    // Row 10 gives 480 - 140 = 340; rows 0 to 2 would come out negative and stay at 0, and the
    // last rows stop at the scroll range.
    return std::clamp(double(row) * kRowHeight - kScrollLead, 0.0, scrollRange);
}

// Favourites

void ChannelDrawerState::loadFavorites()
{
    QSet<QString> urls;
    for (const ChannelEntry &entry : FavoritesService::getFavorites(m_playlistId))
        urls.insert(fieldText(entry, QLatin1String("url")));
    m_favoriteUrls = urls;
    m_model->setFavoriteUrls(urls);
}

void ChannelDrawerState::toggleFavoriteAt(int row)
{
    const ChannelEntry entry = m_model->entryAt(row);
    if (entry.isEmpty())
        return;
    FavoritesService::toggleFavorite(m_playlistId, entry);
    // The set is read back from the service, so the stars follow what it holds rather than a local
    // guess.
    loadFavorites();
}
