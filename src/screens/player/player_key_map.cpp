/*
 * Maps a key to an action without keeping any state. An open drawer and the bare page have
 * separate tables, so a key the drawer does not use is ignored instead of falling through to the
 * page. For example, F11 toggles full screen on the page but does nothing while the drawer is
 * open.
 */
#include "screens/player/player_key_map.h"

namespace {

bool isDrawerKey(int key)
{
    // A remote's menu key arrives as the context-menu key.
    return key == Qt::Key_Menu;
}

bool isConfirmKey(int key)
{
    // Qt reports the main Return key and the keypad's Enter as different keys, so both are listed.
    return key == Qt::Key_Select || key == Qt::Key_Enter || key == Qt::Key_Return ||
           key == Qt::Key_Space;
}

bool isPlaybackKey(int key)
{
    return key == Qt::Key_MediaTogglePlayPause || key == Qt::Key_MediaPlay ||
           key == Qt::Key_MediaPause;
}

} // namespace

PlayerKeyMap::Action PlayerKeyMap::actionFor(const Context &context, int key, bool autoRepeat)
{
    if (autoRepeat)
        return Action::ignore;
    return context.drawerOpen ? drawerAction(context, key) : pageAction(context, key);
}

PlayerKeyMap::Action PlayerKeyMap::drawerAction(const Context &context, int key)
{
    // Tested before the search field so that the drawer can still be closed while the user types.
    if (isDrawerKey(key) || key == Qt::Key_Escape)
        return Action::closeDrawer;
    // Every other key belongs to the text field. Space, for instance, must type a blank and not
    // activate the selected row.
    if (context.searchFocused)
        return Action::ignore;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_ChannelUp:
        return Action::drawerUp;
    case Qt::Key_Down:
    case Qt::Key_ChannelDown:
        return Action::drawerDown;
    default:
        return isConfirmKey(key) ? Action::activateDrawerSelection : Action::ignore;
    }
}

// Up is the next entry and Down the previous one, as on a remote's channel keys. Seeking keys
// on a live page walk the top bar instead, or go on.
PlayerKeyMap::Action PlayerKeyMap::pageAction(const Context &context, int key)
{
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
        return context.live ? Action::headerFocusForward : Action::seekForward;
    case Qt::Key_Left:
        return context.live ? Action::headerFocusBackward : Action::seekBackward;
    case Qt::Key_AudioForward:
        // Unlike the arrows, these keys never move through the top bar, so a live page ignores
        // them.
        return context.live ? Action::ignore : Action::seekForward;
    case Qt::Key_AudioRewind:
        return context.live ? Action::ignore : Action::seekBackward;
    case Qt::Key_F11:
        return Action::toggleFullScreen;
    default:
        break;
    }
    if (isDrawerKey(key))
        return Action::toggleDrawer;
    // A focused button takes the confirm keys first: Space activates it, and pauses or resumes
    // only when the top bar has no focus.
    if (isConfirmKey(key))
        return context.headerFocused ? Action::activateHeaderButton : Action::togglePause;
    // Past this line the key is one of the three playback keys and the top bar has no focus. The
    // final return relies on that: what is neither play nor pause must be the toggle key.
    if (!isPlaybackKey(key) || context.headerFocused)
        return Action::ignore;
    if (key == Qt::Key_MediaPlay)
        return Action::play;
    return key == Qt::Key_MediaPause ? Action::pause : Action::togglePause;
}
