/*
 * Keeps each playlist's favourites as one JSON list in the preference store, under a key of its
 * own. Reading goes through decodeFavorites, which throws ServiceError on text it cannot use;
 * getFavorites then logs that and shows an empty list. toggleFavorite first has keepUnreadableText
 * copy such text to a backup key, and only then rewrites the list through the store's update.
 */
#include "services/favorites_service.h"

#include "platform/logging_categories.h"
#include "platform/platform_registry.h"
#include "services/service_error.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Takes a QVariant because the store's update hands over its value as one. No value and empty text
// both mean no favourites yet, while a single item that is not an object makes the whole list
// unreadable.
ChannelList decodeFavorites(const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    if (stored.typeId() != QMetaType::QString)
        throw ServiceError(QStringLiteral("Stored favourites are not text"));
    const QString text = stored.toString();
    if (text.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw ServiceError(error.errorString());
    if (!document.isArray())
        throw ServiceError(QStringLiteral("Stored favourites are not a list"));
    ChannelList favorites;
    for (const QJsonValue &item : document.array()) {
        if (!item.isObject())
            throw ServiceError(QStringLiteral("A stored favourite is not an object"));
        favorites << item.toObject();
    }
    return favorites;
}

// The result must hold a QString, as decodeFavorites refuses any other type.
QVariant encodeFavorites(const ChannelList &favorites)
{
    QJsonArray array;
    for (const ChannelEntry &entry : favorites)
        array.append(entry);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void reportUnreadable(qint64 playlistId, const ServiceError &error)
{
    qCInfo(lcService).noquote() << QStringLiteral("Favorites of playlist %1 unreadable: %2")
                                       .arg(playlistId)
                                       .arg(error.message());
}

} // namespace

QString FavoritesService::storageKey(qint64 playlistId)
{
    return QString::fromLatin1(kKeyPrefix) + QString::number(playlistId);
}

// Only reads: unreadable text stays in the store untouched until a toggle.
ChannelList FavoritesService::getFavorites(qint64 playlistId)
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences)
        return {};
    const std::optional<QString> stored = preferences->getText(storageKey(playlistId));
    try {
        return decodeFavorites(stored ? QVariant(*stored) : QVariant());
    } catch (const ServiceError &error) {
        reportUnreadable(playlistId, error);
        return {};
    }
}

// UTC down to the millisecond keeps backups made at different times under separate keys, whatever
// the local time zone.
QString FavoritesService::backupKey(qint64 playlistId, const QDateTime &time)
{
    return QString::fromLatin1(kBackupKeyPrefix) + QString::number(playlistId) + QLatin1Char('_') +
           time.toUTC().toString(QStringLiteral("yyyyMMddTHHmmsszzzZ"));
}

// Returns true when the stored list may be overwritten, either because it is readable or because
// its text now has a backup. On false the caller must not write, or the only copy would be lost.
bool FavoritesService::keepUnreadableText(PreferenceStore &preferences, qint64 playlistId)
{
    const std::optional<QString> stored = preferences.getText(storageKey(playlistId));
    try {
        decodeFavorites(stored ? QVariant(*stored) : QVariant());
        return true;
    } catch (const ServiceError &error) {
        const QString backup = backupKey(playlistId, QDateTime::currentDateTimeUtc());
        // stored holds a value here, since decodeFavorites does not throw for an absent one.
        if (!preferences.setText(backup, *stored))
            return false;
        // The message and the key go in by one arg() call, so a "%3" inside the message is not
        // taken for a placeholder.
        qCInfo(lcService).noquote()
            << QStringLiteral("Favorites of playlist %1 unreadable (%2); kept them "
                              "under %3 and started a new list")
                   .arg(playlistId)
                   .arg(error.message(), backup);
        return true;
    }
}

// Adds the item or removes the entry with the same url. The result is what the store's update
// reports, not whether the item is now a favourite.
bool FavoritesService::toggleFavorite(qint64 playlistId, const ChannelEntry &item)
{
    PreferenceStore *preferences = PlatformRegistry::instance().preferences();
    if (!preferences || !keepUnreadableText(*preferences, playlistId))
        return false;
    // The list is decoded again from the value update passes in, so the change applies to what is
    // stored at that moment and not to an earlier read.
    return preferences->update(storageKey(playlistId), [&](const QVariant &stored) {
        ChannelList favorites;
        try {
            favorites = decodeFavorites(stored);
        } catch (const ServiceError &error) {
            // Only another process could have stored this since the backup above.
            reportUnreadable(playlistId, error);
        }
        // Compared as JSON values, so the url alone decides and differences in name or logo do not
        // matter.
        const QJsonValue url = item.value(QLatin1String("url"));
        const auto same =
            std::find_if(favorites.cbegin(), favorites.cend(), [&](const ChannelEntry &entry) {
                return entry.value(QLatin1String("url")) == url;
            });
        // Removes the first match only; a new favourite goes to the end, so the list keeps the
        // order of adding.
        if (same != favorites.cend())
            favorites.erase(same);
        else
            favorites.append(item);
        return encodeFavorites(favorites);
    });
}
