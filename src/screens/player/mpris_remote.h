#pragma once

#include "screens/player/player_screen_state.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The player page as a desktop media player (MPRIS, org.mpris.MediaPlayer2 and its .Player
// interface under the bus name org.mpris.MediaPlayer2.tavrin-player): media keys, panel widgets
// and tools like playerctl drive the page through the same operations its buttons use, and read
// what its overlay shows. The name is held from the moment the page is given until it closes.
class MprisRemote : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PlayerScreenState *player READ player WRITE setPlayer NOTIFY playerChanged)
    // Whether the bus name is held.
    Q_PROPERTY(bool registered READ isRegistered NOTIFY registeredChanged)

public:
    static constexpr auto kServiceName = "org.mpris.MediaPlayer2.tavrin-player";
    static constexpr auto kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr auto kPlayerInterface = "org.mpris.MediaPlayer2.Player";

    explicit MprisRemote(QObject *parent = nullptr);
    ~MprisRemote() override;

    PlayerScreenState *player() const { return m_player; }
    void setPlayer(PlayerScreenState *player);
    bool isRegistered() const { return m_registered; }

    // What the .Player interface reports.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    qint64 positionMicroseconds() const;
    double volume() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canSeek() const;

    // What the interfaces are asked to do.
    void raise();
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void seek(qint64 offsetMicroseconds);
    void setPosition(const QDBusObjectPath &trackId, qint64 positionMicroseconds);

signals:
    void playerChanged();
    void registeredChanged();
    // Stop leaves the player; the view leaves the page.
    void stopRequested();
    // The position jumped (a seek), in microseconds.
    void seeked(qint64 positionMicroseconds);

private:
    bool isOpen() const;
    QDBusObjectPath trackId() const;
    QString currentCategory() const;
    void seekTo(double seconds);
    void follow(PlayerScreenState *player);
    QVariantMap playerProperties() const;
    void publishChanges();
    void registerOnBus();
    bool claimName(QDBusConnection &bus);
    void unregisterFromBus();

    QPointer<PlayerScreenState> m_player;
    QVariantMap m_published;
    bool m_registered = false;
    QString m_serviceName;
};
