#pragma once

#include "services/channel_catalog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <optional>

// The dashboard's configuration call and its first playlist's channel call, sent by start-up as
// soon as it knows the device is signed in, so that the replies arrive while the window and the
// dashboard are still being built. The first dashboard created takes them over; each reply is
// handed over once, later loads call the service themselves.
class DashboardPreload : public QObject
{
    Q_OBJECT

public:
    // Sends the calls; a preload started earlier and not taken is dropped.
    static DashboardPreload *start();
    // The started preload, now owned by `owner`; null when none is waiting.
    static DashboardPreload *take(QObject *owner);

    // The preloaded configuration reply the first time, otherwise a call of its own.
    QCoro::Task<std::optional<QJsonObject>> config();
    // The preloaded entries when they are `playlistId`'s and not handed over yet, otherwise a
    // call of its own.
    QCoro::Task<SharedCatalog> channels(qint64 playlistId);

signals:
    void configArrived();
    void channelsArrived();

private:
    explicit DashboardPreload(QObject *parent);
    QCoro::Task<void> run();
    static std::optional<qint64> firstPlaylistId(const QJsonObject &config);

    std::optional<std::optional<QJsonObject>> m_config;
    bool m_configTaken = false;
    // The playlist whose entries were asked for, once the configuration named one.
    std::optional<qint64> m_channelsPlaylist;
    std::optional<SharedCatalog> m_channels;
    bool m_channelsTaken = false;
};
