/*
 * Ties the player's endpoints to the database, the playlist importer and two caches that live as
 * long as this object. registerOn connects the handlers to the server, which may run them on
 * several threads at once, so the members below are shared between requests. Construction and
 * destruction also set and clear the database's change listener.
 */
#pragma once

#include "channel_reply_cache.h"
#include "playlist_importer.h"
#include "playlist_record.h"
#include "xtream_catalogue_cache.h"

#include <QJsonObject>
#include <QString>
#include <functional>
#include <httplib.h>
#include <optional>

class Database;

// The JSON endpoints the player calls.
class ApiRoutes
{
public:
    // Keeps references to `database` and `fallbackBase`, so both must outlive this object and a
    // temporary string must not be passed. The string may still be filled in after construction.
    ApiRoutes(Database &database, const QString &fallbackBase,
              std::chrono::seconds xtreamCacheLifetime, std::size_t replyCacheBytes);
    ~ApiRoutes();
    // The database's listener and the server's handlers hold this object's address, which a copy
    // would not share.
    ApiRoutes(const ApiRoutes &) = delete;
    ApiRoutes &operator=(const ApiRoutes &) = delete;

    void registerOn(httplib::Server &server);

private:
    // An empty result from this or requestedPlaylist means the error reply is already written.
    std::optional<QString> authenticate(const httplib::Request &request,
                                        httplib::Response &response);
    std::optional<PlaylistRecord> requestedPlaylist(const QString &deviceId,
                                                    const httplib::Request &request,
                                                    httplib::Response &response);
    QJsonObject playlistJson(const PlaylistRecord &playlist);
    // Hands `visit` the stored entries whose JSON holds `text`, in the playlist's order.
    void forEachEntryMentioning(std::int64_t entriesOf, const QString &text,
                                const std::function<void(const QJsonObject &)> &visit);
    ChannelReplyForm madeChannelReply(std::int64_t entriesOf, const QString &base);
    void sendXtreamChannels(const PlaylistRecord &playlist, httplib::Response &response);

    void bootstrap(const httplib::Request &request, httplib::Response &response);
    void config(const httplib::Request &request, httplib::Response &response);
    void channels(const httplib::Request &request, httplib::Response &response);
    void liveGuide(const httplib::Request &request, httplib::Response &response);
    void movieInfo(const httplib::Request &request, httplib::Response &response);
    void seriesInfo(const httplib::Request &request, httplib::Response &response);
    void listPlaylists(const httplib::Request &request, httplib::Response &response);
    void addPlaylist(const httplib::Request &request, httplib::Response &response);
    void deletePlaylist(const httplib::Request &request, httplib::Response &response);
    void qrLoginToken(const httplib::Request &request, httplib::Response &response);
    void announcement(const httplib::Request &request, httplib::Response &response);

    Database &m_database;
    PlaylistImporter m_importer;
    // Catalogues fetched from Xtream servers, by playlist id.
    XtreamCatalogueCache m_xtreamCatalogues;
    // Replies built from stored entries, by m_entriesOf.
    ChannelReplyCache m_channelReplies;
    // Set once the port is known, before the first request.
    const QString &m_fallbackBase;
};
