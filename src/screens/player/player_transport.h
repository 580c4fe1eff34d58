#pragma once

#include "screens/player/playback_session.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Play, pause and seek for the buttons, the seek bar, the keys and the media keys, on the
// session's current engine: besides the session and the engine bridge, the only part of the
// page that drives the engine. Without an engine, while a reopen runs, nothing happens.
class PlayerTransport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its transport.")

public:
    explicit PlayerTransport(PlaybackSession *session, QObject *parent = nullptr);

    Q_INVOKABLE void seekBackward();
    Q_INVOKABLE void seekForward();
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void togglePause();
    void play();
    void pause();
    // The page went to the background: a playing stream waits for the user.
    void pauseIfPlaying();
    Q_INVOKABLE QString formatDuration(double seconds) const;

private:
    MpvEngine *engine() const { return m_session->engine(); }

    PlaybackSession *m_session;
};
