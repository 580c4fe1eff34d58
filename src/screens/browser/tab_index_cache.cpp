/*
 * Splits a channel selection by kind and builds one TabIndex per content tab, on a worker thread
 * when the list is long. The result for the latest long, whole catalogue is held as a future, so
 * asking again while it is still being built joins the same work. Partial selections are built
 * anew on each request.
 */
#include "screens/browser/tab_index_cache.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kLive = QStringLiteral("live");
const QString kMovie = QStringLiteral("movie");
const QString kSeries = QStringLiteral("series");

// The result is an index into the `tabs` array in build(), so both must keep the same order;
// entries of other kinds get -1 and are left out.
int tabOf(ChannelCatalog::Kind kind)
{
    switch (kind) {
    case ChannelCatalog::Kind::Live:
        return 0;
    case ChannelCatalog::Kind::Movie:
        return 1;
    case ChannelCatalog::Kind::Series:
        return 2;
    default:
        return -1;
    }
}

struct Kept
{
    SharedCatalog catalog;
    QFuture<TabIndexCache::SharedIndexes> indexes;
};

Kept &kept()
{
    static Kept latest;
    return latest;
}

QFuture<TabIndexCache::SharedIndexes> onWorker(const ChannelSelection &channels)
{
    return QtConcurrent::run(&TabIndexCache::build, channels);
}

} // namespace

TabIndexCache::SharedIndexes TabIndexCache::build(const ChannelSelection &channels)
{
    const QString tabs[] = {kLive, kMovie, kSeries};
    QList<qsizetype> members[std::size(tabs)];
    const ChannelCatalog &catalog = *channels.catalog();
    for (int index = 0; index < channels.count(); ++index) {
        const qsizetype position = channels.positionAt(index);
        const int tab = tabOf(catalog.kind(position));
        if (tab >= 0)
            members[tab] << position;
    }
    auto indexes = std::make_shared<TabIndexes>();
    for (std::size_t tab = 0; tab < std::size(tabs); ++tab)
        indexes->emplace(tabs[tab],
                         TabIndex(channels.catalog(), members[tab], tabs[tab] == kSeries));
    return indexes;
}

void TabIndexCache::prepare(const SharedCatalog &catalog)
{
    if (catalog == kept().catalog)
        return;
    // A short catalogue still displaces the kept one, which releases the old indexes; indexesOf
    // builds short lists on the spot.
    if (catalog->size() < kWorkerIndexEntries) {
        kept() = {};
        return;
    }
    kept() = {catalog, onWorker(ChannelSelection(catalog))};
}

QFuture<TabIndexCache::SharedIndexes> TabIndexCache::indexesOf(const ChannelSelection &channels)
{
    if (channels.count() < kWorkerIndexEntries)
        return QtFuture::makeReadyFuture(build(channels));
    if (!channels.isWhole())
        return onWorker(channels);
    // Does nothing if this catalogue was prepared earlier, so the future returned may already be
    // finished.
    prepare(channels.catalog());
    return kept().indexes;
}
