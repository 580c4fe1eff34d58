#include "playlist_importer.h"

#include "database.h"
#include "http_fetcher.h"
#include "m3u_parser.h"
#include "xtream_client.h"

#include <QUrl>

namespace {

constexpr int unprocessable = 422;
constexpr int badGateway = 502;
constexpr qsizetype maxFieldLength = 2048;

PlaylistImporter::Outcome refusal(int status, const QString &message)
{
    return {status, message, 0};
}

// Reads a required text field; an empty text is returned for a missing or unusable one.
QString requiredText(const QJsonObject &body, const char *key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (!value.isString() || value.toString().trimmed().isEmpty() ||
        value.toString().size() > maxFieldLength)
        return {};
    return value.toString();
}

} // namespace

PlaylistImporter::PlaylistImporter(Database &database) : m_database(database) {}

PlaylistImporter::Outcome PlaylistImporter::add(const QString &deviceId, const QJsonObject &body)
{
    const QString name = requiredText(body, "name");
    if (name.isEmpty())
        return refusal(unprocessable, QStringLiteral("The playlist needs a name"));
    const QString type = requiredText(body, "type");
    if (type == QLatin1String("m3u_url"))
        return addM3u(deviceId, name.trimmed(), body);
    if (type == QLatin1String("xtream"))
        return addXtream(deviceId, name.trimmed(), body);
    return refusal(unprocessable,
                   QStringLiteral("The playlist type must be \"m3u_url\" or \"xtream\""));
}

PlaylistImporter::Outcome PlaylistImporter::addM3u(const QString &deviceId, const QString &name,
                                                   const QJsonObject &body)
{
    const QString link = requiredText(body, "m3u_url").trimmed();
    if (link.isEmpty())
        return refusal(unprocessable, QStringLiteral("The M3U link is missing"));
    const HttpFetcher::Result fetched = HttpFetcher::get(QUrl(link, QUrl::StrictMode));
    if (!fetched.m_ok)
        return refusal(badGateway, fetched.m_error);
    const M3uParser::Result parsed = M3uParser::parse(fetched.m_body);
    if (!parsed.m_ok)
        return refusal(unprocessable, parsed.m_error);
    PlaylistRecord playlist;
    playlist.m_deviceId = deviceId;
    playlist.m_name = name;
    playlist.m_source = PlaylistSource::M3u;
    playlist.m_sourceUrl = link;
    const std::int64_t id = m_database.insertPlaylist(playlist, parsed.m_entries);
    return {200, QStringLiteral("Playlist added with %1 entries").arg(parsed.m_entries.size()), id};
}

PlaylistImporter::Outcome PlaylistImporter::addXtream(const QString &deviceId, const QString &name,
                                                      const QJsonObject &body)
{
    const QString server = requiredText(body, "server_url");
    const QString username = requiredText(body, "username");
    const QString password = requiredText(body, "password");
    if (server.isEmpty() || username.isEmpty() || password.isEmpty())
        return refusal(
            unprocessable,
            QStringLiteral("An Xtream playlist needs server_url, username and password"));
    const std::optional<QString> normalised = XtreamClient::normalisedServer(server);
    if (!normalised)
        return refusal(unprocessable,
                       QStringLiteral("The Xtream server address is not an http or https address"));
    const XtreamClient::Reply account =
        XtreamClient(*normalised, username, password).verifyAccount();
    if (!account.m_ok)
        return refusal(badGateway, account.m_error);
    PlaylistRecord playlist;
    playlist.m_deviceId = deviceId;
    playlist.m_name = name;
    playlist.m_source = PlaylistSource::Xtream;
    playlist.m_sourceUrl = *normalised;
    playlist.m_username = username;
    playlist.m_password = password;
    const std::int64_t id = m_database.insertPlaylist(playlist, {});
    return {200, QStringLiteral("Playlist added"), id};
}
