#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>

class Database;

// Validates an add-playlist request, checks its source and stores the playlist.
class PlaylistImporter
{
public:
    struct Outcome
    {
        int m_status = 200;
        QString m_message;
        std::int64_t m_playlistId = 0;
    };

    explicit PlaylistImporter(Database &database);

    Outcome add(const QString &deviceId, const QJsonObject &body);

private:
    Outcome addM3u(const QString &deviceId, const QString &name, const QJsonObject &body);
    Outcome addXtream(const QString &deviceId, const QString &name, const QJsonObject &body);

    Database &m_database;
};
