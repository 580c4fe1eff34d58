#pragma once

#include "services/channel_entry.h"

#include <QString>

// The favourite entries of each playlist, oldest first, as a JSON array under
// "kestro_favorites_<playlist id>". Two entries are the same favourite when their "url"
// members are equal.
class FavoritesService
{
public:
    static constexpr auto kKeyPrefix = "kestro_favorites_";

    static QString storageKey(qint64 playlistId);

    // Empty when nothing is stored. A stored text that is not a JSON array of objects is
    // reported on the console and reads as empty; it stays until the next toggle replaces it.
    static ChannelList getFavorites(qint64 playlistId);
    // Adds the entry when absent, removes the stored one when present, in one atomic
    // read-modify-write. Returns false when the store could not be written.
    static bool toggleFavorite(qint64 playlistId, const ChannelEntry &item);
};
