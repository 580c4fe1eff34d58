#pragma once

#include "services/channel_entry.h"

#include <QString>
#include <QStringList>

// Playlists that list episodes one by one name them "<series> S01 E02", "<series> Season 1
// Episode 2", "<series>.S01E02", ...; the browser groups such entries into series by name.
namespace SeriesGrouping {

struct EpisodeName
{
    QString series; // the series the episode belongs to; may be empty
    QString label;  // what the episode row shows
};

// The series name and episode label of one entry name. Equivalent to matching, without regard
// to letter case, "^(.+?)(?:\s+S\d+\s*E\d+|\s+S\d+|\s+E\d+|\s+Season|\s+Ep)" and then
// "(S\d+E\d+|S\d+|E\d+)", written out by hand because the browser runs it on every episode
// of a playlist when the playlist arrives.
EpisodeName splitEpisodeName(const QString &name);

// Only the series name: the grouping key, without building the label.
QString seriesNameOf(const QString &name);

// The series records ("name", "logo", "category", "contentType", "episodes") in the order of
// their first episode; series names are compared exactly, letter case included.
ChannelList groupEpisodesIntoSeries(const ChannelList &entries);

// The episode record of one entry in a grouped series.
ChannelEntry groupedEpisode(const ChannelEntry &entry, const QString &label);

// An episode's season as text; "1" when it has none.
QString seasonLabel(const ChannelEntry &episode);

// The distinct season labels of the episodes, ascending as whole numbers (labels that are no
// whole number follow, in text order).
QStringList sortedSeasonLabels(const ChannelList &episodes);

} // namespace SeriesGrouping
