/*
 * Keeps devices, their tokens, playlists with entries and related records in SQLite through one
 * connection. The methods that query or change data hold m_mutex for their whole run, while the
 * helpers they share, such as execute, inTransaction and insertEntries, take no lock of their own.
 * A playlist is stored either in one go by insertPlaylist or in steps: beginImport, appendEntries
 * for each batch, then publishImport or discardImport. Entries belong to the playlist that
 * entries_of names, so devices can share a template's entries. Changes to entries are reported to
 * one listener.
 */
#include "database.h"

#include "sqlite_statement.h"

#include <QDateTime>
#include <QJsonDocument>
#include <stdexcept>
#include <string>

namespace {

// Runs at every open, so each statement must also work on a filled database; a column added here
// does not reach a table that already exists. foreign_keys belongs to the connection, not to the
// file, and without it deleting a playlist would leave its entries, details and programmes behind.
// AUTOINCREMENT keeps the id of a deleted playlist from being given out again. The DELETE at the
// end removes imports that were neither published nor discarded before the database was last
// closed.
constexpr const char *schemaSql = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS devices (
    device_id TEXT PRIMARY KEY, password TEXT NOT NULL, platform TEXT NOT NULL,
    app_version TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS auth_tokens (
    token_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL REFERENCES devices(device_id));
CREATE TABLE IF NOT EXISTS qr_tokens (
    token_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS panel_sessions (
    token_hash TEXT PRIMARY KEY, device_id TEXT NOT NULL, expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS playlists (
    id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT, name TEXT NOT NULL, source TEXT NOT NULL,
    source_url TEXT NOT NULL, username TEXT NOT NULL, password TEXT NOT NULL,
    is_active INTEGER NOT NULL, entries_of INTEGER);
CREATE TABLE IF NOT EXISTS entries (
    playlist_id INTEGER NOT NULL REFERENCES playlists(id) ON DELETE CASCADE,
    position INTEGER NOT NULL, json TEXT NOT NULL, PRIMARY KEY (playlist_id, position));
CREATE TABLE IF NOT EXISTS details (
    playlist_id INTEGER NOT NULL REFERENCES playlists(id) ON DELETE CASCADE, kind TEXT NOT NULL,
    item_id TEXT NOT NULL, json TEXT NOT NULL, PRIMARY KEY (playlist_id, kind, item_id));
CREATE TABLE IF NOT EXISTS programmes (
    playlist_id INTEGER NOT NULL REFERENCES playlists(id) ON DELETE CASCADE, stream_id TEXT NOT NULL,
    position INTEGER NOT NULL, title TEXT NOT NULL, description TEXT NOT NULL, minutes INTEGER NOT NULL,
    PRIMARY KEY (playlist_id, stream_id, position));
CREATE TABLE IF NOT EXISTS announcements (lang TEXT PRIMARY KEY, json TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS media_files (
    kind TEXT NOT NULL, item_id TEXT NOT NULL, file_name TEXT NOT NULL, PRIMARY KEY (kind, item_id));
DELETE FROM playlists WHERE device_id = '';
)sql";

// The device of playlists being imported: device ids are never empty, templates have none.
constexpr const char *importingDevice = "";

// The names are stored in playlists.source and compared by playlistFrom, so changing one would
// orphan the rows already written.
QString sourceName(PlaylistSource source)
{
    switch (source) {
    case PlaylistSource::M3u:
        return QStringLiteral("m3u");
    case PlaylistSource::Xtream:
        return QStringLiteral("xtream");
    case PlaylistSource::Demo:
        return QStringLiteral("demo");
    }
    return {};
}

// The reverse of sourceName; a name it does not know is read as M3u.
PlaylistSource sourceFromName(const QString &name)
{
    if (name == QLatin1String("xtream"))
        return PlaylistSource::Xtream;
    if (name == QLatin1String("demo"))
        return PlaylistSource::Demo;
    return PlaylistSource::M3u;
}

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is not valid JSON, or whose top level is not an object, gives an empty object.
QJsonObject objectFromJson(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

std::int64_t nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

Database::Database(const QString &path)
{
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually sets the handle even when opening fails, and the message lives in it. It
        // is copied first, then the handle is closed here, because the destructor does not run
        // after a constructor throws.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        throw std::runtime_error("cannot open database: " + message);
    }
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(m_db, 5000);
    createSchema();
}

Database::~Database()
{
    sqlite3_close(m_db);
}

// Runs all the statements in `sql` in turn and stops at the first that fails by throwing. Those
// before it keep their effect unless a transaction is open.
void Database::execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before sqlite3_free releases SQLite's buffer.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + message);
    }
}

void Database::createSchema()
{
    execute(schemaSql);
}

std::optional<QString> Database::meta(const QString &key)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "SELECT value FROM meta WHERE key = ?");
    statement.bind(1, key);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

void Database::setMeta(const QString &key, const QString &value)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)");
    statement.bind(1, key).bind(2, value).run();
}

// For a known device the stored password is returned and `newPassword` is ignored, so registering
// again does not change the login. The flag in the result is true only when the device was created
// by this call.
Database::DeviceLogin Database::registerDevice(const QString &deviceId, const QString &platform,
                                               const QString &appVersion,
                                               const QString &newPassword)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement existing(m_db, "SELECT password FROM devices WHERE device_id = ?");
    existing.bind(1, deviceId);
    if (existing.step()) {
        // NULLIF turns an empty text into NULL and COALESCE then falls back to the column, so a
        // client that leaves out its platform or version does not erase the known one.
        SqliteStatement update(
            m_db, "UPDATE devices SET platform = COALESCE(NULLIF(?, ''), platform), "
                  "app_version = COALESCE(NULLIF(?, ''), app_version) WHERE device_id = ?");
        update.bind(1, platform).bind(2, appVersion).bind(3, deviceId).run();
        return {existing.text(0), false};
    }
    // The device and its template playlists are written together. If copying failed after a
    // separate insert, the next call would find the device and never give it the templates.
    execute("BEGIN IMMEDIATE");
    try {
        SqliteStatement insert(
            m_db, "INSERT INTO devices (device_id, password, platform, app_version, created_at) "
                  "VALUES (?, ?, ?, ?, ?)");
        insert.bind(1, deviceId)
            .bind(2, newPassword)
            .bind(3, platform)
            .bind(4, appVersion)
            .bind(5, nowSeconds())
            .run();
        giveTemplatesTo(deviceId);
        execute("COMMIT");
    } catch (...) {
        execute("ROLLBACK");
        throw;
    }
    return {newPassword, true};
}

// Copies only the playlist rows. If template 3 is copied as playlist 12, then 12 gets entries_of 3
// and reads the entries stored under 3, so a new device costs no entry rows. Templates are the
// rows whose device_id is NULL; imports in progress have an empty one and are not copied. Must run
// inside the caller's transaction.
void Database::giveTemplatesTo(const QString &deviceId)
{
    SqliteStatement copy(
        m_db, "INSERT INTO playlists "
              "(device_id, name, source, source_url, username, password, is_active, entries_of) "
              "SELECT ?, name, source, source_url, username, password, is_active, id "
              "FROM playlists WHERE device_id IS NULL ORDER BY id");
    copy.bind(1, deviceId).run();
}

std::optional<QString> Database::devicePassword(const QString &deviceId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "SELECT password FROM devices WHERE device_id = ?");
    statement.bind(1, deviceId);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

// An unknown device gives an empty object. The creation time is stored in seconds and returned as
// UTC text, for example 0 as 1970-01-01T00:00:00Z.
QJsonObject Database::deviceInfo(const QString &deviceId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "SELECT platform, app_version, created_at FROM devices WHERE device_id = ?");
    statement.bind(1, deviceId);
    if (!statement.step())
        return {};
    return QJsonObject{
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("platform"), statement.text(0)},
        {QStringLiteral("app_version"), statement.text(1)},
        {QStringLiteral("created_at"),
         QDateTime::fromSecsSinceEpoch(statement.integer(2), Qt::UTC).toString(Qt::ISODate)},
    };
}

// Leaves the device with one token: the hash stored before stops matching in deviceForAuthToken.
// The device must be registered already, as auth_tokens refers to devices and the insert fails
// otherwise.
void Database::replaceAuthToken(const QString &deviceId, const QString &tokenHash)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement remove(m_db, "DELETE FROM auth_tokens WHERE device_id = ?");
    remove.bind(1, deviceId).run();
    SqliteStatement insert(m_db, "INSERT INTO auth_tokens (token_hash, device_id) VALUES (?, ?)");
    insert.bind(1, tokenHash).bind(2, deviceId).run();
}

std::optional<QString> Database::deviceForAuthToken(const QString &tokenHash)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "SELECT device_id FROM auth_tokens WHERE token_hash = ?");
    statement.bind(1, tokenHash);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

// Expired tokens of all devices are cleared whenever a new one is stored, which keeps the table
// from growing with codes that were never used.
void Database::storeQrToken(const QString &deviceId, const QString &tokenHash,
                            std::int64_t expiresAt)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement purge(m_db, "DELETE FROM qr_tokens WHERE expires_at < ?");
    purge.bind(1, nowSeconds()).run();
    SqliteStatement insert(
        m_db, "INSERT INTO qr_tokens (token_hash, device_id, expires_at) VALUES (?, ?, ?)");
    insert.bind(1, tokenHash).bind(2, deviceId).bind(3, expiresAt).run();
}

// A token works once. The DELETE with RETURNING finds and removes it in a single statement, so two
// requests with the same token cannot both get the device. An expired token is removed too, but
// gives no device.
std::optional<QString> Database::consumeQrToken(const QString &tokenHash, std::int64_t now)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "DELETE FROM qr_tokens WHERE token_hash = ? RETURNING device_id, expires_at");
    statement.bind(1, tokenHash);
    if (!statement.step())
        return std::nullopt;
    // The row's values are read before run() takes the statement further.
    const QString deviceId = statement.text(0);
    const std::int64_t expiresAt = statement.integer(1);
    statement.run();
    // The last second still counts: with expiresAt 1000 the token is accepted at 1000 and refused
    // at 1001.
    if (expiresAt < now)
        return std::nullopt;
    return deviceId;
}

void Database::storePanelSession(const QString &deviceId, const QString &tokenHash,
                                 std::int64_t expiresAt)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement purge(m_db, "DELETE FROM panel_sessions WHERE expires_at < ?");
    purge.bind(1, nowSeconds()).run();
    SqliteStatement insert(
        m_db, "INSERT INTO panel_sessions (token_hash, device_id, expires_at) VALUES (?, ?, ?)");
    insert.bind(1, tokenHash).bind(2, deviceId).bind(3, expiresAt).run();
}

// Unlike a QR token, a session stays in place when it is looked up and can be used until its
// expiry second has passed.
std::optional<QString> Database::deviceForPanelSession(const QString &tokenHash, std::int64_t now)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "SELECT device_id FROM panel_sessions WHERE token_hash = ? AND expires_at >= ?");
    statement.bind(1, tokenHash).bind(2, now);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}

// Stores a playlist with all its entries in one transaction and returns its id. An empty device id
// makes it a template, which giveTemplatesTo hands to devices registered later; devices that exist
// already do not get it.
std::int64_t Database::insertPlaylist(const PlaylistRecord &playlist, const QJsonArray &entries)
{
    std::lock_guard lock(m_mutex);
    execute("BEGIN IMMEDIATE");
    try {
        // Has to come before the insert, or it would switch off the new playlist too. This leaves
        // the new one as the device's only active playlist.
        if (playlist.m_active && !playlist.m_deviceId.isEmpty()) {
            SqliteStatement deactivate(m_db,
                                       "UPDATE playlists SET is_active = 0 WHERE device_id = ?");
            deactivate.bind(1, playlist.m_deviceId).run();
        }
        SqliteStatement insert(
            m_db, "INSERT INTO playlists "
                  "(device_id, name, source, source_url, username, password, is_active) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)");
        // Templates are found by device_id IS NULL, and an empty text would mark the row as an
        // import in progress instead.
        if (playlist.m_deviceId.isEmpty())
            insert.bindNull(1);
        else
            insert.bind(1, playlist.m_deviceId);
        insert.bind(2, playlist.m_name)
            .bind(3, sourceName(playlist.m_source))
            .bind(4, playlist.m_sourceUrl)
            .bind(5, playlist.m_username)
            .bind(6, playlist.m_password)
            .bind(7, std::int64_t{playlist.m_active ? 1 : 0})
            .run();
        // Read straight after the insert, as a later insert on this connection would change it.
        const std::int64_t id = sqlite3_last_insert_rowid(m_db);
        // The id is known only once the row exists, so the playlist is made the owner of its
        // entries in a second step.
        SqliteStatement own(m_db, "UPDATE playlists SET entries_of = id WHERE id = ?");
        own.bind(1, id).run();
        std::vector<QByteArray> jsonTexts;
        // An entry that is not a JSON object is stored as {}, so positions still match the indexes
        // of the array.
        for (const QJsonValue &entry : entries)
            jsonTexts.push_back(compactJson(entry.toObject()).toUtf8());
        insertEntries(id, 0, jsonTexts);
        execute("COMMIT");
        entriesChanged(id);
        return id;
    } catch (...) {
        execute("ROLLBACK");
        throw;
    }
}

// Commits when `work` returns and rolls back when it throws, passing the exception on; `work` must
// therefore report failure by throwing. Calls cannot be nested, because SQLite refuses a BEGIN
// inside a transaction.
template<typename Work> void Database::inTransaction(Work work)
{
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the work. It stands outside the try because there is nothing to roll
    // back when it fails.
    execute("BEGIN IMMEDIATE");
    try {
        work();
        execute("COMMIT");
    } catch (...) {
        execute("ROLLBACK");
        throw;
    }
}

// Numbers the texts upwards from `firstPosition`: three texts from 500 on take 500, 501 and 502. A
// position already used in the playlist breaks the primary key and fails the insert. Expects an
// open transaction, which also spares a commit per entry.
void Database::insertEntries(std::int64_t playlistId, std::int64_t firstPosition,
                             const std::vector<QByteArray> &jsonTexts)
{
    SqliteStatement add(m_db, "INSERT INTO entries (playlist_id, position, json) VALUES (?, ?, ?)");
    std::int64_t position = firstPosition;
    for (const QByteArray &json : jsonTexts) {
        add.bind(1, playlistId).bind(2, position++).bindUtf8(3, json).run();
        // Makes the one prepared statement ready for the next row, so the SQL is parsed once per
        // batch.
        add.reset();
    }
}

// Creates the playlist under the empty device id, so playlistsOf and playlistOf do not return it
// to any device while its entries are still arriving. The returned id is what the other import
// steps take. Whether it becomes active is decided in publishImport.
std::int64_t Database::beginImport(const PlaylistRecord &playlist)
{
    std::lock_guard lock(m_mutex);
    std::int64_t id = 0;
    inTransaction([&] {
        SqliteStatement insert(
            m_db, "INSERT INTO playlists "
                  "(device_id, name, source, source_url, username, password, is_active) "
                  "VALUES (?, ?, ?, ?, ?, ?, 0)");
        insert.bind(1, QString::fromLatin1(importingDevice))
            .bind(2, playlist.m_name)
            .bind(3, sourceName(playlist.m_source))
            .bind(4, playlist.m_sourceUrl)
            .bind(5, playlist.m_username)
            .bind(6, playlist.m_password)
            .run();
        id = sqlite3_last_insert_rowid(m_db);
        SqliteStatement own(m_db, "UPDATE playlists SET entries_of = id WHERE id = ?");
        own.bind(1, id).run();
    });
    return id;
}

// Each batch is its own transaction and the mutex is free between batches, so other requests can
// run during a long import. A batch that fails leaves none of its entries, but earlier batches
// stay until discardImport. The caller has to pass on the position: after 500 entries from 0, the
// next batch starts at 500.
void Database::appendEntries(std::int64_t playlistId, std::int64_t firstPosition,
                             const std::vector<QByteArray> &jsonTexts)
{
    std::lock_guard lock(m_mutex);
    inTransaction([&] { insertEntries(playlistId, firstPosition, jsonTexts); });
    entriesChanged(playlistId);
}

// Gives the finished import to its device. Only the device and the active flag are taken from
// `playlist`; the name and source stay as beginImport stored them. One transaction covers both
// updates, so the device is not left without an active playlist when the second one fails.
void Database::publishImport(std::int64_t playlistId, const PlaylistRecord &playlist)
{
    std::lock_guard lock(m_mutex);
    inTransaction([&] {
        if (playlist.m_active) {
            SqliteStatement deactivate(m_db,
                                       "UPDATE playlists SET is_active = 0 WHERE device_id = ?");
            deactivate.bind(1, playlist.m_deviceId).run();
        }
        SqliteStatement publish(m_db,
                                "UPDATE playlists SET device_id = ?, is_active = ? WHERE id = ?");
        publish.bind(1, playlist.m_deviceId)
            .bind(2, std::int64_t{playlist.m_active ? 1 : 0})
            .bind(3, playlistId)
            .run();
    });
}

// The test for the empty device id means a playlist that was already published is left alone. The
// entries stored so far go with the row through the cascade.
void Database::discardImport(std::int64_t playlistId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement remove(m_db, "DELETE FROM playlists WHERE id = ? AND device_id = ?");
    remove.bind(1, playlistId).bind(2, QString::fromLatin1(importingDevice)).run();
    entriesChanged(playlistId);
}

// Reads columns by number, so every SELECT that uses it must list them in this same order, from id
// to entries_of.
PlaylistRecord Database::readPlaylist(SqliteStatement &statement) const
{
    PlaylistRecord playlist;
    playlist.m_id = statement.integer(0);
    playlist.m_deviceId = statement.text(1);
    playlist.m_name = statement.text(2);
    playlist.m_source = sourceFromName(statement.text(3));
    playlist.m_sourceUrl = statement.text(4);
    playlist.m_username = statement.text(5);
    playlist.m_password = statement.text(6);
    playlist.m_active = statement.integer(7) == 1;
    playlist.m_entriesOf = statement.integer(8);
    return playlist;
}

std::vector<PlaylistRecord> Database::playlistsOf(const QString &deviceId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "SELECT id, device_id, name, source, source_url, username, password, is_active, "
              "entries_of FROM playlists WHERE device_id = ? ORDER BY id");
    statement.bind(1, deviceId);
    std::vector<PlaylistRecord> playlists;
    while (statement.step())
        playlists.push_back(readPlaylist(statement));
    return playlists;
}

// The device is part of the condition, so asking for another device's playlist gives the same
// empty result as an id that does not exist.
std::optional<PlaylistRecord> Database::playlistOf(const QString &deviceId, std::int64_t playlistId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "SELECT id, device_id, name, source, source_url, username, password, is_active, "
              "entries_of FROM playlists WHERE device_id = ? AND id = ?");
    statement.bind(1, deviceId).bind(2, playlistId);
    if (!statement.step())
        return std::nullopt;
    return readPlaylist(statement);
}

// Looks for a playlist the device already has from the same source and login; the name is not
// compared. With several matches the oldest, the one with the lowest id, is returned. An import in
// progress is not found under its future device, as it gets that device only in publishImport.
std::optional<std::int64_t> Database::playlistFrom(const PlaylistRecord &source)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "SELECT id FROM playlists WHERE device_id = ? AND source = ? "
                                    "AND source_url = ? AND username = ? AND password = ? "
                                    "ORDER BY id LIMIT 1");
    statement.bind(1, source.m_deviceId)
        .bind(2, sourceName(source.m_source))
        .bind(3, source.m_sourceUrl)
        .bind(4, source.m_username)
        .bind(5, source.m_password);
    if (!statement.step())
        return std::nullopt;
    return statement.integer(0);
}

bool Database::deletePlaylist(const QString &deviceId, std::int64_t playlistId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "DELETE FROM playlists WHERE device_id = ? AND id = ?");
    statement.bind(1, deviceId).bind(2, playlistId).run();
    // Counts only the rows this DELETE removed itself, not those removed by the cascade: 1 when
    // the playlist belonged to the device, 0 when it did not or was not there.
    const bool deleted = sqlite3_changes(m_db) > 0;
    if (deleted)
        entriesChanged(playlistId);
    return deleted;
}

// `playlistId` is the id the entries are stored under. For a device's copy of a template that is
// m_entriesOf, as no rows exist under the copy's own id. The visitor runs with m_mutex held, so
// slow work in it holds up other database calls, and it should use the text only during the call.
void Database::forEachEntryText(std::int64_t playlistId,
                                const std::function<void(std::string_view)> &visit)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db,
                              "SELECT json FROM entries WHERE playlist_id = ? ORDER BY position");
    statement.bind(1, playlistId);
    while (statement.step())
        visit(statement.bytes(0));
}

// There is room for one listener; setting another replaces it, and an empty function turns the
// reports off.
void Database::setEntriesChangedListener(std::function<void(std::int64_t)> listener)
{
    std::lock_guard lock(m_mutex);
    m_entriesChanged = std::move(listener);
}

// Called with m_mutex held and, after a transaction, only once that is committed, so the listener
// does not hear of entries that could still be rolled back. It should return quickly, since other
// database calls wait for it.
void Database::entriesChanged(std::int64_t playlistId)
{
    if (m_entriesChanged)
        m_entriesChanged(playlistId);
}

// A second call for the same playlist, kind and item replaces the earlier details.
void Database::storeDetails(std::int64_t playlistId, const QString &kind, const QString &itemId,
                            const QJsonObject &details)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db,
                              "INSERT OR REPLACE INTO details (playlist_id, kind, item_id, json) "
                              "VALUES (?, ?, ?, ?)");
    statement.bind(1, playlistId).bind(2, kind).bind(3, itemId).bind(4, compactJson(details)).run();
}

// No value means nothing was stored for the item, which differs from stored details that are an
// empty object.
std::optional<QJsonObject> Database::details(std::int64_t playlistId, const QString &kind,
                                             const QString &itemId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "SELECT json FROM details WHERE playlist_id = ? AND kind = ? AND item_id = ?");
    statement.bind(1, playlistId).bind(2, kind).bind(3, itemId);
    if (!statement.step())
        return std::nullopt;
    return objectFromJson(statement.text(0));
}

// The index in the list becomes the position, and programmes() returns them in that order. A
// programme already stored at a position is replaced.
void Database::storeProgrammes(std::int64_t playlistId, const QString &streamId,
                               const std::vector<ProgrammeRecord> &programmes)
{
    std::lock_guard lock(m_mutex);
    for (std::size_t position = 0; position < programmes.size(); ++position) {
        const ProgrammeRecord &programme = programmes[position];
        SqliteStatement statement(m_db,
                                  "INSERT OR REPLACE INTO programmes "
                                  "(playlist_id, stream_id, position, title, description, minutes) "
                                  "VALUES (?, ?, ?, ?, ?, ?)");
        statement.bind(1, playlistId)
            .bind(2, streamId)
            .bind(3, static_cast<std::int64_t>(position))
            .bind(4, programme.m_title)
            .bind(5, programme.m_description)
            .bind(6, std::int64_t{programme.m_minutes})
            .run();
    }
}

std::vector<ProgrammeRecord> Database::programmes(std::int64_t playlistId, const QString &streamId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "SELECT title, description, minutes FROM programmes "
                                    "WHERE playlist_id = ? AND stream_id = ? ORDER BY position");
    statement.bind(1, playlistId).bind(2, streamId);
    std::vector<ProgrammeRecord> result;
    while (statement.step())
        result.push_back(
            {statement.text(0), statement.text(1), static_cast<int>(statement.integer(2))});
    return result;
}

void Database::storeAnnouncement(const QString &lang, const QJsonObject &announcement)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db,
                              "INSERT OR REPLACE INTO announcements (lang, json) VALUES (?, ?)");
    statement.bind(1, lang).bind(2, compactJson(announcement)).run();
}

// The language has to match exactly; there is no fall back to another one here.
std::optional<QJsonObject> Database::announcement(const QString &lang)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db, "SELECT json FROM announcements WHERE lang = ?");
    statement.bind(1, lang);
    if (!statement.step())
        return std::nullopt;
    return objectFromJson(statement.text(0));
}

// Media files are keyed by kind and item alone, so one file serves every playlist that has the
// item. Only the name is stored, and a later name for the same item replaces it.
void Database::storeMediaFile(const QString &kind, const QString &itemId, const QString &fileName)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(
        m_db, "INSERT OR REPLACE INTO media_files (kind, item_id, file_name) VALUES (?, ?, ?)");
    statement.bind(1, kind).bind(2, itemId).bind(3, fileName).run();
}

std::optional<QString> Database::mediaFile(const QString &kind, const QString &itemId)
{
    std::lock_guard lock(m_mutex);
    SqliteStatement statement(m_db,
                              "SELECT file_name FROM media_files WHERE kind = ? AND item_id = ?");
    statement.bind(1, kind).bind(2, itemId);
    if (!statement.step())
        return std::nullopt;
    return statement.text(0);
}
