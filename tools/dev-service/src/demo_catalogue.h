#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>

class Database;

// The demo playlist every newly signed-in device receives, with guides, details and announcements.
class DemoCatalogue
{
public:
    // What the catalogue holds, counted by "contentType" the way the dashboard counts it.
    static constexpr int liveChannels = 30;
    static constexpr int movies = 20;
    static constexpr int serverSideSeries = 1;
    static constexpr int episodeEntries = 8;

    explicit DemoCatalogue(Database &database);

    // Creates the catalogue once per data directory; later calls do nothing.
    void createIfMissing();

private:
    void addLiveChannels(QJsonArray &entries);
    void addMovies(QJsonArray &entries);
    void addSeries(QJsonArray &entries);
    void storeDetails(std::int64_t playlistId);
    void storeGuides(std::int64_t playlistId);
    void storeAnnouncements();

    Database &m_database;
    QJsonObject m_movieDetails;
    QJsonObject m_seriesDetails;
};
