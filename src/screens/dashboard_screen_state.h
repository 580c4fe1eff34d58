#pragma once

#include "services/announcement_record.h"
#include "services/channel_catalog.h"
#include "services/channel_entry.h"
#include "services/channel_selection.h"
#include "services/playlist_record.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class DashboardPreload;

// The home screen: one tile per kind of content of the active playlist, the shortcuts, the
// service's announcement and the device identifier. Loads the playlists and the active
// playlist's entries and hands them to the screens it opens.
class DashboardScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(QVariantList playlists READ playlists NOTIFY playlistsChanged)
    Q_PROPERTY(bool hasActivePlaylist READ hasActivePlaylist NOTIFY activePlaylistChanged)
    Q_PROPERTY(qint64 activePlaylistId READ activePlaylistId NOTIFY activePlaylistChanged)
    Q_PROPERTY(QString activePlaylistName READ activePlaylistName NOTIFY activePlaylistChanged)
    Q_PROPERTY(QString playlistBarLabel READ playlistBarLabel NOTIFY playlistShortcutChanged)
    Q_PROPERTY(int activePlaylistRow READ activePlaylistRow NOTIFY playlistShortcutChanged)
    Q_PROPERTY(int liveCount READ liveCount NOTIFY countsChanged)
    Q_PROPERTY(int movieCount READ movieCount NOTIFY countsChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY countsChanged)
    Q_PROPERTY(QString contentFilter READ contentFilter NOTIFY contentFilterChanged)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY tilesChanged)
    Q_PROPERTY(QVariantMap announcement READ announcement NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerContent READ bannerContent NOTIFY bannerChanged)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileAreaWidth READ tileAreaWidth WRITE setTileAreaWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY layoutChanged)
    Q_PROPERTY(bool landscape READ landscape NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileHeight READ tileHeight NOTIFY layoutChanged)

public:
    static constexpr qreal kReferenceSide = 390;
    static constexpr qreal kMinScale = 0.82;
    static constexpr qreal kMaxScale = 1.0;
    static constexpr qreal kTileGap = 12;
    static constexpr qreal kMaxTileWidth = 190;
    static constexpr qreal kTileAspect = 0.78;
    static constexpr qreal kMinTileAspect = 0.65;
    static constexpr qreal kMaxTileAspect = 0.95;

    explicit DashboardScreenState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString deviceId() const { return m_deviceId; }
    QVariantList playlists() const;
    bool hasActivePlaylist() const { return m_activePlaylistId.has_value(); }
    qint64 activePlaylistId() const { return m_activePlaylistId.value_or(-1); }
    QString activePlaylistName() const { return m_activePlaylistName.value_or(QString()); }
    QString playlistBarLabel() const;
    // The active playlist's row in `playlists`, or -1.
    int activePlaylistRow() const;
    int liveCount() const { return m_liveCount; }
    int movieCount() const { return m_movieCount; }
    int seriesCount() const { return m_seriesCount; }
    QString contentFilter() const { return m_contentFilter; }
    QVariantList tiles() const;
    QVariantMap announcement() const { return m_announcement.toVariantMap(); }
    QString bannerKind() const;
    QString bannerTitle() const;
    QString bannerContent() const;
    bool bannerVisible() const { return m_bannerVisible; }
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    qreal tileAreaWidth() const { return m_tileAreaWidth; }
    void setTileAreaWidth(qreal width);
    qreal scale() const;
    bool landscape() const { return m_viewSize.width() > m_viewSize.height(); }
    qreal tileWidth() const;
    qreal tileHeight() const;

    const ChannelSelection &channels() const { return m_channels; }
    const ChannelList &favorites() const { return m_favorites; }
    const QJsonObject &device() const { return m_device; }
    // The tile kinds shown under the content filter, in order.
    QStringList tileKinds() const;

    static qreal scaleFor(const QSizeF &viewSize);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void selectPlaylist(qint64 playlistId);
    Q_INVOKABLE void openTile(const QString &kind);
    Q_INVOKABLE void openFavorites();
    Q_INVOKABLE void openManagement();
    Q_INVOKABLE void openSettings();
    // Playlist management was closed: its changes may have removed the active playlist.
    Q_INVOKABLE void managementClosed();
    // The page is on top again: what a page opened from here changed shows at once.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void closeBanner();
    Q_INVOKABLE void exitApplication();

signals:
    void loadingChanged();
    void deviceIdChanged();
    void playlistsChanged();
    void activePlaylistChanged();
    void playlistShortcutChanged();
    void countsChanged();
    void contentFilterChanged();
    void tilesChanged();
    void bannerChanged();
    void layoutChanged();
    // A tile was chosen while no playlist is active.
    void playlistRequired();
    // The view pushes `screen` ("PlaylistScreen", "FavoritesScreen", ...) with `arguments`.
    void screenRequested(const QString &screen, const QVariantMap &arguments);

private:
    // The service's calls, or the replies of the calls start-up sent ahead.
    QCoro::Task<std::optional<QJsonObject>> fetchConfig();
    QCoro::Task<SharedCatalog> fetchChannels(qint64 playlistId);
    QCoro::Task<void> runFullLoad();
    QCoro::Task<void> loadPlaylistDetails(qint64 playlistId, bool silent);
    QCoro::Task<void> refreshPlaylists();
    QCoro::Task<void> checkAnnouncement();
    void loadContentFilter();
    void setLoading(bool loading);
    void setDeviceId(const QString &deviceId);
    void setPlaylists(PlaylistList playlists);
    void setActivePlaylist(std::optional<qint64> id, std::optional<QString> name);
    void activateFirstPlaylist();
    bool containsPlaylist(qint64 playlistId) const;
    void showChannels(const SharedCatalog &catalog, ChannelList favorites);
    void reloadFavorites();
    void retranslate();
    QVariant activePlaylistIdArgument() const;
    QString activePlaylistNameArgument() const;
    static QString interfaceLanguage();

    // The calls start-up sent ahead for the first dashboard; null for any other.
    QPointer<DashboardPreload> m_preload;
    bool m_loading = true;
    QString m_deviceId;
    PlaylistList m_playlists;
    std::optional<qint64> m_activePlaylistId;
    std::optional<QString> m_activePlaylistName;
    // The active playlist's catalogue, handed to the pages it opens as it is.
    ChannelSelection m_channels;
    int m_liveCount = 0;
    int m_movieCount = 0;
    int m_seriesCount = 0;
    ChannelList m_favorites;
    QString m_contentFilter = QStringLiteral("all");
    QJsonObject m_device;
    AnnouncementRecord m_announcement;
    bool m_bannerVisible = false;
    // Set while playlist management is open; its closing refreshes the playlists.
    bool m_managementOpen = false;
    QSizeF m_viewSize;
    qreal m_tileAreaWidth = 0;
    // Only the latest playlist details load may show its result: a slower load for a
    // playlist chosen earlier must not overwrite the one chosen last.
    quint64 m_detailsGeneration = 0;
};
