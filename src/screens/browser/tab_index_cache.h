#pragma once

#include "screens/browser/tab_index.h"
#include "services/channel_selection.h"

#include <QFuture>
#include <QString>
#include <map>
#include <memory>

// The browser's per-tab indexes of a channel list. Those of a whole catalogue are built once,
// on a worker, and shared by every browser page opened on it; the dashboard starts the build
// as soon as a catalogue arrives, so that a tile opens on indexes that are ready. Only the
// latest catalogue's indexes are kept. Used from the UI thread only.
class TabIndexCache
{
public:
    using TabIndexes = std::map<QString, TabIndex>;
    using SharedIndexes = std::shared_ptr<const TabIndexes>;

    // Lists at least this long are indexed on a worker; shorter ones take less than a frame.
    static constexpr qsizetype kWorkerIndexEntries = 4000;

    // The indexes of `channels`: ready at once for short lists, from a worker otherwise.
    static QFuture<SharedIndexes> indexesOf(const ChannelSelection &channels);
    // Starts indexing the catalogue the screens are about to show, in place of the one kept.
    static void prepare(const SharedCatalog &catalog);

    // The indexes of the content tabs; touches nothing but its argument.
    static SharedIndexes build(const ChannelSelection &channels);
};
