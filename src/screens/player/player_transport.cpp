/*
 * Passes play, pause and seek requests to the engine the session holds at that moment. The engine
 * is looked up again on each call and not stored, since the session may replace it.
 */
#include "screens/player/player_transport.h"

#include "screens/player/overlay_values.h"

#include <algorithm>

PlayerTransport::PlayerTransport(PlaybackSession *session, QObject *parent)
    : QObject(parent), m_session(session)
{}

void PlayerTransport::seekBackward()
{
    if (engine())
        engine()->seek(OverlayValues::seekBackwardTarget(engine()->position()));
}

void PlayerTransport::seekForward()
{
    // The target is not capped by the duration: from 95 seconds it is 105.
    if (engine())
        engine()->seek(engine()->position() + 10.0);
}

void PlayerTransport::seekTo(double seconds)
{
    // A negative target becomes the start of the stream.
    if (engine())
        engine()->seek(std::max(seconds, 0.0));
}

void PlayerTransport::togglePause()
{
    if (engine())
        engine()->togglePause();
}

void PlayerTransport::play()
{
    if (engine())
        engine()->play();
}

void PlayerTransport::pause()
{
    if (engine())
        engine()->pause();
}

void PlayerTransport::pauseIfPlaying()
{
    if (engine() && engine()->isPlaying())
        engine()->pause();
}

QString PlayerTransport::formatDuration(double seconds) const
{
    // The cast drops the fraction, so 59.9 is shown as 59 seconds.
    return OverlayValues::formatDuration(std::chrono::seconds(static_cast<qint64>(seconds)));
}
