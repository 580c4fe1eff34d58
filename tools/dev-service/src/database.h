#pragma once

#include "playlist_record.h"
#include "programme_record.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <vector>

// The service's SQLite store. Every method is safe to call from any request thread.
class Database
{
public:
    struct DeviceLogin
    {
        QString m_password;
        bool m_isNew = false;
    };

    explicit Database(const QString &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    std::optional<QString> meta(const QString &key);
    void setMeta(const QString &key, const QString &value);

    DeviceLogin registerDevice(const QString &deviceId, const QString &platform,
                               const QString &appVersion, const QString &newPassword);
    std::optional<QString> devicePassword(const QString &deviceId);
    QJsonObject deviceInfo(const QString &deviceId);
    void replaceAuthToken(const QString &deviceId, const QString &tokenHash);
    std::optional<QString> deviceForAuthToken(const QString &tokenHash);
    void storeQrToken(const QString &deviceId, const QString &tokenHash, std::int64_t expiresAt);
    std::optional<QString> consumeQrToken(const QString &tokenHash, std::int64_t now);
    void storePanelSession(const QString &deviceId, const QString &tokenHash,
                           std::int64_t expiresAt);
    std::optional<QString> deviceForPanelSession(const QString &tokenHash, std::int64_t now);

    std::int64_t insertPlaylist(const PlaylistRecord &playlist, const QJsonArray &entries);
    // A playlist imported in batches: stored under no device until it is published, so no one
    // sees it half written. Imports that a stop interrupted are removed at the next start.
    std::int64_t beginImport(const PlaylistRecord &playlist);
    // Adds entries (their compact JSON text) at positions from `firstPosition` on.
    void appendEntries(std::int64_t playlistId, std::int64_t firstPosition,
                       const std::vector<QByteArray> &jsonTexts);
    // Gives the playlist to its device (made active when `playlist` says so).
    void publishImport(std::int64_t playlistId, const PlaylistRecord &playlist);
    void discardImport(std::int64_t playlistId);
    std::vector<PlaylistRecord> playlistsOf(const QString &deviceId);
    std::optional<PlaylistRecord> playlistOf(const QString &deviceId, std::int64_t playlistId);
    bool deletePlaylist(const QString &deviceId, std::int64_t playlistId);
    // The device's playlist read from the same source (link, or server and account), if any.
    std::optional<std::int64_t> playlistFrom(const PlaylistRecord &source);
    // Hands each entry's stored JSON text to `visit`, in the playlist's order.
    void forEachEntryText(std::int64_t playlistId,
                          const std::function<void(std::string_view)> &visit);
    // `listener` hears the id of every playlist whose entries are written or deleted.
    void setEntriesChangedListener(std::function<void(std::int64_t)> listener);

    void storeDetails(std::int64_t playlistId, const QString &kind, const QString &itemId,
                      const QJsonObject &details);
    std::optional<QJsonObject> details(std::int64_t playlistId, const QString &kind,
                                       const QString &itemId);
    void storeProgrammes(std::int64_t playlistId, const QString &streamId,
                         const std::vector<ProgrammeRecord> &programmes);
    std::vector<ProgrammeRecord> programmes(std::int64_t playlistId, const QString &streamId);

    void storeAnnouncement(const QString &lang, const QJsonObject &announcement);
    std::optional<QJsonObject> announcement(const QString &lang);

    void storeMediaFile(const QString &kind, const QString &itemId, const QString &fileName);
    std::optional<QString> mediaFile(const QString &kind, const QString &itemId);

private:
    void createSchema();
    void execute(const char *sql);
    template<typename Work> void inTransaction(Work work);
    void insertEntries(std::int64_t playlistId, std::int64_t firstPosition,
                       const std::vector<QByteArray> &jsonTexts);
    void giveTemplatesTo(const QString &deviceId);
    PlaylistRecord readPlaylist(class SqliteStatement &statement) const;

    void entriesChanged(std::int64_t playlistId);

    std::mutex m_mutex;
    sqlite3 *m_db = nullptr;
    std::function<void(std::int64_t)> m_entriesChanged;
};
