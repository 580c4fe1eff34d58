#pragma once

#include "screens/browser/tab_index.h"
#include "services/channel_selection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

// What the channel drawer looks up in the page's sibling list, prepared once per list so that
// opening the drawer, a search keystroke or a tap never scans the list: the browser's search
// index over the list in its own order, the list's catalogue positions, and the first index of
// each stream address (an entry is identified by its address).
class ChannelDrawerIndex
{
public:
    static std::shared_ptr<ChannelDrawerIndex> build(const ChannelSelection &channels);

    const SharedCatalog &catalog() const { return m_channels.catalog(); }
    const QList<qsizetype> &allPositions() const { return m_allPositions; }
    // Catalogue positions of the entries whose lower-cased name contains the lower-cased
    // text, in the list's order; the whole list for an empty text.
    QList<qsizetype> matching(const QString &text);
    // The index in the list of the first entry with this address; -1 when there is none.
    int indexOfUrl(const QString &url) const { return m_firstIndexOfUrl.value(url, -1); }

private:
    explicit ChannelDrawerIndex(const ChannelSelection &channels);

    ChannelSelection m_channels;
    QList<qsizetype> m_allPositions;
    TabIndex m_search;
    QHash<QString, int> m_firstIndexOfUrl;
};
