/*
 * Holds one movie's list entry and the details fetched for it, and answers the page's texts from
 * both. The item and the playlist id have to be set before loadInfo(), which passes them to the
 * service through fetchInfo(). Until the reply's "info" object arrives, or when there is none, the
 * detail texts are empty and the cover falls back to the entry's logo.
 */
#include "screens/movie_detail_screen_state.h"

#include "screens/entry_text.h"
#include "services/api_service.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrlQuery>

void MovieDetailScreenState::setItem(const QVariantMap &item)
{
    m_item = QJsonObject::fromVariantMap(item);
    emit itemChanged();
}

void MovieDetailScreenState::setPlaylistId(const QVariant &id)
{
    m_playlistId = id;
    emit itemChanged();
}

QString MovieDetailScreenState::title() const
{
    return fieldText(m_item, QLatin1String("name"));
}

QString MovieDetailScreenState::infoText(const char *key) const
{
    return m_info ? textOf(m_info->value(QLatin1String(key))) : QString();
}

QString MovieDetailScreenState::cover() const
{
    const QString cover = infoText("cover");
    return cover.isEmpty() ? fieldText(m_item, QLatin1String("logo")) : cover;
}

QStringList MovieDetailScreenState::facts() const
{
    const QString rating = infoText("rating");
    QStringList facts{infoText("genre"), infoText("releaseDate"),
                      rating.isEmpty() ? QString() : QStringLiteral("⭐ ") + rating,
                      infoText("duration")};
    // Missing details come as empty strings; dropping them leaves the rest in order without gaps.
    facts.removeAll(QString());
    return facts;
}

void MovieDetailScreenState::loadInfo()
{
    const QString id = fieldText(m_item, QLatin1String("id"));
    if (id.isEmpty()) {
        // With no id there is nothing to fetch, but loading still has to end for the page.
        m_loading = false;
        emit detailsChanged();
        return;
    }
    fetchInfo(id);
}

// The id is taken by value because the coroutine outlives the caller's string.
QCoro::Task<void> MovieDetailScreenState::fetchInfo(QString id)
{
    // The page may be destroyed during the wait, so the guard is checked before any member is
    // touched again.
    QPointer<MovieDetailScreenState> self(this);
    const std::optional<QJsonObject> reply =
        co_await ApiService::fetchVodInfo(m_playlistId.toLongLong(), id);
    if (!self)
        co_return;
    const QJsonValue info = reply ? reply->value(QLatin1String("info")) : QJsonValue();
    m_info = info.isObject() ? std::optional<QJsonObject>(info.toObject()) : std::nullopt;
    m_loading = false;
    emit detailsChanged();
}

std::optional<QUrl> MovieDetailScreenState::trailerAddress(const QString &trailer)
{
    if (trailer.isEmpty())
        return std::nullopt;
    if (trailer.startsWith(QLatin1String("http"))) {
        const QUrl address(trailer, QUrl::StrictMode);
        const QString scheme = address.scheme().toLower();
        const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
        return address.isValid() && web && !address.host().isEmpty() ? std::optional<QUrl>(address)
                                                                     : std::nullopt;
    }
    QUrl watch(QString::fromLatin1(kYouTubeWatch));
    QUrlQuery query;
    // Encoding keeps special characters inside the value: "a&b" becomes "a%26b" rather than
    // starting a second parameter.
    query.addQueryItem(QStringLiteral("v"), QString::fromUtf8(QUrl::toPercentEncoding(trailer)));
    watch.setQuery(query);
    return watch;
}

void MovieDetailScreenState::openTrailer()
{
    if (const std::optional<QUrl> address = trailerAddress(infoText("youtubeTrailer")))
        QDesktopServices::openUrl(*address);
}
