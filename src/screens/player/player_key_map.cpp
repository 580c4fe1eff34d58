#include "screens/player/player_key_map.h"

PlayerKeyMap::Action PlayerKeyMap::actionFor(int key, bool autoRepeat, bool live)
{
    if (autoRepeat)
        return Action::none;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_ChannelUp:
    case Qt::Key_MediaNext:
        return Action::nextEntry;
    case Qt::Key_Down:
    case Qt::Key_ChannelDown:
    case Qt::Key_MediaPrevious:
        return Action::previousEntry;
    case Qt::Key_Right:
    case Qt::Key_AudioForward:
        return live ? Action::none : Action::seekForward;
    case Qt::Key_Left:
    case Qt::Key_AudioRewind:
        return live ? Action::none : Action::seekBackward;
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
        return Action::togglePause;
    case Qt::Key_F11:
        return Action::toggleFullScreen;
    default:
        return Action::none;
    }
}
