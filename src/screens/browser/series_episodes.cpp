/*
 * Holds the series whose episodes are on show and fills the episode model from it. open() either
 * takes the episodes a record already carries or awaits the server's reply; both ways store the
 * series and its seasons, call refresh() and then emit opened(). refresh() reads that state
 * through seasonEpisodes(), so the seasons and the selection have to be set before it. The texts
 * for rows and header are worked out on request from the model and the stored series.
 */
#include "screens/browser/series_episodes.h"

#include "screens/browser/series_grouping.h"
#include "screens/entry_text.h"
#include "services/api_service.h"

#include <QJsonArray>
#include <QPointer>

namespace {

// Series facts that the series' own entry may carry when the details reply lacks them.
const QStringList kSeriesFacts{QStringLiteral("plot"),   QStringLiteral("genre"),
                               QStringLiteral("cast"),   QStringLiteral("director"),
                               QStringLiteral("rating"), QStringLiteral("releaseDate")};

bool hasText(const QJsonValue &value)
{
    return !textOf(value).isEmpty();
}

} // namespace

// The model is a member, so it is destroyed before the QObject base deletes its children and is
// not deleted twice.
SeriesEpisodes::SeriesEpisodes(QObject *parent) : QObject(parent), m_episodesModel(this) {}

// A series named "Alpha" with season "2" chosen gives "episodes_Alpha_2"; with no season chosen
// the trailing underscore stays.
QString SeriesEpisodes::listId() const
{
    if (!m_selectedSeries)
        return {};
    return QStringLiteral("episodes_") + fieldText(*m_selectedSeries, QLatin1String("name")) +
           u'_' + selectedSeasonText();
}

// The record is taken by value because the coroutine still reads it after the wait, when a
// caller's reference could be gone.
QCoro::Task<void> SeriesEpisodes::open(ChannelEntry record)
{
    QPointer<SeriesEpisodes> self(this);
    const QString id = fieldText(record, QLatin1String("id"));
    if (id.isEmpty() || !fieldText(record, QLatin1String("url")).isEmpty()) {
        openGrouped(record);
        co_return;
    }
    m_loadingEpisodes = true;
    m_seriesInfoExpanded = false;
    emit changed();
    const std::optional<QJsonObject> reply = co_await ApiService::fetchSeriesInfo(m_playlistId, id);
    // The object may be destroyed during the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    // Cleared before the reply is shown, so that receivers of opened() already see the loading as
    // finished.
    m_loadingEpisodes = false;
    // Only a JSON boolean true counts as success; on failure the series selected before stays in
    // place.
    if (reply && reply->value(QLatin1String("success")) == QJsonValue(true))
        showServerSeries(record, *reply);
    else
        emit messageRequested(tr("Failed to load episodes from server"));
    emit changed();
}

void SeriesEpisodes::openGrouped(const ChannelEntry &record)
{
    m_selectedSeries = record;
    // Without seasons seasonEpisodes() filters nothing, so all the episodes the record carries are
    // shown.
    m_seasons.clear();
    m_selectedSeason.reset();
    m_seriesInfoExpanded = false;
    refresh();
    emit opened();
}

void SeriesEpisodes::showServerSeries(const ChannelEntry &seriesEntry, const QJsonObject &reply)
{
    const QJsonArray episodes = reply.value(QLatin1String("episodes")).toArray();
    const QJsonObject info = reply.value(QLatin1String("info")).toObject();
    ChannelList episodeEntries;
    for (const QJsonValue &episode : episodes)
        episodeEntries << episode.toObject();
    ChannelEntry series{{QStringLiteral("name"), seriesEntry.value(QLatin1String("name"))},
                        {QStringLiteral("logo"), seriesEntry.value(QLatin1String("logo"))},
                        {QStringLiteral("category"), seriesEntry.value(QLatin1String("category"))},
                        {QStringLiteral("episodes"), episodes}};
    // A fact without text in the reply falls back to the value in the series' own entry.
    for (const QString &fact : kSeriesFacts) {
        const QJsonValue fromInfo = info.value(fact);
        series.insert(fact, hasText(fromInfo) ? fromInfo : seriesEntry.value(fact));
    }
    m_seasons = SeriesGrouping::sortedSeasonLabels(episodeEntries);
    m_selectedSeries = series;
    // The labels are sorted, so the first is the lowest numbered season: of "2", "Extras" and "1",
    // season "1" is chosen.
    m_selectedSeason =
        m_seasons.isEmpty() ? std::nullopt : std::optional<QString>(m_seasons.constFirst());
    refresh();
    emit opened();
}

// Does not touch the model, whose rows stay until the next refresh().
void SeriesEpisodes::leave()
{
    m_selectedSeason.reset();
    m_seasons.clear();
    emit changed();
}

void SeriesEpisodes::forget()
{
    m_selectedSeries.reset();
    leave();
}

ChannelList SeriesEpisodes::seasonEpisodes() const
{
    ChannelList episodes;
    if (!m_selectedSeries)
        return episodes;
    for (const QJsonValue &episode : m_selectedSeries->value(QLatin1String("episodes")).toArray()) {
        const ChannelEntry record = episode.toObject();
        // Compares through the same seasonLabel() that built m_seasons, so an episode without a
        // season falls under "1".
        if (!m_seasons.isEmpty() && m_selectedSeason &&
            SeriesGrouping::seasonLabel(record) != *m_selectedSeason)
            continue;
        episodes << record;
    }
    return episodes;
}

void SeriesEpisodes::refresh()
{
    if (!m_selectedSeries)
        m_episodesModel.clear();
    else
        m_episodesModel.showAll(seasonEpisodes());
    emit changed();
}

// The season is not checked against m_seasons: where there are seasons, an unknown one leaves the
// list empty.
void SeriesEpisodes::selectSeason(const QString &season)
{
    m_selectedSeason = season;
    refresh();
}

void SeriesEpisodes::toggleSeriesInfo()
{
    m_seriesInfoExpanded = !m_seriesInfoExpanded;
    emit changed();
}

QString SeriesEpisodes::episodeNumber(int row) const
{
    return m_episodesModel.data(m_episodesModel.index(row), EntryListModel::EpisodeNumberRole)
        .toString();
}

QString SeriesEpisodes::episodeTitle(int row) const
{
    const QString name =
        m_episodesModel.data(m_episodesModel.index(row), EntryListModel::NameRole).toString();
    return name.isEmpty() ? tr("Episode %1").arg(episodeNumber(row)) : name;
}

QString SeriesEpisodes::episodeSubtitle(int row) const
{
    if (m_seasons.size() < 2)
        return tr("Episode %1").arg(episodeNumber(row));
    const QString season =
        m_episodesModel.data(m_episodesModel.index(row), EntryListModel::SeasonRole).toString();
    return tr("Season %1 • Episode %2").arg(season, episodeNumber(row));
}

QVariantMap SeriesEpisodes::seriesInfo() const
{
    if (!m_selectedSeries)
        return {};
    const ChannelEntry &series = *m_selectedSeries;
    const QString rating = fieldText(series, QLatin1String("rating"));
    QStringList facts{fieldText(series, QLatin1String("genre")),
                      fieldText(series, QLatin1String("releaseDate"))};
    // A rating of "0" is treated as no rating. Genre "Drama", an empty release date and rating
    // "8.1" give "Drama · ⭐ 8.1".
    if (!rating.isEmpty() && rating != QLatin1String("0"))
        facts << QStringLiteral("⭐ ") + rating;
    facts.removeAll(QString());
    const QString plot = fieldText(series, QLatin1String("plot"));
    const QString cast = fieldText(series, QLatin1String("cast"));
    return {{QStringLiteral("visible"), !facts.isEmpty() || !plot.isEmpty() || !cast.isEmpty()},
            {QStringLiteral("name"), fieldText(series, QLatin1String("name"))},
            {QStringLiteral("logo"), fieldText(series, QLatin1String("logo"))},
            {QStringLiteral("facts"), facts.join(QStringLiteral(" · "))},
            {QStringLiteral("plot"), plot},
            {QStringLiteral("cast"), cast}};
}
