/*
 * Queries an Xtream server's player_api.php and maps the answers to this service's own JSON for
 * channels, series, movies and guides. call() builds a request from the stored login and parses
 * the answer; listOf() and categoryNames() shape lists on top of it, and the entry methods turn
 * raw objects into entries with addresses from streamUrl(). Errors travel back as a Reply with a
 * message, so callers test m_ok before using the value. Field names, value types and list shapes
 * may vary, so fields are mostly read through textOf() and firstText(). The queries are const and
 * share only the server address and login.
 */
#include "xtream_client.h"

#include "http_fetcher.h"
#include "text_decoding.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// Evens out ids and ratings, so 42 and "42" give the same text. Fifteen significant digits keep
// 1700000000 written out, where the default of six would give "1.7e+09". Booleans, null and
// missing fields become empty.
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

// The order of the keys is the order of preference. A key that is present but empty falls through
// to the next one.
QString firstText(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        QString text = textOf(object.value(QLatin1String(key)));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// Encodes "/" too, so a password such as "a/b" becomes "a%2Fb" and stays one path segment.
QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

XtreamClient::Reply failure(const QString &message)
{
    XtreamClient::Reply reply;
    reply.m_error = message;
    return reply;
}

XtreamClient::Reply success(const QJsonValue &value)
{
    XtreamClient::Reply reply;
    reply.m_ok = true;
    reply.m_value = value;
    return reply;
}

QString decodedGuideText(const QString &text)
{
    // Xtream guides usually carry titles and descriptions in base64, some servers plain text.
    // Many plain words are valid base64 too, so only a decoding that gives UTF-8 text counts.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // "TmV3cw==" decodes to "News" and passes. The plain word "News" is valid base64 as well, but
    // gives the bytes 35 EC 2C, which are not UTF-8, so it is returned unchanged.
    if (!decoded || decoded.decoded.isEmpty() || !TextDecoding::isValidUtf8(decoded.decoded))
        return text;
    QString decodedText = QString::fromUtf8(decoded.decoded);
    // Control characters are valid UTF-8 yet do not occur in readable text: "AAAA" decodes to
    // three NULs and therefore stays "AAAA". Line breaks and tabs are let through.
    for (const QChar character : decodedText) {
        if (character.category() == QChar::Other_Control && character != u'\n' &&
            character != u'\t' && character != u'\r')
            return text;
    }
    return decodedText;
}

// A guide time in UTC ("Z") from its Unix timestamp; the server's own text when there is none.
QString guideTime(const QJsonObject &item, const char *timestampKey,
                  std::initializer_list<const char *> textKeys)
{
    bool isNumber = false;
    // The timestamp may be a number or text. toLongLong() clears isNumber when it is missing,
    // empty or fractional, and the text fields are used instead.
    const qint64 seconds = textOf(item.value(QLatin1String(timestampKey))).toLongLong(&isNumber);
    if (!isNumber)
        return firstText(item, textKeys);
    // For example, 86400 becomes 1970-01-02T00:00:00Z.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// Just these four forms count as a successful login. Text is compared with case, and 0, null or a
// missing field means refused.
bool isAuthorised(const QJsonValue &auth)
{
    return auth == QJsonValue(true) || auth == QJsonValue(1) ||
           auth == QJsonValue(QStringLiteral("1")) || auth == QJsonValue(QStringLiteral("true"));
}

// Details that hold nothing: an empty list or object, or only nulls and empty texts.
bool isBlank(const QJsonValue &value)
{
    // Nested values are tested recursively: [null, {}] is blank, while [0] is not, because numbers
    // and booleans count as content.
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray()) {
            if (!isBlank(item))
                return false;
        }
        return true;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (!isBlank(member.value()))
                return false;
        }
        return true;
    }
    return value.isNull() || value.isUndefined() || value == QJsonValue(QString());
}

// For an answer that arrived but holds nothing about the requested id; the flag lets callers tell
// this from a request that failed.
XtreamClient::Reply notFound(const QString &message)
{
    XtreamClient::Reply reply = failure(message);
    reply.m_notFound = true;
    return reply;
}

} // namespace

// An unusable address leaves m_server empty. The constructor does not report it; each later call()
// returns a failure instead.
XtreamClient::XtreamClient(const QString &serverUrl, const QString &username,
                           const QString &password)
    : m_server(normalisedServer(serverUrl).value_or(QString())), m_username(username),
      m_password(password)
{}

std::optional<QString> XtreamClient::normalisedServer(const QString &serverUrl)
{
    QString text = serverUrl.trimmed();
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("http://"));
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    return text;
}

// Takes the login out of a playlist link that carries username and password in its query. Both
// must be present and not empty, otherwise there is no result.
std::optional<XtreamClient::Login> XtreamClient::loginFromLink(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QUrlQuery query(url);
    // Decoded here because call() and streamUrl() encode the values again for their own use.
    const QString username = query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
    const QString password = query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    if (!url.isValid() || url.host().isEmpty() || username.isEmpty() || password.isEmpty())
        return std::nullopt;
    // Drops the script name and query but keeps folders: "host/tv/get.php?username=u&password=p"
    // leaves "host/tv" after the scheme.
    QUrl server = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveFilename |
                               QUrl::StripTrailingSlash);
    return Login{server.toString(), username, password};
}

// Sends one request and returns the parsed JSON. A bad server address, a failed fetch and an
// answer that is not JSON each give a failure with its own message.
XtreamClient::Reply XtreamClient::call(const QString &action, const QString &idName,
                                       const QString &idValue) const
{
    if (m_server.isEmpty())
        return failure(QStringLiteral("Invalid Xtream server address"));
    // The path is appended as text, so a server address with a folder keeps that folder.
    QUrl url(m_server + QStringLiteral("/player_api.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), m_username);
    query.addQueryItem(QStringLiteral("password"), m_password);
    // Without an action the request is the account login, which verifyAccount() uses.
    if (!action.isEmpty())
        query.addQueryItem(QStringLiteral("action"), action);
    if (!idName.isEmpty())
        query.addQueryItem(idName, idValue);
    url.setQuery(query);
    const HttpFetcher::Result fetched = HttpFetcher::get(url);
    if (!fetched.m_ok)
        return failure(QStringLiteral("Xtream server: ") + fetched.m_error);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(fetched.m_body, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("Xtream server answered %1 with something that is not JSON")
                           .arg(action.isEmpty() ? QStringLiteral("the login") : action));
    // Keeps the distinction between list and object, because listOf() handles the two differently.
    return success(document.isArray() ? QJsonValue(document.array())
                                      : QJsonValue(document.object()));
}

// Returns the complete login answer when the account is accepted, so the caller can read further
// account details from it.
XtreamClient::Reply XtreamClient::verifyAccount() const
{
    Reply reply = call({});
    if (!reply.m_ok)
        return reply;
    const QJsonObject userInfo =
        reply.m_value.toObject().value(QLatin1String("user_info")).toObject();
    const QJsonValue auth = userInfo.value(QLatin1String("auth"));
    // A successful fetch is not enough, since a refusal can also arrive as valid JSON. An answer
    // that is a list or lacks user_info is refused too.
    if (!reply.m_value.isObject() || userInfo.isEmpty() || !isAuthorised(auth))
        return failure(QStringLiteral("Xtream server refused the username or password"));
    return reply;
}

// Gives the answer to an action as a list, also when the server sends an object keyed by id.
XtreamClient::Reply XtreamClient::listOf(const QString &action) const
{
    Reply reply = call(action);
    if (!reply.m_ok)
        return reply;
    if (reply.m_value.isObject()) {
        QJsonArray items;
        const QJsonObject byId = reply.m_value.toObject();
        for (auto item = byId.begin(); item != byId.end(); ++item) {
            // A text value is taken as a category name: {"5": "News"} becomes one item with
            // category_id "5" and category_name "News". Other values are added as they are and
            // their keys are dropped.
            if (item.value().isString())
                items.append(QJsonObject{{QStringLiteral("category_id"), item.key()},
                                         {QStringLiteral("category_name"), item.value()}});
            else
                items.append(item.value());
        }
        reply.m_value = items;
    }
    if (!reply.m_value.isArray())
        return failure(QStringLiteral("Xtream server answered %1 without a list").arg(action));
    return reply;
}

// Fills *names with category names by id for the entry methods to look up. On failure it adds
// nothing, and a repeated id keeps the last name.
XtreamClient::Reply XtreamClient::categoryNames(const QString &action, QJsonObject *names) const
{
    Reply reply = listOf(action);
    if (!reply.m_ok)
        return reply;
    for (const QJsonValue &category : reply.m_value.toArray()) {
        const QJsonObject object = category.toObject();
        // Keys go through textOf() so that a category sent as 5 matches a stream that refers to
        // "5".
        names->insert(textOf(object.value(QLatin1String("category_id"))),
                      textOf(object.value(QLatin1String("category_name"))));
    }
    return reply;
}

QString XtreamClient::streamUrl(const QString &kind, const QString &id,
                                const QString &extension) const
{
    // All values go into this one arg() call, which replaces the markers in a single pass. With
    // chained calls, the "%2F" of an encoded password could be taken for marker %2. Kind "live",
    // id "42" and extension "ts" end the address in "/42.ts".
    return QStringLiteral("%1/%2/%3/%4/%5.%6")
        .arg(m_server, kind, pathSegment(m_username), pathSegment(m_password), pathSegment(id),
             extension);
}

// An id that is not in categories gives an empty category; the channel itself is kept.
QJsonObject XtreamClient::liveEntry(const QJsonObject &stream, const QJsonObject &categories) const
{
    const QString id = textOf(stream.value(QLatin1String("stream_id")));
    return {
        {QStringLiteral("name"), textOf(stream.value(QLatin1String("name")))},
        {QStringLiteral("url"), streamUrl(QStringLiteral("live"), id, QStringLiteral("ts"))},
        {QStringLiteral("logo"), textOf(stream.value(QLatin1String("stream_icon")))},
        {QStringLiteral("category"),
         categories.value(textOf(stream.value(QLatin1String("category_id")))).toString()},
        {QStringLiteral("contentType"), QStringLiteral("live")},
        {QStringLiteral("stream_id"), id},
        {QStringLiteral("epg_channel_id"), textOf(stream.value(QLatin1String("epg_channel_id")))},
    };
}

QJsonObject XtreamClient::movieEntry(const QJsonObject &stream, const QJsonObject &categories) const
{
    const QString id = textOf(stream.value(QLatin1String("stream_id")));
    QString extension = textOf(stream.value(QLatin1String("container_extension")));
    // The extension is part of the stream address, so a movie that names no container needs a
    // fallback.
    if (extension.isEmpty())
        extension = QStringLiteral("mp4");
    return {
        {QStringLiteral("name"), textOf(stream.value(QLatin1String("name")))},
        {QStringLiteral("url"), streamUrl(QStringLiteral("movie"), id, extension)},
        {QStringLiteral("logo"), textOf(stream.value(QLatin1String("stream_icon")))},
        {QStringLiteral("category"),
         categories.value(textOf(stream.value(QLatin1String("category_id")))).toString()},
        {QStringLiteral("contentType"), QStringLiteral("movie")},
        {QStringLiteral("id"), id},
        {QStringLiteral("rating"), textOf(stream.value(QLatin1String("rating")))},
    };
}

QJsonObject XtreamClient::seriesEntry(const QJsonObject &series,
                                      const QJsonObject &categories) const
{
    // A series is not playable itself, so its address stays empty. Its id is what seriesDetails()
    // needs to fetch the episodes with their addresses.
    return {
        {QStringLiteral("name"), textOf(series.value(QLatin1String("name")))},
        {QStringLiteral("url"), QString()},
        {QStringLiteral("logo"), textOf(series.value(QLatin1String("cover")))},
        {QStringLiteral("category"),
         categories.value(textOf(series.value(QLatin1String("category_id")))).toString()},
        {QStringLiteral("contentType"), QStringLiteral("series")},
        {QStringLiteral("id"), textOf(series.value(QLatin1String("series_id")))},
        {QStringLiteral("plot"), textOf(series.value(QLatin1String("plot")))},
        {QStringLiteral("genre"), textOf(series.value(QLatin1String("genre")))},
        {QStringLiteral("cast"), textOf(series.value(QLatin1String("cast")))},
        {QStringLiteral("director"), textOf(series.value(QLatin1String("director")))},
        {QStringLiteral("rating"), textOf(series.value(QLatin1String("rating")))},
        {QStringLiteral("releaseDate"), firstText(series, {"releaseDate", "release_date"})},
    };
}

// Builds one flat list of live channels, movies and series with two requests for each kind, made
// one after another.
XtreamClient::Reply XtreamClient::channels() const
{
    using EntryMaker =
        QJsonObject (XtreamClient::*)(const QJsonObject &, const QJsonObject &) const;
    struct Kind
    {
        const char *m_categories;
        const char *m_streams;
        const char *m_idKey;
        EntryMaker m_entry;
    };
    // The row order is also the order of the entries in the result. Each row pairs its requests
    // with the id field and the method that fits the stream objects.
    static const Kind kinds[] = {
        {"get_live_categories", "get_live_streams", "stream_id", &XtreamClient::liveEntry},
        {"get_vod_categories", "get_vod_streams", "stream_id", &XtreamClient::movieEntry},
        {"get_series_categories", "get_series", "series_id", &XtreamClient::seriesEntry},
    };
    // One kind the server cannot list leaves the others; only when none loads is it a failure.
    QJsonArray entries;
    // Collects the errors of partly failed reads, so a successful reply can still tell what is
    // missing.
    QStringList notes;
    int kindsRead = 0;
    for (const Kind &kind : kinds) {
        QJsonObject categories;
        const Reply categoryReply = categoryNames(QLatin1String(kind.m_categories), &categories);
        // Without category names the streams are still worth listing; their category is then
        // empty.
        if (!categoryReply.m_ok)
            notes << categoryReply.m_error;
        const Reply streams = listOf(QLatin1String(kind.m_streams));
        if (!streams.m_ok) {
            notes << streams.m_error;
            continue;
        }
        // Counts kinds whose stream list arrived, even an empty one, so an account without any
        // streams is not reported as a failure.
        ++kindsRead;
        for (const QJsonValue &item : streams.m_value.toArray()) {
            const QJsonObject object = item.toObject();
            // Without an id there is neither a stream address nor a way to ask for details.
            if (textOf(object.value(QLatin1String(kind.m_idKey))).isEmpty())
                continue;
            entries.append((this->*kind.m_entry)(object, categories));
        }
    }
    // notes cannot be empty here, because each kind that was not read has added its error.
    if (kindsRead == 0)
        return failure(notes.first());
    Reply reply = success(entries);
    reply.m_notes = notes;
    return reply;
}

// Maps one episode. seasonKey and fallbackLogo apply only when the episode does not bring its own
// season or picture.
QJsonObject XtreamClient::episodeEntry(const QJsonObject &episode, const QString &seasonKey,
                                       const QString &fallbackLogo) const
{
    const QJsonObject info = episode.value(QLatin1String("info")).toObject();
    QString extension = textOf(episode.value(QLatin1String("container_extension")));
    if (extension.isEmpty())
        extension = QStringLiteral("mp4");
    // The episode's own season wins over its place in the answer, which matters for flat lists,
    // where the place says nothing.
    QString season = textOf(episode.value(QLatin1String("season")));
    if (season.isEmpty())
        season = seasonKey;
    QString logo = firstText(info, {"movie_image", "cover_big"});
    if (logo.isEmpty())
        logo = fallbackLogo;
    return {
        {QStringLiteral("name"), textOf(episode.value(QLatin1String("title")))},
        {QStringLiteral("url"), streamUrl(QStringLiteral("series"),
                                          textOf(episode.value(QLatin1String("id"))), extension)},
        {QStringLiteral("logo"), logo},
        {QStringLiteral("contentType"), QStringLiteral("series")},
        {QStringLiteral("season"), season},
        {QStringLiteral("episodeNum"), textOf(episode.value(QLatin1String("episode_num")))},
        {QStringLiteral("id"), textOf(episode.value(QLatin1String("id")))},
        {QStringLiteral("plot"), textOf(info.value(QLatin1String("plot")))},
    };
}

// Returns an object with the mapped info and one flat list of episodes, whichever of the season
// layouts the server uses.
XtreamClient::Reply XtreamClient::seriesDetails(const QString &seriesId) const
{
    Reply reply = call(QStringLiteral("get_series_info"), QStringLiteral("series_id"), seriesId);
    if (!reply.m_ok)
        return reply;
    const QJsonObject answer = reply.m_value.toObject();
    const QJsonObject info = answer.value(QLatin1String("info")).toObject();
    // Both parts must be blank before the series counts as unknown; episodes without info, or info
    // without episodes, still make a result.
    if (isBlank(answer.value(QLatin1String("info"))) &&
        isBlank(answer.value(QLatin1String("episodes"))))
        return notFound(QStringLiteral("Xtream server knows no series %1").arg(seriesId));
    const QString cover = textOf(info.value(QLatin1String("cover")));
    QJsonArray episodes;
    // Seasons come as a map from season number to episodes, as a list of per-season lists, or
    // as one flat list of episodes that name their season.
    const QJsonValue seasons = answer.value(QLatin1String("episodes"));
    // toObject() on a list and toArray() on an object both give an empty container, so at most one
    // of the two outer loops below does anything.
    const QJsonObject bySeason = seasons.toObject();
    for (auto season = bySeason.begin(); season != bySeason.end(); ++season) {
        for (const QJsonValue &episode : season.value().toArray())
            episodes.append(episodeEntry(episode.toObject(), season.key(), cover));
    }
    const QJsonArray seasonList = seasons.toArray();
    for (qsizetype index = 0; index < seasonList.size(); ++index) {
        const QJsonValue item = seasonList.at(index);
        // An object directly in the list is an episode of the flat layout. It falls back to season
        // "1" when it names none.
        if (item.isObject())
            episodes.append(episodeEntry(item.toObject(), QStringLiteral("1"), cover));
        // Does nothing for an object. For a nested list the position gives the season, counted
        // from 1: the list at index 0 is season "1".
        for (const QJsonValue &episode : item.toArray())
            episodes.append(episodeEntry(episode.toObject(), QString::number(index + 1), cover));
    }
    const QJsonObject mappedInfo{
        {QStringLiteral("name"), textOf(info.value(QLatin1String("name")))},
        {QStringLiteral("cover"), cover},
        {QStringLiteral("plot"), textOf(info.value(QLatin1String("plot")))},
        {QStringLiteral("genre"), textOf(info.value(QLatin1String("genre")))},
        {QStringLiteral("cast"), textOf(info.value(QLatin1String("cast")))},
        {QStringLiteral("director"), textOf(info.value(QLatin1String("director")))},
        {QStringLiteral("rating"), textOf(info.value(QLatin1String("rating")))},
        {QStringLiteral("releaseDate"), firstText(info, {"releaseDate", "release_date"})},
    };
    return success(
        QJsonObject{{QStringLiteral("episodes"), episodes}, {QStringLiteral("info"), mappedInfo}});
}

// Fetches one movie's details under fixed keys; where several field names are listed, the first
// one with text is used.
XtreamClient::Reply XtreamClient::movieDetails(const QString &vodId) const
{
    Reply reply = call(QStringLiteral("get_vod_info"), QStringLiteral("vod_id"), vodId);
    if (!reply.m_ok)
        return reply;
    const QJsonValue infoValue = reply.m_value.toObject().value(QLatin1String("info"));
    const QJsonObject info = infoValue.toObject();
    // Tests the raw value, because toObject() would turn an empty list and a missing field into
    // the same empty object as real blank info.
    if (isBlank(infoValue))
        return notFound(QStringLiteral("Xtream server knows no movie %1").arg(vodId));
    return success(QJsonObject{
        {QStringLiteral("cover"), firstText(info, {"movie_image", "cover_big"})},
        {QStringLiteral("plot"), firstText(info, {"plot", "description"})},
        {QStringLiteral("cast"), firstText(info, {"cast", "actors"})},
        {QStringLiteral("genre"), textOf(info.value(QLatin1String("genre")))},
        {QStringLiteral("releaseDate"),
         firstText(info, {"releasedate", "releaseDate", "release_date"})},
        {QStringLiteral("rating"), textOf(info.value(QLatin1String("rating")))},
        {QStringLiteral("duration"), textOf(info.value(QLatin1String("duration")))},
        {QStringLiteral("youtubeTrailer"), firstText(info, {"youtube_trailer", "youtubeTrailer"})},
        {QStringLiteral("director"), textOf(info.value(QLatin1String("director")))},
    });
}

// Returns the programmes in the order the server lists them. An answer without epg_listings gives
// an empty list and still counts as success.
XtreamClient::Reply XtreamClient::shortGuide(const QString &streamId) const
{
    Reply reply = call(QStringLiteral("get_short_epg"), QStringLiteral("stream_id"), streamId);
    if (!reply.m_ok)
        return reply;
    QJsonArray programmes;
    for (const QJsonValue &listing :
         reply.m_value.toObject().value(QLatin1String("epg_listings")).toArray()) {
        const QJsonObject item = listing.toObject();
        // Title and description are decoded separately, so one may arrive in base64 and the other
        // as plain text.
        programmes.append(QJsonObject{
            {QStringLiteral("title"), decodedGuideText(textOf(item.value(QLatin1String("title"))))},
            {QStringLiteral("description"),
             decodedGuideText(textOf(item.value(QLatin1String("description"))))},
            {QStringLiteral("start"), guideTime(item, "start_timestamp", {"start"})},
            {QStringLiteral("end"), guideTime(item, "stop_timestamp", {"end", "stop"})},
        });
    }
    return success(programmes);
}
