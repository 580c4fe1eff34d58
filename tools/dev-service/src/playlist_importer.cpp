/*
 * Turns an add-playlist request into a stored playlist, or into a status and message that say why
 * not. The request's type chooses between an M3U link, which is downloaded, parsed and stored
 * here, and an Xtream account, which is only verified before its record is stored. Both run inside
 * addOnce, which lets one import per source proceed at a time while imports from different sources
 * run side by side. The record's source fields must be filled in before addOnce is called, because
 * they form the key.
 */
#include "playlist_importer.h"

#include "allocator_tuning.h"
#include "database.h"
#include "entry_batch_writer.h"
#include "http_fetcher.h"
#include "m3u_parser.h"
#include "xtream_client.h"

#include <QJsonArray>
#include <QUrl>

namespace {

constexpr int unprocessable = 422;
constexpr int badGateway = 502;
constexpr qsizetype maxFieldLength = 2048;

PlaylistImporter::Outcome refusal(int status, const QString &message)
{
    return {status, message, 0};
}

// Reads a text field; an empty text is returned for a missing, blank or unusable one.
QString textField(const QJsonObject &body, const char *key)
{
    const QJsonValue value = body.value(QLatin1String(key));
    if (!value.isString() || value.toString().trimmed().isEmpty() ||
        value.toString().size() > maxFieldLength)
        return {};
    return value.toString();
}

// The playlist name is left out on purpose of the key: the same source under another name is still
// the same source. The separator keeps neighbouring fields apart, as "ab" and "c" would otherwise
// join to the same text as "a" and "bc".
QString sourceKey(const PlaylistRecord &playlist)
{
    return QStringList{playlist.m_deviceId, QString::number(static_cast<int>(playlist.m_source)),
                       playlist.m_sourceUrl, playlist.m_username, playlist.m_password}
        .join(QChar(0));
}

} // namespace

PlaylistImporter::PlaylistImporter(Database &database) : m_database(database) {}

PlaylistImporter::Outcome PlaylistImporter::add(const QString &deviceId, const QJsonObject &body)
{
    const QString name = textField(body, "name");
    if (name.isEmpty())
        return refusal(unprocessable, QStringLiteral("The playlist needs a name"));
    PlaylistRecord playlist;
    playlist.m_deviceId = deviceId;
    playlist.m_name = name.trimmed();
    const QString type = textField(body, "type");
    if (type == QLatin1String("m3u_url"))
        return addM3u(playlist, body);
    if (type == QLatin1String("xtream"))
        return addXtream(playlist, body);
    return refusal(unprocessable,
                   QStringLiteral("The playlist type must be \"m3u_url\" or \"xtream\""));
}

template<typename Import>
PlaylistImporter::Outcome PlaylistImporter::addOnce(const PlaylistRecord &playlist, Import import)
{
    const QString key = sourceKey(playlist);
    {
        std::unique_lock lock(m_mutex);
        // A waiting request looks in the database once the running import has ended. If that
        // import succeeded, it gets the stored playlist; if it failed, nothing is found and this
        // request tries the import itself.
        m_importFinished.wait(lock, [&] { return !m_running.contains(key); });
        if (const std::optional<std::int64_t> stored = m_database.playlistFrom(playlist))
            return {200, QStringLiteral("This playlist was already added"), *stored};
        // Still under the lock that covered the check, so two requests cannot both find the source
        // free. The lock is then released, as a download may take long.
        m_running.insert(key);
    }
    // Whatever way the import ends, requests waiting for it go on.
    struct Finish
    {
        PlaylistImporter &m_importer;
        const QString &m_key;
        ~Finish()
        {
            const std::lock_guard lock(m_importer.m_mutex);
            m_importer.m_running.remove(m_key);
            m_importer.m_importFinished.notify_all();
        }
    } finish{*this, key};
    // The result is complete before finish is destroyed, so the playlist is already stored when
    // the waiting requests wake. The key is declared earlier than finish and therefore outlives
    // the reference to it.
    return import();
}

PlaylistImporter::Outcome PlaylistImporter::addM3u(PlaylistRecord playlist, const QJsonObject &body)
{
    const QString link = textField(body, "m3u_url").trimmed();
    if (link.isEmpty())
        return refusal(unprocessable, QStringLiteral("The M3U link is missing"));
    playlist.m_source = PlaylistSource::M3u;
    playlist.m_sourceUrl = link;
    // Capturing by reference is fine because addOnce runs the import before it returns.
    return addOnce(playlist, [&] {
        Outcome outcome = importM3u(playlist, QUrl(link, QUrl::StrictMode));
        // The import's transient buffers are freed; hand their pages back.
        AllocatorTuning::releaseFreeMemory();
        return outcome;
    });
}

PlaylistImporter::Outcome PlaylistImporter::importM3u(const PlaylistRecord &playlist,
                                                      const QUrl &address)
{
    // At most two passes: the second downloads the list again and reads it as Latin-1, and happens
    // only when the first found that its guess of UTF-8 was wrong. Each pass has a writer and
    // parser of its own, so entries from an abandoned pass are not published with the next.
    for (const M3uParser::Encoding encoding :
         {M3uParser::Encoding::Detect, M3uParser::Encoding::Latin1}) {
        // The list is parsed as it downloads and stored in batches.
        EntryBatchWriter writer(m_database, playlist);
        M3uParser parser(
            address, [&writer](const QByteArray &entry) { writer.add(entry); }, encoding);
        const HttpFetcher::Result fetched = HttpFetcher::get(
            address, [&parser](QByteArrayView piece) { return parser.feed(piece); });
        // Asked before the fetch result, so that a download broken off for a second reading is not
        // reported as a server failure.
        if (parser.needsLatin1Reading())
            continue;
        if (!fetched.m_ok)
            return refusal(badGateway, fetched.m_error);
        const M3uParser::Result parsed = parser.finish();
        if (!parsed.m_ok)
            return refusal(unprocessable, parsed.m_error);
        // Publishing comes after both the download and the parser have reported success, so a list
        // that failed halfway gets no playlist id.
        const std::int64_t id = writer.publish();
        if (!parsed.m_guideUrls.isEmpty())
            m_database.storeDetails(
                id, QStringLiteral("guide"), QStringLiteral("sources"),
                {{QStringLiteral("urls"), QJsonArray::fromStringList(parsed.m_guideUrls)}});
        QString message = QStringLiteral("Playlist added with %1 entries").arg(parsed.m_entryCount);
        if (!parsed.m_notes.isEmpty())
            message += QStringLiteral(" (%1)").arg(parsed.m_notes.join(QStringLiteral("; ")));
        return {200, message, id};
    }
    return refusal(unprocessable, QStringLiteral("The M3U playlist could not be read as text"));
}

PlaylistImporter::Outcome PlaylistImporter::addXtream(PlaylistRecord playlist,
                                                      const QJsonObject &body)
{
    QString server = textField(body, "server_url");
    QString username = textField(body, "username");
    QString password = textField(body, "password");
    // A pasted get.php link carries all three.
    if (const std::optional<XtreamClient::Login> login = XtreamClient::loginFromLink(server)) {
        // The server is always taken from the link, but a username or password given in its own
        // field takes precedence over the one in the link.
        server = login->m_server;
        if (username.isEmpty())
            username = login->m_username;
        if (password.isEmpty())
            password = login->m_password;
    }
    if (server.isEmpty() || username.isEmpty() || password.isEmpty())
        return refusal(
            unprocessable,
            QStringLiteral("An Xtream playlist needs server_url, username and password"));
    const std::optional<QString> normalised = XtreamClient::normalisedServer(server);
    if (!normalised)
        return refusal(unprocessable,
                       QStringLiteral("The Xtream server address is not an http or https address"));
    playlist.m_source = PlaylistSource::Xtream;
    // The normalised form goes into the record and so into the key, which makes spellings that
    // normalise alike count as one source.
    playlist.m_sourceUrl = *normalised;
    playlist.m_username = username;
    playlist.m_password = password;
    // The return type is spelled out because it cannot be deduced from a braced list. Nothing is
    // stored unless the account check succeeds.
    return addOnce(playlist, [&]() -> Outcome {
        const XtreamClient::Reply account =
            XtreamClient(*normalised, username, password).verifyAccount();
        if (!account.m_ok)
            return refusal(badGateway, account.m_error);
        return {200, QStringLiteral("Playlist added"), m_database.insertPlaylist(playlist, {})};
    });
}
