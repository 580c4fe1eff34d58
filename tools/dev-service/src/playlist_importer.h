#pragma once

#include "playlist_record.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class Database;

// Validates an add-playlist request, checks its source and stores the playlist. The same source
// is never stored twice for a device: a request that repeats one being imported waits for it,
// and one that repeats a stored playlist (a client gave up waiting and asked again) gets it.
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
    Outcome addM3u(PlaylistRecord playlist, const QJsonObject &body);
    Outcome importM3u(const PlaylistRecord &playlist, const QUrl &address);
    Outcome addXtream(PlaylistRecord playlist, const QJsonObject &body);
    // Imports `playlist` once: `import` runs unless the same source is stored or on its way.
    template<typename Import> Outcome addOnce(const PlaylistRecord &playlist, Import import);

    Database &m_database;
    std::mutex m_mutex;
    std::condition_variable m_importFinished;
    QSet<QString> m_running;
};
