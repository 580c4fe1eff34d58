#pragma once

#include "screens/browser/tab_index.h"
#include "screens/browser/tab_index_cache.h"
#include "services/channel_entry.h"
#include "services/channel_selection.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>

// The browser's indexes: those of the content tabs, built once per catalogue (on a worker for
// long lists), and the favourites tab's, built from the favourites as they change. Only the
// newest catalogue's indexes are ever shown.
class BrowserIndexes : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const ChannelSelection &channels() const { return m_channels; }
    // Indexes `channels`; ready() follows at once when the indexes exist or the list is short,
    // otherwise once a worker built them.
    void setChannels(const ChannelSelection &channels);
    bool indexing() const { return m_indexing; }
    void setFavorites(const ChannelList &favorites);
    // The index of a tab ("fav" for the favourites); an empty one while indexing.
    const TabIndex &of(const QString &tab) const;

signals:
    void ready();

private:
    QCoro::Task<void> awaitIndexes(QFuture<TabIndexCache::SharedIndexes> indexes,
                                   quint64 generation);
    void show(TabIndexCache::SharedIndexes indexes);

    ChannelSelection m_channels;
    TabIndexCache::SharedIndexes m_tabIndexes;
    quint64 m_generation = 0;
    bool m_indexing = false;
    TabIndex m_favoritesIndex;
    TabIndex m_emptyIndex;
};
