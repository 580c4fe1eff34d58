/*
 * Maps a selection's own indexes to positions in a shared catalogue and reads the entries from
 * there. The constructors replace a null catalogue with the empty one, so the other methods use it
 * unchecked.
 */
#include "services/channel_selection.h"

ChannelSelection::ChannelSelection() : m_catalog(ChannelCatalog::empty()) {}

ChannelSelection::ChannelSelection(SharedCatalog catalog)
    : m_catalog(catalog ? std::move(catalog) : ChannelCatalog::empty())
{}

// The positions must lie within the catalogue, as nothing here checks them. An empty list selects
// nothing; only a null m_positions means the whole.
ChannelSelection::ChannelSelection(SharedCatalog catalog, QList<qsizetype> positions)
    : m_catalog(catalog ? std::move(catalog) : ChannelCatalog::empty()),
      m_positions(std::make_shared<const QList<qsizetype>>(std::move(positions)))
{}

ChannelSelection ChannelSelection::fromEntries(const ChannelList &entries)
{
    return ChannelSelection(ChannelCatalog::fromEntries(entries));
}

int ChannelSelection::count() const
{
    return int(m_positions ? m_positions->size() : m_catalog->size());
}

qsizetype ChannelSelection::positionAt(int index) const
{
    // With positions {5, 2}, index 1 gives catalogue position 2.
    return m_positions ? m_positions->at(index) : index;
}

ChannelEntry ChannelSelection::entryAt(int index) const
{
    return m_catalog->entry(positionAt(index));
}

QString ChannelSelection::textAt(int index, ChannelCatalog::Field field) const
{
    return m_catalog->text(positionAt(index), field);
}

ChannelList ChannelSelection::toList() const
{
    ChannelList list;
    list.reserve(count());
    for (int index = 0; index < count(); ++index)
        list << entryAt(index);
    return list;
}
