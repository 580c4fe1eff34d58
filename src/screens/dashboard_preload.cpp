/*
 * Fetches the configuration and then the first playlist's channels ahead of the dashboard, and
 * hands each reply over once. run() stores a reply before emitting its signal, so config() and
 * channels() either find it or wait for that signal.
 */
#include "screens/dashboard_preload.h"

#include "services/api_service.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QJsonArray>
#include <QPointer>
#include <utility>

namespace {

QPointer<DashboardPreload> &waiting()
{
    static QPointer<DashboardPreload> preload;
    return preload;
}

} // namespace

DashboardPreload::DashboardPreload(QObject *parent) : QObject(parent) {}

DashboardPreload *DashboardPreload::start()
{
    delete waiting();
    waiting() = new DashboardPreload(QCoreApplication::instance());
    waiting()->run();
    return waiting();
}

DashboardPreload *DashboardPreload::take(QObject *owner)
{
    // Emptying the slot makes a second take() return null and keeps a later start() from deleting
    // an object that now has an owner.
    DashboardPreload *preload = std::exchange(waiting(), nullptr);
    if (preload)
        preload->setParent(owner);
    return preload;
}

std::optional<qint64> DashboardPreload::firstPlaylistId(const QJsonObject &config)
{
    // The dashboard makes the configuration's first playlist active on every start.
    for (const QJsonValue &item : config.value(QLatin1String("playlists")).toArray()) {
        if (item.isObject())
            return item.toObject().value(QLatin1String("id")).toInteger(-1);
    }
    return std::nullopt;
}

QCoro::Task<void> DashboardPreload::run()
{
    QPointer<DashboardPreload> self(this);
    std::optional<QJsonObject> config = co_await ApiService::fetchConfig();
    if (!self)
        co_return;
    // Fills the outer optional even when the request failed and the inner one is empty; config()
    // can thus tell a failed reply from one still on its way.
    m_config = config;
    // Set before the signal, because channels() compares against this id and may be called as soon
    // as the configuration is handed over.
    if (config)
        m_channelsPlaylist = firstPlaylistId(*config);
    emit configArrived();
    if (!m_channelsPlaylist)
        co_return;
    SharedCatalog catalog = co_await ApiService::fetchChannels(*m_channelsPlaylist);
    if (!self)
        co_return;
    m_channels = std::move(catalog);
    emit channelsArrived();
}

QCoro::Task<std::optional<QJsonObject>> DashboardPreload::config()
{
    // The flag is set before any waiting, so a second caller sends its own request instead of
    // waiting for a reply that goes to the first.
    if (std::exchange(m_configTaken, true))
        co_return co_await ApiService::fetchConfig();
    if (!m_config)
        co_await qCoro(this, &DashboardPreload::configArrived);
    co_return std::exchange(m_config, std::nullopt).value();
}

QCoro::Task<SharedCatalog> DashboardPreload::channels(qint64 playlistId)
{
    if (m_channelsTaken || m_channelsPlaylist != playlistId)
        co_return co_await ApiService::fetchChannels(playlistId);
    m_channelsTaken = true;
    if (!m_channels)
        co_await qCoro(this, &DashboardPreload::channelsArrived);
    // Not kept here: the dashboard may replace the list long before it lets this go.
    co_return std::exchange(m_channels, std::nullopt).value();
}
