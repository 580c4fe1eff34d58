#pragma once

#include "screens/player/channel_drawer_state.h"
#include "screens/player/diagnostics_state.h"
#include "screens/player/header_focus.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/player_key_map.h"
#include "screens/player/track_state.h"

#include <QObject>

// The player page's keys and top-bar buttons: turns a key into its action for what is open and
// focused, and carries it out. Actions inside a panel go straight to that panel's state; what
// needs the engine or the playing entry goes out as an intent the page carries out.
class PlayerKeyDispatcher : public QObject
{
    Q_OBJECT

public:
    // The panel states the keys reach; owned by the page.
    struct Panels
    {
        ChannelDrawerState *drawer = nullptr;
        HeaderFocus *headerFocus = nullptr;
        TrackState *tracks = nullptr;
        OverlayControls *controls = nullptr;
        DiagnosticsState *diagnostics = nullptr;
    };

    PlayerKeyDispatcher(const Panels &panels, QObject *parent = nullptr);

    // What the page plays decides which keys and buttons mean something.
    void setEntryKind(bool live, bool hasChannels);

    // True when the key was used.
    bool handleKey(int key, bool autoRepeat);
    void activateHeaderButton(int button);

signals:
    // Any key or button: the controls show again.
    void activity();
    void nextEntryRequested();
    void previousEntryRequested();
    void seekForwardRequested();
    void seekBackwardRequested();
    void togglePauseRequested();
    void playRequested();
    void pauseRequested();
    void drawerToggleRequested();
    void guideToggleRequested();
    void fullScreenToggleRequested();

private:
    PlayerKeyMap::Context keyContext() const;
    void perform(PlayerKeyMap::Action action);
    void updateHeaderOffer();

    Panels m_panels;
    bool m_live = false;
    bool m_hasChannels = false;
};
