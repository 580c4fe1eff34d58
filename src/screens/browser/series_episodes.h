#pragma once

#include "screens/browser/entry_list_model.h"
#include "services/channel_entry.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The series the browser shows the episodes of: the series itself with its facts (from the
// server for a series of an Xtream Codes playlist, from its grouped episodes otherwise), its
// seasons, the chosen season and that season's episodes.
class SeriesEpisodes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The browser owns its series and episodes.")
    Q_PROPERTY(bool hasSelectedSeries READ hasSelectedSeries NOTIFY changed)
    Q_PROPERTY(bool loadingEpisodes READ loadingEpisodes NOTIFY changed)
    Q_PROPERTY(QVariantMap seriesInfo READ seriesInfo NOTIFY changed)
    Q_PROPERTY(bool seriesInfoExpanded READ seriesInfoExpanded NOTIFY changed)
    Q_PROPERTY(QStringList seasons READ seasons NOTIFY changed)
    Q_PROPERTY(QString selectedSeason READ selectedSeasonText NOTIFY changed)
    Q_PROPERTY(EntryListModel *episodesModel READ episodesModel CONSTANT)

public:
    explicit SeriesEpisodes(QObject *parent = nullptr);

    void setPlaylistId(qint64 id) { m_playlistId = id; }

    bool hasSelectedSeries() const { return m_selectedSeries.has_value(); }
    const std::optional<ChannelEntry> &selectedSeries() const { return m_selectedSeries; }
    bool loadingEpisodes() const { return m_loadingEpisodes; }
    QVariantMap seriesInfo() const;
    bool seriesInfoExpanded() const { return m_seriesInfoExpanded; }
    QStringList seasons() const { return m_seasons; }
    QString selectedSeasonText() const { return m_selectedSeason.value_or(QString()); }
    EntryListModel *episodesModel() { return &m_episodesModel; }
    // Names the shown season's list, so that a new season starts at its top.
    QString listId() const;

    // Opens a series: one of the server's (no address, an identifier) after asking for its
    // episodes, any other at once with the episodes it carries. opened() follows on success.
    QCoro::Task<void> open(ChannelEntry record);
    // Leaves the episodes: the seasons go, the series stays named in the path.
    void leave();
    // No series any more.
    void forget();
    // The episodes of the chosen season (all of them without seasons).
    ChannelList seasonEpisodes() const;
    // Rebuilds the shown episodes, for instance after a language change.
    void refresh();

    Q_INVOKABLE void selectSeason(const QString &season);
    Q_INVOKABLE void toggleSeriesInfo();
    // The two lines of an episode row.
    Q_INVOKABLE QString episodeTitle(int row) const;
    Q_INVOKABLE QString episodeSubtitle(int row) const;

signals:
    void changed();
    // The episodes of a series are ready to be shown.
    void opened();
    void messageRequested(const QString &text);

private:
    void openGrouped(const ChannelEntry &record);
    void showServerSeries(const ChannelEntry &seriesEntry, const QJsonObject &reply);
    QString episodeNumber(int row) const;

    qint64 m_playlistId = 0;
    std::optional<ChannelEntry> m_selectedSeries;
    bool m_loadingEpisodes = false;
    bool m_seriesInfoExpanded = false;
    std::optional<QString> m_selectedSeason;
    QStringList m_seasons;
    EntryListModel m_episodesModel;
};
