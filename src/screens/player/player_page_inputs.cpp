/*
 * Stores the values the page is opened with and brings loosely typed ones into a fixed form. Each
 * setter stores first and signals afterwards, so a listener reads the new value, and it signals
 * even when the value is unchanged.
 */
#include "screens/player/player_page_inputs.h"

#include <algorithm>

void PlayerPageInputs::setName(const QString &name)
{
    m_name = name;
    emit changed();
}

void PlayerPageInputs::setUrl(const QString &url)
{
    m_url = url;
    emit changed();
}

void PlayerPageInputs::setPlaylistId(const QVariant &id)
{
    m_playlistId = id;
    emit playlistIdChanged(playlistNumber());
    emit changed();
}

void PlayerPageInputs::setContentType(const QString &type)
{
    m_contentType = type;
    emit changed();
}

void PlayerPageInputs::setChannels(const QVariant &channels)
{
    if (channels.metaType() == QMetaType::fromType<ChannelSelection>()) {
        m_channels = channels.value<ChannelSelection>();
    } else {
        ChannelList list;
        // Position matters, as entries are found by index: an item that is not a map becomes an
        // empty object and keeps its place.
        for (const QVariant &item : channels.toList())
            list << QJsonObject::fromVariantMap(item.toMap());
        m_channels = ChannelSelection::fromEntries(list);
    }
    emit channelsChanged(m_channels);
    emit changed();
}

void PlayerPageInputs::setInitialIndex(int index)
{
    // A negative index becomes 0, so -1 selects the first entry. The upper end is not checked
    // against the list here.
    m_initialIndex = std::max(index, 0);
    emit changed();
}

void PlayerPageInputs::setLogo(const QVariant &logo)
{
    // An invalid or null value means no logo, while an empty string is kept as a set one.
    m_logo = logo.isNull() || !logo.isValid() ? std::nullopt : std::optional(logo.toString());
    emit changed();
}

void PlayerPageInputs::setExistingPlayer(MpvEngine *engine)
{
    m_existingPlayer = engine;
    emit changed();
}

void PlayerPageInputs::setExistingController(VideoSurface *surface)
{
    m_existingController = surface;
    emit changed();
}
