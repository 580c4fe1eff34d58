/*
 * Builds the rows of two panels: recent watch records turned into channel entries with their
 * progress, and the favourites whose contentType equals a tab. Both keep the order of their input
 * and hold no state.
 */
#include "screens/browser/browser_panels.h"

#include "screens/entry_text.h"
#include "services/watch_progress_service.h"

#include <QJsonObject>
#include <algorithm>

BrowserPanels::ProgressRows BrowserPanels::continueWatching(const QString &tab)
{
    const bool live = tab == QLatin1String("live");
    ProgressRows rows;
    for (const QJsonObject &record : WatchProgressService::getRecent(tab)) {
        // On the live tab every entry gets the tab as its type; elsewhere the record's own type
        // wins, and an empty one falls back to the tab.
        const QString type = fieldText(record, QLatin1String("contentType"));
        rows.entries << ChannelEntry{
            {QStringLiteral("name"), fieldText(record, QLatin1String("title"))},
            {QStringLiteral("url"), record.value(QLatin1String("url"))},
            {QStringLiteral("logo"), fieldText(record, QLatin1String("posterUrl"))},
            {QStringLiteral("category"), fieldText(record, QLatin1String("category"))},
            {QStringLiteral("contentType"), live             ? tab
                                            : type.isEmpty() ? tab
                                                             : type}};
        const qint64 position = record.value(QLatin1String("position")).toInteger();
        const qint64 duration = record.value(QLatin1String("duration")).toInteger();
        // Adds one value per entry, so both lists share their indexes. A missing or zero duration
        // gives 0 instead of a division by zero; 1800 of 3600 gives 0.5, and 4000 of 3600 is held
        // at 1.
        rows.progress << (duration < 1 ? 0.0
                                       : std::clamp(double(position) / double(duration), 0.0, 1.0));
    }
    return rows;
}

ChannelList BrowserPanels::favoritesOfKind(const ChannelList &favorites, const QString &tab)
{
    ChannelList matching;
    for (const ChannelEntry &favorite : favorites)
        if (favorite.value(QLatin1String("contentType")) == QJsonValue(tab))
            matching << favorite;
    return matching;
}
