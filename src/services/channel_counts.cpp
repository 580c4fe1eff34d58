#include "services/channel_counts.h"

ChannelCounts ChannelCounts::of(const ChannelList &channels)
{
    const QLatin1String key("contentType");
    const QJsonValue live(QLatin1String("live"));
    const QJsonValue movie(QLatin1String("movie"));
    const QJsonValue series(QLatin1String("series"));
    ChannelCounts counts;
    for (const ChannelEntry &entry : channels) {
        const QJsonValue kind = entry.value(key);
        if (kind == live)
            ++counts.live;
        else if (kind == movie)
            ++counts.movie;
        else if (kind == series)
            ++counts.series;
    }
    return counts;
}
