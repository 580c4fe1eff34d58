/*
 * Turns key presses and top-bar buttons into calls on the panel states or into signals for the
 * page. A key passes from handleKey() through PlayerKeyMap, which picks an action from a snapshot
 * of what is open and focused, to perform(), which carries it out. The entry kind set by
 * setEntryKind() feeds both that snapshot and the set of buttons offered in the top bar.
 */
#include "screens/player/player_key_dispatcher.h"

PlayerKeyDispatcher::PlayerKeyDispatcher(const Panels &panels, QObject *parent)
    : QObject(parent), m_panels(panels)
{
    // The audio and subtitle buttons depend on the tracks, which can change after the entry kind
    // is set, so the offer is worked out again.
    connect(m_panels.tracks, &TrackState::tracksChanged, this,
            &PlayerKeyDispatcher::updateHeaderOffer);
}

void PlayerKeyDispatcher::setEntryKind(bool live, bool hasChannels)
{
    m_live = live;
    m_hasChannels = hasChannels;
    updateHeaderOffer();
}

void PlayerKeyDispatcher::updateHeaderOffer()
{
    // The values are matched by position and are all flags, so a swapped pair may still compile.
    m_panels.headerFocus->setOffer({m_live, m_hasChannels, m_panels.tracks->audioChoiceOffered(),
                                    m_panels.tracks->subtitlesOffered()});
}

PlayerKeyMap::Context PlayerKeyDispatcher::keyContext() const
{
    // Filled by position in the order of Context's fields: drawer open, search focused, live,
    // header focused. All four are bool, so the compiler would not notice a swap.
    return {m_panels.drawer->isOpen(), m_panels.drawer->isSearchFocused(), m_live,
            m_panels.headerFocus->isFocused()};
}

bool PlayerKeyDispatcher::handleKey(int key, bool autoRepeat)
{
    // A held key returns before activity() is emitted, so repeats do not count as activity, and it
    // is reported as unused.
    if (autoRepeat)
        return false;
    // Emitted before the action is known, so even a key that turns out to be ignored counts as
    // activity.
    emit activity();
    const PlayerKeyMap::Action action = PlayerKeyMap::actionFor(keyContext(), key, autoRepeat);
    perform(action);
    // The result depends on the action chosen, not on its effect: nextEntry without channels emits
    // no request but still counts as used.
    return PlayerKeyMap::isHandled(action);
}

void PlayerKeyDispatcher::perform(PlayerKeyMap::Action action)
{
    using Action = PlayerKeyMap::Action;
    switch (action) {
    case Action::ignore:
        break;
    case Action::closeDrawer:
        m_panels.drawer->close();
        break;
    case Action::drawerUp:
        m_panels.drawer->moveSelection(-1);
        break;
    case Action::drawerDown:
        m_panels.drawer->moveSelection(+1);
        break;
    case Action::activateDrawerSelection:
        m_panels.drawer->activateSelection(true);
        break;
    case Action::nextEntry:
        // Focus leaves the top bar even when there are no channels and no request follows.
        m_panels.headerFocus->leave();
        if (m_hasChannels)
            emit nextEntryRequested();
        break;
    case Action::previousEntry:
        m_panels.headerFocus->leave();
        if (m_hasChannels)
            emit previousEntryRequested();
        break;
    case Action::seekForward:
        emit seekForwardRequested();
        break;
    case Action::seekBackward:
        emit seekBackwardRequested();
        break;
    case Action::headerFocusForward:
        m_panels.headerFocus->moveForward();
        break;
    case Action::headerFocusBackward:
        m_panels.headerFocus->moveBackward();
        break;
    case Action::activateHeaderButton:
        // The button is optional, so nothing is activated when none has the focus.
        if (const std::optional<HeaderFocus::Button> button = m_panels.headerFocus->focusedButton())
            activateHeaderButton(*button);
        break;
    case Action::togglePause:
        emit togglePauseRequested();
        break;
    case Action::play:
        emit playRequested();
        break;
    case Action::pause:
        emit pauseRequested();
        break;
    case Action::toggleDrawer:
        if (m_hasChannels)
            emit drawerToggleRequested();
        break;
    case Action::toggleFullScreen:
        emit fullScreenToggleRequested();
        break;
    }
}

void PlayerKeyDispatcher::activateHeaderButton(int button)
{
    // The guide and the channel list only send their request from here. The other buttons act on a
    // panel state directly and emit activity() themselves, because a click arrives here without
    // passing through handleKey().
    switch (static_cast<HeaderFocus::Button>(button)) {
    case HeaderFocus::Guide:
        emit guideToggleRequested();
        return;
    case HeaderFocus::ChannelList:
        emit drawerToggleRequested();
        return;
    case HeaderFocus::AudioTrack:
        emit activity();
        m_panels.tracks->showAudioPicker();
        return;
    case HeaderFocus::Subtitles:
        emit activity();
        m_panels.tracks->showSubtitlePicker();
        return;
    case HeaderFocus::Fit:
        emit activity();
        m_panels.controls->cycleFit();
        return;
    case HeaderFocus::Diagnostics:
        emit activity();
        m_panels.diagnostics->toggleDiagnosticsPanel();
        return;
    }
}
