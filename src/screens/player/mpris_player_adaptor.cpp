/*
 * Answers the D-Bus player interface by passing each property read and method call straight to
 * MprisRemote. It keeps no playback state and makes no checks of its own; whether a call is
 * possible at the moment is decided in the remote.
 */
#include "screens/player/mpris_player_adaptor.h"

#include "screens/player/mpris_remote.h"

// The remote is also the QObject parent, so it owns this adaptor and m_remote stays valid for the
// adaptor's life. Qt exports an adaptor together with its parent object, and its signals go out on
// the bus, which is how seeked() reaches clients as Seeked.
MprisPlayerAdaptor::MprisPlayerAdaptor(MprisRemote *remote)
    : QDBusAbstractAdaptor(remote), m_remote(remote)
{
    connect(remote, &MprisRemote::seeked, this, &MprisPlayerAdaptor::Seeked);
}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_remote->playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return m_remote->metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_remote->volume();
}

qlonglong MprisPlayerAdaptor::position() const
{
    return m_remote->positionMicroseconds();
}

bool MprisPlayerAdaptor::canGoNext() const
{
    return m_remote->canGoNext();
}

bool MprisPlayerAdaptor::canGoPrevious() const
{
    return m_remote->canGoPrevious();
}

bool MprisPlayerAdaptor::canPlay() const
{
    return m_remote->canPlay();
}

bool MprisPlayerAdaptor::canSeek() const
{
    return m_remote->canSeek();
}

void MprisPlayerAdaptor::Next()
{
    m_remote->next();
}

void MprisPlayerAdaptor::Previous()
{
    m_remote->previous();
}

void MprisPlayerAdaptor::Pause()
{
    m_remote->pause();
}

void MprisPlayerAdaptor::PlayPause()
{
    m_remote->playPause();
}

void MprisPlayerAdaptor::Stop()
{
    m_remote->stop();
}

void MprisPlayerAdaptor::Play()
{
    m_remote->play();
}

void MprisPlayerAdaptor::Seek(qlonglong Offset)
{
    m_remote->seek(Offset);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath &TrackId, qlonglong Position)
{
    m_remote->setPosition(TrackId, Position);
}
