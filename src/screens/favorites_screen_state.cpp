/*
 * Holds what the favourites page was given and passes it on when a row is chosen. The setters
 * store their value and announce it through one shared signal, and the favourites also fill the
 * model, so that row numbers in open() refer to the same list.
 */
#include "screens/favorites_screen_state.h"

#include "screens/entry_text.h"
#include "screens/entry_values.h"

void FavoritesScreenState::setFavoritesValue(const QVariant &favorites)
{
    m_favorites = EntryValues::toChannelList(favorites);
    m_model.showAll(m_favorites);
    emit inputsChanged();
}

void FavoritesScreenState::setPlaylistId(const QVariant &id)
{
    m_playlistId = id;
    emit inputsChanged();
}

void FavoritesScreenState::setPlaylistName(const QString &name)
{
    m_playlistName = name;
    emit inputsChanged();
}

void FavoritesScreenState::setChannels(const ChannelSelection &channels)
{
    m_channels = channels;
    emit inputsChanged();
}

bool FavoritesScreenState::canOpen() const
{
    bool isNumber = false;
    // An id that was never set is an invalid QVariant and fails the conversion; a numeric string
    // such as "12" passes.
    m_playlistId.toLongLong(&isNumber);
    return isNumber;
}

void FavoritesScreenState::open(int row)
{
    if (!canOpen() || row < 0 || row >= m_model.count())
        return;
    const ChannelEntry favorite = m_model.entryAt(row);
    const QString type = fieldText(favorite, QLatin1String("contentType"));
    // The id goes on in the form it arrived, not as the number tested by canOpen(). A favourite
    // without a content type is opened as live.
    emit browserRequested(
        {{QStringLiteral("playlistId"), m_playlistId},
         {QStringLiteral("playlistName"), m_playlistName},
         {QStringLiteral("contentType"), type.isEmpty() ? QStringLiteral("live") : type},
         {QStringLiteral("channels"), QVariant::fromValue(m_channels)},
         {QStringLiteral("initialItem"), QVariant(favorite)}});
}
