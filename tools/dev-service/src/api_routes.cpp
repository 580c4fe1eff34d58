/*
 * Answers the player's HTTP requests with JSON. Signing in hands out a token; apart from that and
 * the announcement, each handler first turns the bearer token into a device, and those about one
 * playlist then look it up for that device. From there the path splits: Xtream playlists are
 * answered through XtreamClient, others from the entries and details in the database. Channel
 * lists pass through two caches shared by all requests, and the database's change listener drops
 * stored-entry replies that went stale. A helper that returns nothing has already written the
 * error, so its caller just returns.
 */
#include "api_routes.h"

#include "base_address.h"
#include "channel_reply_builder.h"
#include "compact_json_object.h"
#include "database.h"
#include "json_reply.h"
#include "programme_guide.h"
#include "secrets.h"
#include "xtream_client.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

constexpr int unauthorized = 401;
constexpr int notFound = 404;
constexpr int unprocessable = 422;
constexpr int badGateway = 502;
// Used both for the stored expiry and for the number told to the client, so the two agree.
constexpr int qrTokenLifetimeSeconds = 5 * 60;
constexpr qsizetype maxDeviceFieldLength = 64;
// The trailing space is part of the prefix, and the comparison is case-sensitive.
const QString bearerPrefix = QStringLiteral("Bearer ");
const QString defaultLanguage = QStringLiteral("en");

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Index 0 is the whole path; 1 is the playlist number, and 2 the stream, movie or series id where
// the route has one.
QString match(const httplib::Request &request, int index)
{
    return QString::fromStdString(request.matches[index].str());
}

// Starts from success = true and inserts the fields over it, so a field named "success" would
// replace the flag.
QJsonObject successWith(std::initializer_list<std::pair<QString, QJsonValue>> fields)
{
    QJsonObject object{{key("success"), true}};
    for (const auto &[name, value] : fields)
        object.insert(name, value);
    return object;
}

// The stream number the player derives from a live address, so guides can be matched to entries.
QString streamIdOf(const QString &url)
{
    // "/live/user/pass/123.ts" gives "123"; the host and whatever follows the digits do not
    // matter.
    static const QRegularExpression xtreamLive(QStringLiteral(R"(/live/[^/]+/[^/]+/(\d+))"));
    const QRegularExpressionMatch found = xtreamLive.match(url);
    if (found.hasMatch())
        return found.captured(1);
    const QString last = url.section(QLatin1Char('/'), -1);
    return last.section(QLatin1Char('.'), 0, 0);
}

// Has three outcomes: an empty text when the field is absent or null, the text itself, or nothing
// with `error` filled in when it is not a text or is too long.
std::optional<QString> optionalDeviceField(const QJsonObject &body, const char *name,
                                           QString *error)
{
    const QJsonValue value = body.value(QLatin1String(name));
    if (value.isUndefined() || value.isNull())
        return QString();
    if (!value.isString() || value.toString().size() > maxDeviceFieldLength) {
        *error = QStringLiteral("\"%1\" must be a text of at most 64 characters")
                     .arg(QLatin1String(name));
        return std::nullopt;
    }
    return value.toString();
}

} // namespace

ApiRoutes::ApiRoutes(Database &database, const QString &fallbackBase,
                     std::chrono::seconds xtreamCacheLifetime, std::size_t replyCacheBytes)
    : m_database(database), m_importer(database), m_xtreamCatalogues(xtreamCacheLifetime),
      m_channelReplies(replyCacheBytes), m_fallbackBase(fallbackBase)
{
    // Channel replies are kept under a playlist's m_entriesOf, so the number passed to this
    // listener has to be of that kind for the right replies to be dropped.
    m_database.setEntriesChangedListener(
        [this](std::int64_t playlistId) { m_channelReplies.invalidate(playlistId); });
}

ApiRoutes::~ApiRoutes()
{
    // The listener captures `this`; left in place, the next change of entries would call into a
    // destroyed object.
    m_database.setEntriesChangedListener(nullptr);
}

// The registered handlers hold `this`, so this object must outlive the server's handling of
// requests.
void ApiRoutes::registerOn(httplib::Server &server)
{
    // Wraps a member function as a server handler. The inner lambda copies `this` and the pointer,
    // so it stays valid after this method returns.
    const auto bind =
        [this](void (ApiRoutes::*handler)(const httplib::Request &, httplib::Response &)) {
            return [this, handler](const httplib::Request &request, httplib::Response &response) {
                (this->*handler)(request, response);
            };
        };
    // Eighteen digits at most keep the number within 64 bits (the limit is about 9.2e18), so
    // toLongLong cannot overflow. This group comes first in each route built on it, which is why
    // handlers read the playlist from match 1 and the item from match 2.
    const std::string playlist = R"(/api/v1/web-player/playlist/(\d{1,18}))";
    server.Post("/api/v1/device/bootstrap", bind(&ApiRoutes::bootstrap));
    server.Get("/api/v1/web-player/config", bind(&ApiRoutes::config));
    server.Get(playlist + "/channels", bind(&ApiRoutes::channels));
    server.Get(playlist + "/live/([^/]+)/epg", bind(&ApiRoutes::liveGuide));
    server.Get(playlist + "/movie/([^/]+)/info", bind(&ApiRoutes::movieInfo));
    server.Get(playlist + "/series/([^/]+)/info", bind(&ApiRoutes::seriesInfo));
    server.Get("/api/v1/playlists", bind(&ApiRoutes::listPlaylists));
    server.Post("/api/v1/playlists", bind(&ApiRoutes::addPlaylist));
    server.Post(R"(/api/v1/playlists/(\d{1,18})/delete)", bind(&ApiRoutes::deletePlaylist));
    server.Post("/api/v1/device/qr-login-token", bind(&ApiRoutes::qrLoginToken));
    server.Get("/api/v1/announcement/active", bind(&ApiRoutes::announcement));
}

// Returns the device the token belongs to; otherwise the 401 reply is already written and the
// caller must not write another.
std::optional<QString> ApiRoutes::authenticate(const httplib::Request &request,
                                               httplib::Response &response)
{
    const QString header = QString::fromStdString(request.get_header_value("Authorization"));
    // A header of exactly the prefix's length carries no token and counts as missing.
    if (!header.startsWith(bearerPrefix) || header.size() == bearerPrefix.size()) {
        JsonReply::sendError(response, unauthorized, QStringLiteral("Missing bearer token"));
        return std::nullopt;
    }
    // Looks the token up by its hash, because that is what sign-in stores; both places must use
    // the same hash function.
    std::optional<QString> device =
        m_database.deviceForAuthToken(Secrets::hash(header.mid(bearerPrefix.size())));
    if (!device)
        JsonReply::sendError(response, unauthorized, QStringLiteral("Invalid or expired token"));
    return device;
}

// Looks up the playlist by device and number together, and writes the 404 itself when there is
// none. Callers must use a route whose first group is the playlist number.
std::optional<PlaylistRecord> ApiRoutes::requestedPlaylist(const QString &deviceId,
                                                           const httplib::Request &request,
                                                           httplib::Response &response)
{
    std::optional<PlaylistRecord> playlist =
        m_database.playlistOf(deviceId, match(request, 1).toLongLong());
    if (!playlist)
        JsonReply::sendError(response, notFound, QStringLiteral("Playlist not found"));
    return playlist;
}

// Describes a playlist for the client. The stored password is left out, and "is_active" is the
// number 1 or 0, not a boolean.
QJsonObject ApiRoutes::playlistJson(const PlaylistRecord &playlist)
{
    QJsonObject json{
        {key("id"), static_cast<qint64>(playlist.m_id)},
        {key("name"), playlist.m_name},
        {key("type"), playlist.m_source == PlaylistSource::Xtream ? key("xtream") : key("m3u_url")},
        {key("is_active"), playlist.m_active ? 1 : 0},
    };
    // Any source but Xtream is reported as type "m3u_url", yet the address itself is added only
    // for M3u.
    if (playlist.m_source == PlaylistSource::Xtream) {
        json.insert(key("server_url"), playlist.m_sourceUrl);
        json.insert(key("username"), playlist.m_username);
    } else if (playlist.m_source == PlaylistSource::M3u) {
        json.insert(key("m3u_url"), playlist.m_sourceUrl);
        // Guide addresses are looked up under the playlist's own m_id, unlike movie and series
        // details, which go by m_entriesOf.
        if (const std::optional<QJsonObject> guide =
                m_database.details(playlist.m_id, key("guide"), key("sources")))
            json.insert(key("guide_urls"), guide->value(key("urls")));
    }
    return json;
}

void ApiRoutes::forEachEntryMentioning(std::int64_t entriesOf, const QString &text,
                                       const std::function<void(const QJsonObject &)> &visit)
{
    // An entry whose value holds the text holds it escaped as JSON escapes it, character by
    // character; the other entries are skipped without being parsed.
    const std::string needle = CompactJsonObject::escapedText(text).toStdString();
    m_database.forEachEntryText(entriesOf, [&](std::string_view json) {
        // This is only a first sieve: the text may sit in any field or inside a longer value, as
        // "12" does in "123". Visitors therefore have to compare the field they mean.
        if (json.find(needle) != std::string_view::npos)
            visit(
                QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size()))).object());
    });
}

// Builds the whole reply in one walk over the stored entries. The reply cache calls it only when
// it has nothing to hand out, as the walk grows with the playlist.
ChannelReplyForm ApiRoutes::madeChannelReply(std::int64_t entriesOf, const QString &base)
{
    ChannelReplyBuilder builder(base);
    m_database.forEachEntryText(entriesOf,
                                [&builder](std::string_view json) { builder.addEntry(json); });
    return builder.finish();
}

// Registers or signs in a device and gives it a new token. It asks for no bearer token, since this
// is where a client gets one.
void ApiRoutes::bootstrap(const httplib::Request &request, httplib::Response &response)
{
    static const QRegularExpression deviceIdPattern(
        QStringLiteral(R"(^[A-Za-z0-9][A-Za-z0-9._:-]{0,63}$)"));
    const std::optional<QJsonObject> body = JsonReply::parseBody(request, response);
    if (!body)
        return;
    const QJsonValue deviceIdValue = body->value(key("device_id"));
    if (!deviceIdValue.isString() || !deviceIdPattern.match(deviceIdValue.toString()).hasMatch()) {
        JsonReply::sendError(
            response, unprocessable,
            QStringLiteral("\"device_id\" must be 1 to 64 letters, digits, '.', '_', ':' or '-'"));
        return;
    }
    // Both fields are checked before either result is used, and they share one message: if both
    // are wrong, the client reads the one about "app_version".
    QString error;
    const std::optional<QString> platform = optionalDeviceField(*body, "platform", &error);
    const std::optional<QString> appVersion = optionalDeviceField(*body, "app_version", &error);
    if (!platform || !appVersion) {
        JsonReply::sendError(response, unprocessable, error);
        return;
    }
    const QString deviceId = deviceIdValue.toString();
    // The random password is only an offer for registerDevice; the reply carries the password that
    // call returns, which may differ from the one passed in.
    const Database::DeviceLogin login =
        m_database.registerDevice(deviceId, *platform, *appVersion, Secrets::randomPassword());
    // The database is given only the hash, so this reply is the client's one chance to learn the
    // token.
    const QString token = Secrets::randomToken();
    m_database.replaceAuthToken(deviceId, Secrets::hash(token));
    QJsonObject device = m_database.deviceInfo(deviceId);
    device.insert(key("password"), login.m_password);
    JsonReply::send(response,
                    successWith({{key("token"), token},
                                 {key("device"), device},
                                 {key("message"), login.m_isNew ? key("Device registered")
                                                                : key("Device signed in")}}));
}

void ApiRoutes::config(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    QJsonArray playlists;
    for (const PlaylistRecord &playlist : m_database.playlistsOf(*deviceId))
        playlists.append(playlistJson(playlist));
    JsonReply::send(response, successWith({{key("playlists"), playlists},
                                           {key("device"), m_database.deviceInfo(*deviceId)}}));
}

// Sends a playlist's channels, through the Xtream catalogue cache or through the cache of replies
// built from stored entries.
void ApiRoutes::channels(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    const std::optional<PlaylistRecord> playlist = requestedPlaylist(*deviceId, request, response);
    if (!playlist)
        return;
    if (playlist->m_source == PlaylistSource::Xtream) {
        sendXtreamChannels(*playlist, response);
        return;
    }
    const QString base = BaseAddress::of(request, m_fallbackBase);
    // The reply is cached by m_entriesOf rather than m_id, so playlists that point at the same
    // entries share one.
    const std::int64_t entriesOf = playlist->m_entriesOf;
    // The returned shared pointer keeps the reply alive while it is being sent, even if another
    // request evicts it from the cache meanwhile.
    m_channelReplies.reply(entriesOf, base, [&] { return madeChannelReply(entriesOf, base); })
        ->sendTo(request, response);
}

void ApiRoutes::sendXtreamChannels(const PlaylistRecord &playlist, httplib::Response &response)
{
    // Cached by m_id, because address and login belong to this one playlist; the client is built
    // only when the cache calls the function.
    const XtreamClient::Reply reply = m_xtreamCatalogues.catalogue(playlist.m_id, [&] {
        return XtreamClient(playlist.m_sourceUrl, playlist.m_username, playlist.m_password)
            .channels();
    });
    if (!reply.m_ok) {
        JsonReply::sendError(response, badGateway, reply.m_error);
        return;
    }
    QJsonObject body = successWith({{key("channels"), reply.m_value}});
    // Notes accompany a successful catalogue and are left out when there are none.
    if (!reply.m_notes.isEmpty())
        body.insert(key("notes"), QJsonArray::fromStringList(reply.m_notes));
    JsonReply::send(response, body);
}

// Tries the real guide first and falls back to an estimated one; "source" tells the client which
// it got: "xtream", "epg" or "m3u_mock".
void ApiRoutes::liveGuide(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    const std::optional<PlaylistRecord> playlist = requestedPlaylist(*deviceId, request, response);
    if (!playlist)
        return;
    const QString streamId = match(request, 2);
    // Read once, so that whichever branch answers works from a single moment.
    const QDateTime now = QDateTime::currentDateTime();
    if (playlist->m_source == PlaylistSource::Xtream) {
        const XtreamClient::Reply reply =
            XtreamClient(playlist->m_sourceUrl, playlist->m_username, playlist->m_password)
                .shortGuide(streamId);
        // A failed request and an empty guide are treated alike: both fall through to the
        // estimate, so an unreachable server causes no 502 here.
        if (reply.m_ok && !reply.m_value.toArray().isEmpty()) {
            JsonReply::send(response, successWith({{key("programs"), reply.m_value},
                                                   {key("source"), key("xtream")}}));
            return;
        }
        JsonReply::send(
            response,
            successWith({{key("programs"),
                          ProgrammeGuide::estimated(QStringLiteral("Channel ") + streamId, now)},
                         {key("source"), key("m3u_mock")}}));
        return;
    }
    const std::vector<ProgrammeRecord> records =
        m_database.programmes(playlist->m_entriesOf, streamId);
    if (!records.empty()) {
        JsonReply::send(response,
                        successWith({{key("programs"), ProgrammeGuide::fromRecords(records, now)},
                                     {key("source"), key("epg")}}));
        return;
    }
    // Addresses that end in the same word ("index", "playlist") give one stream id to many
    // channels; a guide named after one of them would be wrong for the others.
    QStringList names;
    // The stream id is part of the entry's address, so searching the raw text for it spares
    // parsing most of a large playlist.
    forEachEntryMentioning(playlist->m_entriesOf, streamId, [&](const QJsonObject &entry) {
        // Settles what the text search left open: the entry must be live, and the id derived from
        // its address must equal the requested one, not merely contain it.
        if (entry.value(key("contentType")).toString() == key("live") &&
            streamIdOf(entry.value(key("url")).toString()) == streamId)
            names << entry.value(key("name")).toString();
    });
    // Only a single match is usable. With addresses "/a/index.m3u8" and "/b/index.m3u8" the id
    // "index" yields two names, and the reply is a 404 that says so.
    if (names.size() == 1) {
        JsonReply::send(
            response, successWith({{key("programs"), ProgrammeGuide::estimated(names.first(), now)},
                                   {key("source"), key("m3u_mock")}}));
        return;
    }
    JsonReply::sendError(response, notFound,
                         names.isEmpty()
                             ? QStringLiteral("No live channel %1 in this playlist").arg(streamId)
                             : QStringLiteral("No guide: %1 live channels share the stream id %2")
                                   .arg(names.size())
                                   .arg(streamId));
}

// Answers from the Xtream server, or else from stored details, or else from the movie's own
// playlist entry.
void ApiRoutes::movieInfo(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    const std::optional<PlaylistRecord> playlist = requestedPlaylist(*deviceId, request, response);
    if (!playlist)
        return;
    const QString vodId = match(request, 2);
    if (playlist->m_source == PlaylistSource::Xtream) {
        const XtreamClient::Reply reply =
            XtreamClient(playlist->m_sourceUrl, playlist->m_username, playlist->m_password)
                .movieDetails(vodId);
        // An unknown movie becomes 404, any other failure of the Xtream server 502.
        if (!reply.m_ok)
            JsonReply::sendError(response, reply.m_notFound ? notFound : badGateway, reply.m_error);
        else
            JsonReply::send(response, successWith({{key("info"), reply.m_value}}));
        return;
    }
    const QString base = BaseAddress::of(request, m_fallbackBase);
    if (const std::optional<QJsonObject> details =
            m_database.details(playlist->m_entriesOf, key("movie"), vodId)) {
        // Stored details may hold links relative to the service; they have to be resolved for this
        // request's address before they leave.
        JsonReply::send(response,
                        successWith({{key("info"), BaseAddress::resolve(*details, base)}}));
        return;
    }
    std::optional<QJsonObject> movie;
    forEachEntryMentioning(playlist->m_entriesOf, vodId, [&](const QJsonObject &entry) {
        // The walk cannot be stopped early, so `!movie` makes the first match win. Going through
        // QVariant lets an id stored as the number 42 equal the "42" from the path.
        if (!movie && entry.value(key("contentType")).toString() == key("movie") &&
            entry.value(key("id")).toVariant().toString() == vodId)
            movie = BaseAddress::resolve(entry, base).toObject();
    });
    if (!movie) {
        JsonReply::sendError(response, notFound,
                             QStringLiteral("No movie %1 in this playlist").arg(vodId));
        return;
    }
    // The entry knows no plot, so the field is sent empty; logo and category stand in for cover
    // and genre.
    const QJsonObject info{{key("cover"), movie->value(key("logo"))},
                           {key("plot"), QString()},
                           {key("genre"), movie->value(key("category"))}};
    JsonReply::send(response, successWith({{key("info"), info}}));
}

// Unlike a movie's, a series' details are not nested under "info": they form the body itself, with
// "success" added.
void ApiRoutes::seriesInfo(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    const std::optional<PlaylistRecord> playlist = requestedPlaylist(*deviceId, request, response);
    if (!playlist)
        return;
    const QString seriesId = match(request, 2);
    if (playlist->m_source == PlaylistSource::Xtream) {
        const XtreamClient::Reply reply =
            XtreamClient(playlist->m_sourceUrl, playlist->m_username, playlist->m_password)
                .seriesDetails(seriesId);
        if (!reply.m_ok) {
            JsonReply::sendError(response, reply.m_notFound ? notFound : badGateway, reply.m_error);
            return;
        }
        // A value that is not an object turns into an empty one here, leaving a body with just
        // "success".
        QJsonObject body = reply.m_value.toObject();
        body.insert(key("success"), true);
        JsonReply::send(response, body);
        return;
    }
    const std::optional<QJsonObject> details =
        m_database.details(playlist->m_entriesOf, key("series"), seriesId);
    // There is no fallback to the playlist's entries as for movies: without stored details the
    // answer is 404.
    if (!details) {
        JsonReply::sendError(response, notFound,
                             QStringLiteral("No series %1 in this playlist").arg(seriesId));
        return;
    }
    QJsonObject body =
        BaseAddress::resolve(*details, BaseAddress::of(request, m_fallbackBase)).toObject();
    body.insert(key("success"), true);
    JsonReply::send(response, body);
}

// Gives the same playlist descriptions as config, without the device.
void ApiRoutes::listPlaylists(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    QJsonArray playlists;
    for (const PlaylistRecord &playlist : m_database.playlistsOf(*deviceId))
        playlists.append(playlistJson(playlist));
    JsonReply::send(response, successWith({{key("playlists"), playlists}}));
}

void ApiRoutes::addPlaylist(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    const std::optional<QJsonObject> body = JsonReply::parseBody(request, response);
    if (!body)
        return;
    const PlaylistImporter::Outcome outcome = m_importer.add(*deviceId, *body);
    // Playlist id 0 means nothing was added; the importer then supplies both the HTTP status and
    // the message.
    if (outcome.m_playlistId == 0) {
        JsonReply::sendError(response, outcome.m_status, outcome.m_message);
        return;
    }
    // Read back so that the reply describes the playlist as stored. If it is already gone again,
    // the client gets an empty object, still with success.
    const std::optional<PlaylistRecord> added =
        m_database.playlistOf(*deviceId, outcome.m_playlistId);
    JsonReply::send(response,
                    successWith({{key("message"), outcome.m_message},
                                 {key("playlist"), added ? playlistJson(*added) : QJsonObject()}}));
}

void ApiRoutes::deletePlaylist(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    // A false result is answered exactly as an unknown playlist is in the other handlers.
    if (!m_database.deletePlaylist(*deviceId, match(request, 1).toLongLong())) {
        JsonReply::sendError(response, notFound, QStringLiteral("Playlist not found"));
        return;
    }
    JsonReply::send(response, successWith({{key("message"), key("Playlist deleted")}}));
}

void ApiRoutes::qrLoginToken(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = authenticate(request, response);
    if (!deviceId)
        return;
    const QString token = Secrets::randomToken();
    // The expiry is stored as an absolute time in seconds, while the client is told a duration: at
    // second 1000 the database gets 1300 and the client 300.
    m_database.storeQrToken(*deviceId, Secrets::hash(token),
                            QDateTime::currentSecsSinceEpoch() + qrTokenLifetimeSeconds);
    // Built on the address this client used, so the link carries the plain token under a host that
    // is known to reach the service.
    const QString loginUrl =
        BaseAddress::of(request, m_fallbackBase) + QStringLiteral("/panel/qr?token=") + token;
    JsonReply::send(response, successWith({{key("login_url"), loginUrl},
                                           {key("expires_in"), qrTokenLifetimeSeconds}}));
}

// Needs no token, so it also answers devices that have not signed in.
void ApiRoutes::announcement(const httplib::Request &request, httplib::Response &response)
{
    // Lower-cased so that "DE" and "de" ask for the same announcement.
    const QString lang = QString::fromStdString(request.get_param_value("lang")).toLower();
    std::optional<QJsonObject> found = m_database.announcement(lang);
    if (!found)
        found = m_database.announcement(defaultLanguage);
    // Having no announcement is not an error: the reply is a success whose "data" is null.
    JsonReply::send(response, successWith({{key("data"), found ? QJsonValue(*found)
                                                               : QJsonValue(QJsonValue::Null)}}));
}
