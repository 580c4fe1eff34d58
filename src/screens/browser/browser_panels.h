#pragma once

#include "services/channel_entry.h"

#include <QList>
#include <QString>

// The rows of the pinned panels of the category page: what was watched lately, with how far,
// and the favourites of one kind.
class BrowserPanels
{
public:
    struct ProgressRows
    {
        ChannelList entries;
        QList<double> progress; // 0 to 1 per entry
    };

    // The recent watch records of `tab` as entries of that tab.
    static ProgressRows continueWatching(const QString &tab);
    static ChannelList favoritesOfKind(const ChannelList &favorites, const QString &tab);
};
