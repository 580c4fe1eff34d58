#include "entry_batch_writer.h"

#include "database.h"

#include <QString>

namespace {

// About a megabyte of JSON per transaction: few commits, little held.
constexpr std::size_t batchEntries = 4096;

// The entry's compact JSON as the database has always stored it: made valid UTF-8.
QByteArray storedJson(const QByteArray &json)
{
    return json.isValidUtf8() ? json : QString::fromUtf8(json).toUtf8();
}

} // namespace

EntryBatchWriter::EntryBatchWriter(Database &database, PlaylistRecord playlist)
    : m_database(database), m_playlist(std::move(playlist)),
      m_playlistId(m_database.beginImport(m_playlist))
{
    m_batch.reserve(batchEntries);
}

EntryBatchWriter::~EntryBatchWriter()
{
    if (!m_published)
        m_database.discardImport(m_playlistId);
}

void EntryBatchWriter::add(const QByteArray &entry)
{
    m_batch.push_back(storedJson(entry));
    if (m_batch.size() == batchEntries)
        flush();
}

std::int64_t EntryBatchWriter::publish()
{
    flush();
    m_database.publishImport(m_playlistId, m_playlist);
    m_published = true;
    return m_playlistId;
}

void EntryBatchWriter::flush()
{
    if (m_batch.empty())
        return;
    m_database.appendEntries(m_playlistId, m_written, m_batch);
    m_written += static_cast<std::int64_t>(m_batch.size());
    m_batch.clear();
}
