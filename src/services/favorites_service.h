#pragma once

#include "services/channel_entry.h"

#include <QString>

class QDateTime;
class PreferenceStore;

// The favourite entries of each playlist, oldest first, as a JSON array under
// "kestro_favorites_<playlist id>". Two entries are the same favourite when their "url"
// members are equal.
class FavoritesService
{
public:
    static constexpr auto kKeyPrefix = "kestro_favorites_";
    // An unreadable favourites text is kept under this prefix, the playlist id and the time.
    static constexpr auto kBackupKeyPrefix = "kestro_unreadable_favorites_";

    static QString storageKey(qint64 playlistId);
    static QString backupKey(qint64 playlistId, const QDateTime &time);

    // Empty when nothing is stored. A stored text that is not a JSON array of objects is
    // reported on the console and reads as empty; the next toggle first copies it to a backup
    // key, then starts a new list.
    static ChannelList getFavorites(qint64 playlistId);
    // Adds the entry when absent, removes the stored one when present, in one atomic
    // read-modify-write. Returns false when the store could not be written.
    static bool toggleFavorite(qint64 playlistId, const ChannelEntry &item);

private:
    // Copies an unreadable stored text to its backup key; false when that copy failed.
    static bool keepUnreadableText(PreferenceStore &preferences, qint64 playlistId);
};
