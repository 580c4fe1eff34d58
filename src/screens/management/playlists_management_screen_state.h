#pragma once

#include "services/playlist_record.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The device's account details with the web control panel's sign-in QR code, and the
// playlists the service holds for the device, with deleting.
class PlaylistsManagementScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY playlistsChanged)
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY playlistsChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY accountChanged)
    Q_PROPERTY(QString password READ password NOTIFY accountChanged)
    Q_PROPERTY(QString panelUrl READ panelUrl NOTIFY accountChanged)
    Q_PROPERTY(QString loginUrl READ loginUrl NOTIFY loginUrlChanged)
    Q_PROPERTY(bool loginUrlLoading READ loginUrlLoading NOTIFY loginUrlChanged)

public:
    static constexpr qreal kTwoPaneWidth = 700;

    explicit PlaylistsManagementScreenState(QObject *parent = nullptr);

    // Two panes side by side from this body width on, one column below it.
    Q_INVOKABLE static bool twoPanesFor(qreal width) { return width >= kTwoPaneWidth; }
    // One row per playlist: id, name, isM3u, isActive ("is_active" is the number 1).
    static QVariantList rowsOf(const PlaylistList &playlists);

    bool loading() const { return m_loading; }
    QVariantList playlists() const { return rowsOf(m_playlists); }
    QString deviceId() const { return m_deviceId; }
    QString password() const { return m_password; }
    // The base address and "/panel" joined as they stand; empty without a base address.
    QString panelUrl() const;
    QString loginUrl() const { return m_loginUrl; }
    bool loginUrlLoading() const { return m_loginUrlLoading; }

    Q_INVOKABLE void loadPlaylists();
    Q_INVOKABLE void loadQrLoginUrl();
    // Runs after the user confirmed the deletion.
    Q_INVOKABLE void deletePlaylist(qint64 playlistId);
    // The add-playlist dialog stored a new playlist.
    Q_INVOKABLE void playlistAdded();

signals:
    void playlistsChanged();
    void accountChanged();
    void loginUrlChanged();
    // A brief message at the bottom of the window.
    void messageRequested(const QString &text);

private:
    QCoro::Task<void> fetchPlaylists();
    QCoro::Task<void> loadAccountInfo();
    QCoro::Task<void> fetchQrLoginUrl();
    QCoro::Task<void> handleDeletePlaylist(qint64 playlistId);

    bool m_loading = true;
    PlaylistList m_playlists;
    QString m_deviceId;
    QString m_baseUrl;
    QString m_password;
    QString m_loginUrl;
    bool m_loginUrlLoading = false;
    // Only the latest list load may show its result.
    quint64 m_playlistsGeneration = 0;
};
