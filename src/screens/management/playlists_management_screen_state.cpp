/*
 * Loads and keeps what the playlist management page shows: the playlists, the account details and
 * the login link. The constructor starts the three loads independently, and each announces its own
 * result, so they may finish in any order. Adding or deleting a playlist leads back to
 * loadPlaylists(), so the rows always come from the service's answer. Every coroutine checks after
 * its wait that the object still exists before touching a member.
 */
#include "screens/management/playlists_management_screen_state.h"

#include "services/api_service.h"

#include <QJsonValue>
#include <QPointer>

PlaylistsManagementScreenState::PlaylistsManagementScreenState(QObject *parent) : QObject(parent)
{
    loadPlaylists();
    loadAccountInfo();
    loadQrLoginUrl();
}

QVariantList PlaylistsManagementScreenState::rowsOf(const PlaylistList &playlists)
{
    QVariantList rows;
    for (const PlaylistRecord &playlist : playlists) {
        // The number 1 alone marks a playlist as active; a JSON true is not a double and leaves
        // the row inactive.
        const QJsonValue active = playlist.value(QLatin1String("is_active"));
        rows << QVariantMap{
            {QStringLiteral("id"), playlist.value(QLatin1String("id")).toVariant()},
            {QStringLiteral("name"), playlist.value(QLatin1String("name")).toString()},
            {QStringLiteral("isM3u"),
             playlist.value(QLatin1String("type")) == QJsonValue(QStringLiteral("m3u_url"))},
            {QStringLiteral("isActive"), active.isDouble() && active.toDouble() == 1.0},
        };
    }
    return rows;
}

QString PlaylistsManagementScreenState::panelUrl() const
{
    // Stays empty until loadAccountInfo() has stored the base URL, so no bare "/panel" is ever
    // given out.
    return m_baseUrl.isEmpty() ? QString() : m_baseUrl + QStringLiteral("/panel");
}

void PlaylistsManagementScreenState::loadPlaylists()
{
    fetchPlaylists();
}

void PlaylistsManagementScreenState::loadQrLoginUrl()
{
    // A request made during a running fetch is dropped. The coroutine sets the flag before its
    // first wait, so it already holds when this call returns.
    if (!m_loginUrlLoading)
        fetchQrLoginUrl();
}

void PlaylistsManagementScreenState::deletePlaylist(qint64 playlistId)
{
    handleDeletePlaylist(playlistId);
}

void PlaylistsManagementScreenState::playlistAdded()
{
    emit messageRequested(tr("Playlist added successfully"));
    loadPlaylists();
}

QCoro::Task<void> PlaylistsManagementScreenState::fetchPlaylists()
{
    QPointer self(this);
    // Playlist loads may overlap, and the last one started wins. If load 1 answers after load 2
    // has begun, its generation 1 no longer matches 2: its rows are dropped and m_loading stays
    // set until load 2 ends.
    const quint64 generation = ++m_playlistsGeneration;
    m_loading = true;
    // Announces the loading state; m_playlists still holds the previous rows during the wait.
    emit playlistsChanged();
    PlaylistList playlists = co_await ApiService::fetchPlaylistsFull();
    // The order matters: the generation is a member and may be read only once self is known to be
    // alive.
    if (!self || generation != m_playlistsGeneration)
        co_return;
    m_playlists = std::move(playlists);
    m_loading = false;
    emit playlistsChanged();
}

QCoro::Task<void> PlaylistsManagementScreenState::loadAccountInfo()
{
    QPointer self(this);
    const QString deviceId = ApiService::getActiveDeviceId().value_or(QString());
    const QString baseUrl = ApiService::getBaseUrl();
    const std::optional<QString> password = co_await ApiService::getSavedPassword();
    if (!self)
        co_return;
    // The values read before the wait are stored together with the password, so one signal covers
    // all three.
    m_deviceId = deviceId;
    m_baseUrl = baseUrl;
    m_password = password.value_or(QString());
    emit accountChanged();
}

QCoro::Task<void> PlaylistsManagementScreenState::fetchQrLoginUrl()
{
    QPointer self(this);
    m_loginUrlLoading = true;
    emit loginUrlChanged();
    const QVariantMap reply = co_await ApiService::getQrLoginUrl();
    if (!self)
        co_return;
    const QVariant link = reply.value(QStringLiteral("login_url"));
    const bool succeeded = reply.value(QStringLiteral("success")) == QVariant(true) &&
                           link.typeId() == QMetaType::QString;
    // Success without a string link counts as a failure, and any failure also clears the link from
    // an earlier fetch.
    m_loginUrl = succeeded ? link.toString() : QString();
    m_loginUrlLoading = false;
    emit loginUrlChanged();
}

QCoro::Task<void> PlaylistsManagementScreenState::handleDeletePlaylist(qint64 playlistId)
{
    QPointer self(this);
    const bool deleted = co_await ApiService::deletePlaylist(playlistId);
    if (!self)
        co_return;
    // On failure the list is left as it is, without a reload.
    if (!deleted) {
        emit messageRequested(QStringLiteral("Failed to delete playlist"));
        co_return;
    }
    emit messageRequested(tr("Playlist deleted successfully"));
    // The deleted row stays in m_playlists until this reload answers.
    loadPlaylists();
}
