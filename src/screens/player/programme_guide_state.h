#pragma once

#include "player/playback_timer.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>

// The programme guide of the playing live channel: asked of the service a little after the
// channel starts, shown as one card per programme in a panel along the bottom of the page, and
// the title of the programme now playing under the channel's name. It holds no engine: the
// page tells it which channel plays.
class ProgrammeGuideState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its programme guide.")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY guideChanged)
    Q_PROPERTY(bool estimated READ isEstimated NOTIFY guideChanged)
    Q_PROPERTY(bool showsCards READ showsCards NOTIFY guideChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY guideChanged)
    Q_PROPERTY(QString nowPlayingTitle READ nowPlayingTitle NOTIFY guideChanged)

public:
    static constexpr std::chrono::milliseconds kFirstFetchDelay{2000};
    // The service's mark of a schedule it estimated itself.
    static constexpr auto kEstimatedSource = "m3u_mock";

    explicit ProgrammeGuideState(std::unique_ptr<PlaybackTimer> timer = nullptr,
                                 QObject *parent = nullptr);
    ~ProgrammeGuideState() override;

    // The identifier of a stream in the guide request: the digits after "/live/<a>/<b>/" of an
    // Xtream address, else the last path segment without its extension.
    static QString extractStreamId(const QString &url);
    // A programme's start as HH:MM: zoned times in UTC, local ones as written; a text that is
    // no date and time shows its first five characters.
    static QString formatEpgTime(const QString &text);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    bool isLoading() const { return m_loading; }
    QList<QJsonObject> programs() const { return m_programs; }
    QString source() const { return m_source; }
    bool isEstimated() const;
    // While the guide is asked for, an empty row of cards stands in for "no programme info".
    bool showsCards() const { return m_loading || !m_programs.isEmpty(); }
    QVariantList cards() const;
    QString nowPlayingTitle() const;
    bool hasActiveTimer() const { return m_fetchTimer->isActive(); }

    // A live channel starts: what the guide showed goes, and a reply still on its way for the
    // previous channel will be dropped.
    void startChannel(const QString &url, qint64 playlistId);
    // An engine was created. The first one of a channel started since has the guide asked for
    // after kFirstFetchDelay; reopens by recovery ask nothing.
    void engineCreated();
    // The guide panel opens; with nothing to show it asks at once.
    void openPanel();
    Q_INVOKABLE void closePanel() { setOpen(false); }
    // The page goes: no request goes out any more and no reply changes anything.
    void stop();
    QCoro::Task<void> fetchEpg();

signals:
    void openChanged();
    void guideChanged();

private:
    std::unique_ptr<PlaybackTimer> m_fetchTimer;
    bool m_open = false;
    bool m_stopped = false;
    bool m_loading = false;
    bool m_fetchDue = false;
    QString m_url;
    qint64 m_playlistId = 0;
    // Counts channel starts: a reply for an earlier one is not shown.
    int m_channelGeneration = 0;
    QList<QJsonObject> m_programs;
    QString m_source;
};
