/*
 * Builds one fixed demo playlist and stores it together with its media lookups, details, guides
 * and announcements. The three add steps append entries to a shared JSON array and record at once
 * which generated file a channel, film or episode uses, while longer details wait in two members.
 * Inserting the playlist yields its id, and the details and guides are then stored under that id.
 * A meta value set at the very end keeps later calls from building it again. Ids and file names
 * are constants that have to agree between these steps and with the files DemoMediaGenerator
 * makes.
 */
#include "demo_catalogue.h"

#include "base_address.h"
#include "database.h"
#include "demo_media_generator.h"

#include <QStringList>

namespace {

const QString createdKey = QStringLiteral("demo_catalogue_created");
// Ids count upwards from these bases: the channels take 101 to 130, the films 201 to 220, the
// nested episodes 3101 to 3106 and the plain episode entries 3201 to 3208. Both episode ranges are
// stored under the kind "series", so they must not overlap.
constexpr int firstLiveId = 101;
constexpr int firstMovieId = 201;
constexpr int serverSeriesId = 301;
constexpr int firstServerEpisodeId = 3101;
constexpr int firstEpisodeEntryId = 3201;
// Half of these are news channels and half sports. The fixed offset in storeGuides only fits a
// count of 12.
constexpr int guidedChannels = 12;
// DemoMediaGenerator makes each of these names as both .ts and .mp4; channels use the first form,
// films and episodes the second. A new name here needs a matching clip there.
const QStringList clips = {QStringLiteral("clip_a"), QStringLiteral("clip_b"),
                           QStringLiteral("clip_c")};

// The remainder wraps a running counter onto the logos that exist, 0 to logoCount - 1, so callers
// need no upper limit of their own.
QString logo(int index)
{
    return BaseAddress::placeholder +
           QStringLiteral("/logos/logo_%1.png").arg(index % DemoMediaGenerator::logoCount);
}

// Sets the fields that all kinds of entry share. Callers insert ids and other extras afterwards,
// because those differ by kind.
QJsonObject entry(const QString &name, const QString &url, int logoIndex, const QString &category,
                  const QString &type)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("url"), url},
            {QStringLiteral("logo"), logo(logoIndex)},
            {QStringLiteral("category"), category},
            {QStringLiteral("contentType"), type}};
}

struct LiveGroup
{
    QString m_category;
    QStringList m_names;
};

} // namespace

DemoCatalogue::DemoCatalogue(Database &database) : m_database(database) {}

// The order follows the data: the add steps must fill the array before insertPlaylist, and
// storeDetails and storeGuides need the id it returns. Announcements are filed by language alone
// and depend on none of this.
void DemoCatalogue::createIfMissing()
{
    // Only the presence of the key counts; its value is not looked at.
    if (m_database.meta(createdKey))
        return;
    QJsonArray entries;
    addLiveChannels(entries);
    addMovies(entries);
    addSeries(entries);
    // Just the name and source are filled in; no device is assigned here.
    PlaylistRecord playlist;
    playlist.m_name = QStringLiteral("Tavrin Demo");
    playlist.m_source = PlaylistSource::Demo;
    const std::int64_t id = m_database.insertPlaylist(playlist, entries);
    storeDetails(id);
    storeGuides(id);
    storeAnnouncements();
    // Written last, so a run that stops earlier leaves no marker and the next call goes through
    // all the steps again.
    m_database.setMeta(createdKey, QStringLiteral("1"));
}

void DemoCatalogue::addLiveChannels(QJsonArray &entries)
{
    // Ids are counted through the groups in this order: News 101 to 108, Sports 109 to 116, Kids
    // 117 to 123, Music & Radio 124 to 130. storeGuides picks channels by number, so adding a name
    // to News moves the sports guides onto the wrong channels. The total has to match
    // DemoCatalogue::liveChannels.
    const QList<LiveGroup> groups = {
        {QStringLiteral("News"),
         {QStringLiteral("Tavrin News"), QStringLiteral("World Report"),
          QStringLiteral("Business Today"), QStringLiteral("Weather Now"),
          QStringLiteral("City Desk"), QStringLiteral("Parliament Live"),
          QStringLiteral("Science Daily"), QStringLiteral("Evening Headlines")}},
        {QStringLiteral("Sports"),
         {QStringLiteral("Sport One"), QStringLiteral("Football Arena"),
          QStringLiteral("Tennis Court"), QStringLiteral("Motor Racing"),
          QStringLiteral("Basketball Zone"), QStringLiteral("Olympic Stories"),
          QStringLiteral("Extreme Sports"), QStringLiteral("Golf Channel")}},
        {QStringLiteral("Kids"),
         {QStringLiteral("Kids Club"), QStringLiteral("Cartoon Corner"),
          QStringLiteral("Little Explorers"), QStringLiteral("Toon Time"),
          QStringLiteral("Fun Science"), QStringLiteral("Story Hour"),
          QStringLiteral("Puppet Theatre")}},
        {QStringLiteral("Music & Radio"),
         {QStringLiteral("Tavrin Radio"), QStringLiteral("Multi Audio Channel"),
          QStringLiteral("Pop Hits"), QStringLiteral("Classic Rock"), QStringLiteral("Jazz Lounge"),
          QStringLiteral("Chart Show"), QStringLiteral("Concert Hall")}},
    };
    // Runs on across the groups instead of restarting in each, which keeps the stream ids unique.
    int index = 0;
    for (const LiveGroup &group : groups) {
        for (const QString &name : group.m_names) {
            const int streamId = firstLiveId + index;
            // The clips take turns: "City Desk" has index 4, and 4 % 3 = 1 selects clip_b.ts.
            QString fileName = clips.at(index % clips.size()) + QStringLiteral(".ts");
            // These two channels are found by their exact names. Renaming one in the list alone
            // would quietly give it an ordinary clip.
            if (name == QLatin1String("Tavrin Radio"))
                fileName = QStringLiteral("radio.ts");
            else if (name == QLatin1String("Multi Audio Channel"))
                fileName = QStringLiteral("multilang.mkv");
            // The text after the last dot becomes the ending of the address, so both name the same
            // container: stream 125 plays multilang.mkv and gets /live/demo/demo/125.mkv.
            const QString extension = fileName.section(QLatin1Char('.'), -1);
            const QString url =
                BaseAddress::placeholder +
                QStringLiteral("/live/demo/demo/%1.%2").arg(streamId).arg(extension);
            QJsonObject channel = entry(name, url, index, group.m_category, QStringLiteral("live"));
            // Channels carry their number as "stream_id", whereas films and the server-side series
            // use "id".
            channel.insert(QStringLiteral("stream_id"), streamId);
            entries.append(channel);
            // The address holds only the number, so this record is what links it to a file. Kind
            // and number must be the same as in the address.
            m_database.storeMediaFile(QStringLiteral("live"), QString::number(streamId), fileName);
            ++index;
        }
    }
}

// Puts each film in three places under one id: the playlist entry, the media file record and the
// details. The details stay in m_movieDetails because the playlist has no id yet.
void DemoCatalogue::addMovies(QJsonArray &entries)
{
    // The last title is the two-language film, chosen by position, so new titles belong before it.
    // The number of titles has to match DemoCatalogue::movies.
    const QStringList titles = {
        QStringLiteral("The Long Harbour"),  QStringLiteral("Midnight Express Lane"),
        QStringLiteral("Paper Moons"),       QStringLiteral("Signal Lost"),
        QStringLiteral("The Glass Orchard"), QStringLiteral("Northern Lights"),
        QStringLiteral("Last Train Home"),   QStringLiteral("Blue Horizon"),
        QStringLiteral("The Clockmaker"),    QStringLiteral("Desert Bloom"),
        QStringLiteral("Iron Valley"),       QStringLiteral("Salt and Stone"),
        QStringLiteral("Quiet Streets"),     QStringLiteral("The Lantern Keeper"),
        QStringLiteral("Falling Upwards"),   QStringLiteral("Red Canyon"),
        QStringLiteral("Summer of Kites"),   QStringLiteral("Silent Frequencies"),
        QStringLiteral("The Map Room"),      QStringLiteral("Two Languages")};
    const QStringList genres = {QStringLiteral("Drama"), QStringLiteral("Action"),
                                QStringLiteral("Comedy"), QStringLiteral("Documentary")};
    for (int index = 0; index < titles.size(); ++index) {
        const int id = firstMovieId + index;
        const bool multiLanguage = index == titles.size() - 1;
        const QString fileName = multiLanguage
                                     ? QStringLiteral("multilang.mkv")
                                     : clips.at(index % clips.size()) + QStringLiteral(".mp4");
        const QString url =
            BaseAddress::placeholder + QStringLiteral("/movie/demo/demo/%1.%2")
                                           .arg(id)
                                           .arg(fileName.section(QLatin1Char('.'), -1));
        const QString &genre = genres.at(index % genres.size());
        // The same index + 3 is used for the cover in the details, so list and detail view show
        // one picture.
        QJsonObject movie = entry(titles.at(index), url, index + 3, genre, QStringLiteral("movie"));
        movie.insert(QStringLiteral("id"), id);
        // Ratings climb by half a point from 5.5 to 9.0 and start over after eight films. Index 9
        // gives 5.5 + 1 * 0.5, stored as the text "6.0".
        movie.insert(QStringLiteral("rating"), QString::number(5.5 + (index % 8) * 0.5, 'f', 1));
        entries.append(movie);
        m_database.storeMediaFile(QStringLiteral("movie"), QString::number(id), fileName);
        // Release dates run from 2010-01-15 at index 0 to 2029-02-15 at index 19. The month is
        // index % 9 + 1, which stays a single digit as the fixed 0 before it requires. The
        // duration repeats clipSeconds from the media generator as plain text and has to be
        // changed along with it.
        m_movieDetails.insert(
            QString::number(id),
            QJsonObject{
                {QStringLiteral("cover"), logo(index + 3)},
                {QStringLiteral("plot"),
                 QStringLiteral("%1 is a short demo film generated for Tavrin Player.")
                     .arg(titles.at(index))},
                {QStringLiteral("cast"), QStringLiteral("Ada Byrne, Omar Haddad, Lena Vogt")},
                {QStringLiteral("director"), QStringLiteral("Mira Santos")},
                {QStringLiteral("genre"), genre},
                {QStringLiteral("releaseDate"),
                 QStringLiteral("20%1-0%2-15").arg(10 + index).arg(1 + index % 9)},
                {QStringLiteral("rating"), movie.value(QStringLiteral("rating"))},
                {QStringLiteral("duration"), QStringLiteral("00:00:06")},
                {QStringLiteral("youtubeTrailer"), QString()}});
    }
}

// Produces series in two shapes: one entry whose episodes sit in its details, and shows whose
// episodes are separate playlist entries.
void DemoCatalogue::addSeries(QJsonArray &entries)
{
    // The address is empty because the series itself plays nothing; its episodes are found through
    // the details stored under its id.
    QJsonObject serverSeries = entry(QStringLiteral("Harbour Lights"), QString(), 1,
                                     QStringLiteral("Drama Series"), QStringLiteral("series"));
    serverSeries.insert(QStringLiteral("id"), serverSeriesId);
    serverSeries.insert(QStringLiteral("plot"),
                        QStringLiteral("Lighthouse keepers guard a small harbour town."));
    serverSeries.insert(QStringLiteral("genre"), QStringLiteral("Drama"));
    entries.append(serverSeries);

    QJsonArray episodes;
    int episodeId = firstServerEpisodeId;
    for (int season = 1; season <= 2; ++season) {
        // The id advances with the episode number but is not reset per season, so season 2 episode
        // 1 gets 3104.
        for (int number = 1; number <= 3; ++number, ++episodeId) {
            const QString url = BaseAddress::placeholder +
                                QStringLiteral("/series/demo/demo/%1.mp4").arg(episodeId);
            // Season and number are padded to two digits, as in "Harbour Lights S01E03", and are
            // also given as numbers in their own fields.
            episodes.append(
                QJsonObject{{QStringLiteral("name"), QStringLiteral("Harbour Lights S%1E%2")
                                                         .arg(season, 2, 10, QLatin1Char('0'))
                                                         .arg(number, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("url"), url},
                            {QStringLiteral("logo"), logo(1)},
                            {QStringLiteral("contentType"), QStringLiteral("series")},
                            {QStringLiteral("season"), season},
                            {QStringLiteral("episodeNum"), number},
                            {QStringLiteral("id"), episodeId}});
            // The clip follows from the id rather than a position: 3101 % 3 = 2 selects
            // clip_c.mp4.
            m_database.storeMediaFile(QStringLiteral("series"), QString::number(episodeId),
                                      clips.at(episodeId % clips.size()) + QStringLiteral(".mp4"));
        }
    }
    // The key is the series entry's "id" as text, which ties these details to that entry.
    m_seriesDetails.insert(
        QString::number(serverSeriesId),
        QJsonObject{
            {QStringLiteral("episodes"), episodes},
            {QStringLiteral("info"),
             QJsonObject{{QStringLiteral("plot"), serverSeries.value(QStringLiteral("plot"))},
                         {QStringLiteral("genre"), QStringLiteral("Drama")},
                         {QStringLiteral("cast"), QStringLiteral("Ines Berg, Tomas Reyes")},
                         {QStringLiteral("director"), QStringLiteral("Kai Lund")},
                         {QStringLiteral("rating"), QStringLiteral("8.1")},
                         {QStringLiteral("releaseDate"), QStringLiteral("2021-03-04")}}}});

    // Each pair is a season and an episode number. The pairs of all shows together have to match
    // DemoCatalogue::episodeEntries.
    const QList<std::pair<QString, QList<std::pair<int, int>>>> plainShows = {
        {QStringLiteral("Night Shift"), {{1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {QStringLiteral("Mountain Rescue"), {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
    };
    // Moves the counter to the second episode range, where it runs on across both shows.
    episodeId = firstEpisodeEntryId;
    int logoIndex = 5;
    for (const auto &[show, numbers] : plainShows) {
        for (const auto &[season, number] : numbers) {
            const QString name = QStringLiteral("%1 S%2E%3")
                                     .arg(show)
                                     .arg(season, 2, 10, QLatin1Char('0'))
                                     .arg(number, 2, 10, QLatin1Char('0'));
            const QString url = BaseAddress::placeholder +
                                QStringLiteral("/series/demo/demo/%1.mp4").arg(episodeId);
            // No id, season or episode field is added, so the name, such as "Mountain Rescue
            // S02E01", is the only part of the entry that tells them.
            entries.append(
                entry(name, url, logoIndex, QStringLiteral("Series"), QStringLiteral("series")));
            m_database.storeMediaFile(QStringLiteral("series"), QString::number(episodeId),
                                      clips.at(episodeId % clips.size()) + QStringLiteral(".mp4"));
            ++episodeId;
        }
        // Advanced once per show, so all episodes of a show share a logo.
        ++logoIndex;
    }
}

// Writes out what addMovies and addSeries collected, so it has to run after both. The keys are
// already the item ids as text.
void DemoCatalogue::storeDetails(std::int64_t playlistId)
{
    for (auto it = m_movieDetails.begin(); it != m_movieDetails.end(); ++it)
        m_database.storeDetails(playlistId, QStringLiteral("movie"), it.key(),
                                it.value().toObject());
    for (auto it = m_seriesDetails.begin(); it != m_seriesDetails.end(); ++it)
        m_database.storeDetails(playlistId, QStringLiteral("series"), it.key(),
                                it.value().toObject());
}

// Gives the first six News and the first six Sports channels a guide; the other channels get none.
// Channels of one group share the same list, and the records hold no start time or channel.
void DemoCatalogue::storeGuides(std::int64_t playlistId)
{
    const std::vector<ProgrammeRecord> news = {
        {QStringLiteral("Morning Briefing"),
         QStringLiteral("The night's headlines and the day ahead."), 60},
        {QStringLiteral("World Today"), QStringLiteral("Reports from our correspondents."), 30},
        {QStringLiteral("Markets"), QStringLiteral("Stocks, currencies and commodities."), 30},
        {QStringLiteral("Newsroom"), QStringLiteral("Rolling news coverage."), 90},
        {QStringLiteral("The Interview"), QStringLiteral("One guest, thirty minutes."), 30},
        {QStringLiteral("Weather"), QStringLiteral("Forecasts for the region."), 15},
        {QStringLiteral("Late Edition"), QStringLiteral("The day in review."), 45},
    };
    const std::vector<ProgrammeRecord> sports = {
        {QStringLiteral("Match Highlights"), QStringLiteral("The best goals of the week."), 45},
        {QStringLiteral("Live: League Match"), QStringLiteral("Full coverage with commentary."),
         120},
        {QStringLiteral("Sports Desk"), QStringLiteral("Results and reactions."), 30},
        {QStringLiteral("Training Ground"), QStringLiteral("Behind the scenes with the teams."),
         45},
    };
    for (int index = 0; index < guidedChannels; ++index) {
        const std::vector<ProgrammeRecord> &guide = index < guidedChannels / 2 ? news : sports;
        // Indexes 0 to 5 map to streams 101 to 106. From 6 on, the added 2 skips the last two News
        // channels, so 6 becomes 109, the first Sports channel, and 11 becomes 114.
        const int streamId = firstLiveId + (index < guidedChannels / 2 ? index : index + 2);
        m_database.storeProgrammes(playlistId, QString::number(streamId), guide);
    }
}

void DemoCatalogue::storeAnnouncements()
{
    // The languages differ only in title and content; id and impression limit are shared, so the
    // three read as one announcement.
    const auto announcement = [](const QString &title, const QString &content) {
        return QJsonObject{{QStringLiteral("id"), 1},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("content"), content},
                           {QStringLiteral("type"), QStringLiteral("announcement")},
                           {QStringLiteral("max_impressions"), 3}};
    };
    m_database.storeAnnouncement(
        QStringLiteral("en"),
        announcement(QStringLiteral("Welcome to Tavrin"),
                     QStringLiteral("This demo service offers live channels, movies and series.")));
    m_database.storeAnnouncement(
        QStringLiteral("de"),
        announcement(QStringLiteral("Willkommen bei Tavrin"),
                     QStringLiteral("Dieser Demo-Dienst bietet Live-Sender, Filme und Serien.")));
    m_database.storeAnnouncement(
        QStringLiteral("ar"),
        announcement(QStringLiteral("مرحبًا بك في تافرين"),
                     QStringLiteral("تقدم هذه الخدمة التجريبية قنوات مباشرة وأفلامًا ومسلسلات.")));
}
