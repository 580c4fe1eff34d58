#pragma once

#include "services/channel_counts.h"
#include "services/channel_entry.h"

// A playlist's entries with their counts by kind, both taken in the one pass over a channels
// reply: a second pass would read every entry again once the reply no longer fits the caches.
struct ChannelCatalog
{
    ChannelList entries;
    ChannelCounts counts;
};
