/*
 * Keeps the indexes of the browser's tabs in step with the current channels and favourites.
 * setChannels() takes finished indexes at once or awaits them; both ways meet in show(), which
 * ends the indexing state and emits ready().
 */
#include "screens/browser/browser_indexes.h"

#include <QCoroFuture>
#include <QPointer>
#include <numeric>

void BrowserIndexes::setChannels(const ChannelSelection &channels)
{
    m_channels = channels;
    // Raised on every call, so an older wait that is still running finds its number outdated and
    // drops its result.
    const quint64 generation = ++m_generation;
    QFuture<TabIndexCache::SharedIndexes> indexes = TabIndexCache::indexesOf(m_channels);
    if (indexes.isFinished())
        return show(indexes.result());
    m_tabIndexes.reset();
    m_indexing = true;
    awaitIndexes(std::move(indexes), generation);
}

QCoro::Task<void> BrowserIndexes::awaitIndexes(QFuture<TabIndexCache::SharedIndexes> indexes,
                                               quint64 generation)
{
    // The coroutine may resume after this object is gone, so the pointer must be checked before
    // m_generation is read.
    QPointer<BrowserIndexes> self(this);
    const TabIndexCache::SharedIndexes built = co_await indexes;
    if (!self || generation != m_generation)
        co_return;
    show(built);
}

void BrowserIndexes::show(TabIndexCache::SharedIndexes indexes)
{
    m_tabIndexes = std::move(indexes);
    m_indexing = false;
    emit ready();
}

void BrowserIndexes::setFavorites(const ChannelList &favorites)
{
    // All positions, 0 to size - 1, since each favourite belongs to this tab.
    QList<qsizetype> everyFavorite(favorites.size());
    std::iota(everyFavorite.begin(), everyFavorite.end(), 0);
    m_favoritesIndex = TabIndex(ChannelCatalog::fromEntries(favorites), everyFavorite, false);
}

const TabIndex &BrowserIndexes::of(const QString &tab) const
{
    if (tab == QLatin1String("fav"))
        return m_favoritesIndex;
    if (!m_tabIndexes)
        return m_emptyIndex;
    const auto found = m_tabIndexes->find(tab);
    return found == m_tabIndexes->end() ? m_emptyIndex : found->second;
}
