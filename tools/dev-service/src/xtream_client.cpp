#include "xtream_client.h"

#include "http_fetcher.h"

#include <QJsonDocument>
#include <QUrlQuery>

namespace {

QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

QString firstText(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QString text = textOf(object.value(QLatin1String(key)));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

XtreamClient::Reply failure(const QString &message)
{
    return {false, {}, message};
}

XtreamClient::Reply success(const QJsonValue &value)
{
    return {true, value, {}};
}

QString decodedGuideText(const QString &text)
{
    // Xtream guides carry titles and descriptions in base64.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QString::fromUtf8(*decoded) : text;
}

} // namespace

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

XtreamClient::Reply XtreamClient::call(const QString &action, const QString &idName,
                                       const QString &idValue) const
{
    if (m_server.isEmpty())
        return failure(QStringLiteral("Invalid Xtream server address"));
    QUrl url(m_server + QStringLiteral("/player_api.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("username"), m_username);
    query.addQueryItem(QStringLiteral("password"), m_password);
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
    return success(document.isArray() ? QJsonValue(document.array())
                                      : QJsonValue(document.object()));
}

XtreamClient::Reply XtreamClient::verifyAccount() const
{
    const Reply reply = call({});
    if (!reply.m_ok)
        return reply;
    const QJsonObject userInfo =
        reply.m_value.toObject().value(QLatin1String("user_info")).toObject();
    const QJsonValue auth = userInfo.value(QLatin1String("auth"));
    if (!reply.m_value.isObject() || userInfo.isEmpty() || textOf(auth) != QLatin1String("1"))
        return failure(QStringLiteral("Xtream server refused the username or password"));
    return reply;
}

XtreamClient::Reply XtreamClient::categoryNames(const QString &action, QJsonObject *names) const
{
    const Reply reply = call(action);
    if (!reply.m_ok)
        return reply;
    if (!reply.m_value.isArray())
        return failure(QStringLiteral("Xtream server answered %1 without a list").arg(action));
    for (const QJsonValue &category : reply.m_value.toArray()) {
        const QJsonObject object = category.toObject();
        names->insert(textOf(object.value(QLatin1String("category_id"))),
                      textOf(object.value(QLatin1String("category_name"))));
    }
    return reply;
}

QString XtreamClient::streamUrl(const QString &kind, const QString &id,
                                const QString &extension) const
{
    return QStringLiteral("%1/%2/%3/%4/%5.%6")
        .arg(m_server, kind, pathSegment(m_username), pathSegment(m_password), pathSegment(id),
             extension);
}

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

XtreamClient::Reply XtreamClient::channels() const
{
    QJsonObject liveCategories;
    QJsonObject movieCategories;
    QJsonObject seriesCategories;
    for (const auto &[action, names] :
         {std::pair{QStringLiteral("get_live_categories"), &liveCategories},
          std::pair{QStringLiteral("get_vod_categories"), &movieCategories},
          std::pair{QStringLiteral("get_series_categories"), &seriesCategories}}) {
        const Reply reply = categoryNames(action, names);
        if (!reply.m_ok)
            return reply;
    }
    QJsonArray entries;
    const Reply live = call(QStringLiteral("get_live_streams"));
    const Reply movies = call(QStringLiteral("get_vod_streams"));
    const Reply series = call(QStringLiteral("get_series"));
    for (const Reply *reply : {&live, &movies, &series}) {
        if (!reply->m_ok)
            return *reply;
        if (!reply->m_value.isArray())
            return failure(
                QStringLiteral("Xtream server answered a stream list request without a list"));
    }
    for (const QJsonValue &stream : live.m_value.toArray())
        entries.append(liveEntry(stream.toObject(), liveCategories));
    for (const QJsonValue &stream : movies.m_value.toArray())
        entries.append(movieEntry(stream.toObject(), movieCategories));
    for (const QJsonValue &item : series.m_value.toArray())
        entries.append(seriesEntry(item.toObject(), seriesCategories));
    return success(entries);
}

QJsonObject XtreamClient::episodeEntry(const QJsonObject &episode, const QString &seasonKey,
                                       const QString &fallbackLogo) const
{
    const QJsonObject info = episode.value(QLatin1String("info")).toObject();
    QString extension = textOf(episode.value(QLatin1String("container_extension")));
    if (extension.isEmpty())
        extension = QStringLiteral("mp4");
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

XtreamClient::Reply XtreamClient::seriesDetails(const QString &seriesId) const
{
    const Reply reply =
        call(QStringLiteral("get_series_info"), QStringLiteral("series_id"), seriesId);
    if (!reply.m_ok)
        return reply;
    const QJsonObject answer = reply.m_value.toObject();
    const QJsonObject info = answer.value(QLatin1String("info")).toObject();
    if (info.isEmpty() && !answer.contains(QLatin1String("episodes")))
        return failure(QStringLiteral("Xtream server knows no series %1").arg(seriesId));
    const QString cover = textOf(info.value(QLatin1String("cover")));
    QJsonArray episodes;
    const QJsonValue seasons = answer.value(QLatin1String("episodes"));
    const QJsonObject bySeason = seasons.toObject();
    for (auto season = bySeason.begin(); season != bySeason.end(); ++season) {
        for (const QJsonValue &episode : season.value().toArray())
            episodes.append(episodeEntry(episode.toObject(), season.key(), cover));
    }
    for (const QJsonValue &episode : seasons.toArray())
        episodes.append(episodeEntry(episode.toObject(), QStringLiteral("1"), cover));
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

XtreamClient::Reply XtreamClient::movieDetails(const QString &vodId) const
{
    const Reply reply = call(QStringLiteral("get_vod_info"), QStringLiteral("vod_id"), vodId);
    if (!reply.m_ok)
        return reply;
    const QJsonObject info = reply.m_value.toObject().value(QLatin1String("info")).toObject();
    if (info.isEmpty())
        return failure(QStringLiteral("Xtream server knows no movie %1").arg(vodId));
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

XtreamClient::Reply XtreamClient::shortGuide(const QString &streamId) const
{
    const Reply reply =
        call(QStringLiteral("get_short_epg"), QStringLiteral("stream_id"), streamId);
    if (!reply.m_ok)
        return reply;
    QJsonArray programmes;
    for (const QJsonValue &listing :
         reply.m_value.toObject().value(QLatin1String("epg_listings")).toArray()) {
        const QJsonObject item = listing.toObject();
        programmes.append(QJsonObject{
            {QStringLiteral("title"), decodedGuideText(textOf(item.value(QLatin1String("title"))))},
            {QStringLiteral("description"),
             decodedGuideText(textOf(item.value(QLatin1String("description"))))},
            {QStringLiteral("start"), textOf(item.value(QLatin1String("start")))},
            {QStringLiteral("end"), firstText(item, {"end", "stop"})},
        });
    }
    return success(programmes);
}
