#pragma once

#include "screens/player/channel_drawer_state.h"
#include "screens/player/diagnostics_state.h"
#include "screens/player/entry_navigation.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/playback_session.h"
#include "screens/player/player_engine_bridge.h"
#include "screens/player/player_page_inputs.h"
#include "screens/player/programme_guide_state.h"
#include "screens/player/progress_keeper.h"
#include "screens/player/track_state.h"

#include <QCoroTask>
#include <QObject>

// The player page's first and last steps. Shown, it hands the inputs and the settings to its
// parts and opens the first entry, or takes over a preview's running engine. Removed, or when
// the application exits first, it saves the progress, stops every timer and lets the engine go.
class PlayerLifecycle : public QObject
{
    Q_OBJECT

public:
    // Owned by the page.
    struct Parts
    {
        const PlayerPageInputs *inputs = nullptr;
        EntryNavigation *entries = nullptr;
        PlaybackSession *session = nullptr;
        PlayerEngineBridge *engineBridge = nullptr;
        OverlayControls *controls = nullptr;
        TrackState *tracks = nullptr;
        ChannelDrawerState *drawer = nullptr;
        ProgrammeGuideState *guide = nullptr;
        DiagnosticsState *diagnostics = nullptr;
        ProgressKeeper *progress = nullptr;
    };

    PlayerLifecycle(const Parts &parts, QObject *parent = nullptr);

    // Once; nothing after close().
    void start();
    // Not awaited: the engine goes in the background.
    void close();
    bool isClosed() const { return m_closed; }
    // Whether a timer of one of the parts is still armed.
    bool hasActiveTimer() const;

signals:
    // The first entry is the playing one.
    void entryStarted();
    // The page was removed: nothing may drive it any more.
    void closed();

private:
    void applySettings();
    void openFirstEntry();
    void stopTimers();
    QCoro::Task<void> prepareForExit();

    Parts m_parts;
    bool m_started = false;
    bool m_closed = false;
    int m_exitRegistration = 0;
};
