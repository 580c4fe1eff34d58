#pragma once

#include "playlist_record.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

class Database;

// Stores an imported playlist's entries in batches as they are read, so an import holds one
// batch at a time rather than the whole list. The playlist stays hidden until publish(); a
// writer destroyed before that removes what it wrote.
class EntryBatchWriter
{
public:
    EntryBatchWriter(Database &database, PlaylistRecord playlist);
    ~EntryBatchWriter();
    EntryBatchWriter(const EntryBatchWriter &) = delete;
    EntryBatchWriter &operator=(const EntryBatchWriter &) = delete;

    // Takes the entry's compact JSON text.
    void add(const QByteArray &entry);
    // Writes what is left and gives the playlist to its device; returns its id.
    std::int64_t publish();

private:
    void flush();

    Database &m_database;
    PlaylistRecord m_playlist;
    std::int64_t m_playlistId = 0;
    std::int64_t m_written = 0;
    std::vector<QByteArray> m_batch;
    bool m_published = false;
};
