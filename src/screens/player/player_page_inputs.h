#pragma once

#include "player/mpv_engine.h"
#include "player/video_surface.h"
#include "services/channel_selection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What the player page was opened with: the entry to play, its kind, the sibling list to move
// through, and a preview's running engine to take over. The view sets them while it makes the
// page; they stay fixed after that.
class PlayerPageInputs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its inputs.")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QVariant playlistId READ playlistId WRITE setPlaylistId NOTIFY changed)
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY changed)
    Q_PROPERTY(QVariant channels READ channelsValue WRITE setChannels NOTIFY changed)
    Q_PROPERTY(int initialIndex READ initialIndex WRITE setInitialIndex NOTIFY changed)
    Q_PROPERTY(QVariant logo READ logoValue WRITE setLogo NOTIFY changed)
    Q_PROPERTY(MpvEngine *existingPlayer READ existingPlayer WRITE setExistingPlayer NOTIFY changed)
    Q_PROPERTY(VideoSurface *existingController READ existingController WRITE setExistingController
                   NOTIFY changed)
    Q_PROPERTY(bool isLive READ isLive NOTIFY changed)
    Q_PROPERTY(bool hasChannels READ hasChannels NOTIFY changed)

public:
    using QObject::QObject;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString url() const { return m_url; }
    void setUrl(const QString &url);
    QVariant playlistId() const { return m_playlistId; }
    qint64 playlistNumber() const { return m_playlistId.toLongLong(); }
    void setPlaylistId(const QVariant &id);
    QString contentType() const { return m_contentType; }
    void setContentType(const QString &type);
    const ChannelSelection &channels() const { return m_channels; }
    QVariant channelsValue() const { return QVariant::fromValue(m_channels); }
    // The browser hands over positions in its catalogue; a page opened from script may give a
    // list of entries.
    void setChannels(const QVariant &channels);
    int initialIndex() const { return m_initialIndex; }
    void setInitialIndex(int index);
    const std::optional<QString> &logo() const { return m_logo; }
    QVariant logoValue() const { return m_logo ? QVariant(*m_logo) : QVariant(); }
    void setLogo(const QVariant &logo);
    MpvEngine *existingPlayer() const { return m_existingPlayer; }
    void setExistingPlayer(MpvEngine *engine);
    VideoSurface *existingController() const { return m_existingController; }
    void setExistingController(VideoSurface *surface);

    bool isLive() const { return m_contentType == QLatin1String("live"); }
    bool hasChannels() const { return !m_channels.isEmpty(); }

signals:
    void changed();
    // The parts that index the list or ask per playlist take these as they come.
    void channelsChanged(const ChannelSelection &channels);
    void playlistIdChanged(qint64 playlistId);

private:
    QString m_name;
    QString m_url;
    QVariant m_playlistId;
    QString m_contentType;
    ChannelSelection m_channels;
    int m_initialIndex = 0;
    std::optional<QString> m_logo;
    QPointer<MpvEngine> m_existingPlayer;
    QPointer<VideoSurface> m_existingController;
};
