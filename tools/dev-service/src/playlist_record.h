#pragma once

#include <QString>
#include <cstdint>

// Where a playlist's entries come from.
enum class PlaylistSource
{
    M3u,
    Xtream,
    Demo
};

// One stored playlist of a device, or a template shared by new devices (empty m_deviceId).
struct PlaylistRecord
{
    std::int64_t m_id = 0;
    QString m_deviceId;
    QString m_name;
    PlaylistSource m_source = PlaylistSource::M3u;
    QString m_sourceUrl;
    QString m_username;
    QString m_password;
    bool m_active = true;
    // The playlist whose stored entries this one shows: itself, or the template it was made from.
    std::int64_t m_entriesOf = 0;
};
