#include "screens/player/channel_drawer_index.h"

namespace {

QList<qsizetype> positionsOf(const ChannelSelection &channels)
{
    QList<qsizetype> positions;
    positions.reserve(channels.count());
    for (int index = 0; index < channels.count(); ++index)
        positions << channels.positionAt(index);
    return positions;
}

} // namespace

std::shared_ptr<ChannelDrawerIndex> ChannelDrawerIndex::build(const ChannelSelection &channels)
{
    return std::shared_ptr<ChannelDrawerIndex>(new ChannelDrawerIndex(channels));
}

// The search index takes the list's own order as its provider order, so its matches come out
// in the order the drawer lists them.
ChannelDrawerIndex::ChannelDrawerIndex(const ChannelSelection &channels)
    : m_channels(channels), m_allPositions(positionsOf(channels)),
      m_search(channels.catalog(), m_allPositions, false)
{
    m_firstIndexOfUrl.reserve(channels.count());
    for (int index = 0; index < channels.count(); ++index) {
        const QString url = channels.textAt(index, ChannelCatalog::Field::Url);
        if (!m_firstIndexOfUrl.contains(url))
            m_firstIndexOfUrl.insert(url, index);
    }
}

QList<qsizetype> ChannelDrawerIndex::matching(const QString &text)
{
    if (text.isEmpty())
        return m_allPositions;
    return m_search.search(text.toLower(), SortView::Provider);
}
