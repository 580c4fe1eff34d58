#include "services/channel_counts.h"

void ChannelCounts::add(const ChannelEntry &entry)
{
    // A lookup through the const iterator takes no reference on the entry, and one QString
    // is made per entry where comparing QJsonValues would make two per comparison.
    const auto kind = entry.constFind(QLatin1String("contentType"));
    if (kind == entry.constEnd() || !kind->isString())
        return;
    const QString text = kind->toString();
    if (text == QLatin1String("live"))
        ++live;
    else if (text == QLatin1String("movie"))
        ++movie;
    else if (text == QLatin1String("series"))
        ++series;
}
