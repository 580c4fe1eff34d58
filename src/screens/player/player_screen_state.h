#pragma once

#include "player/mpv_engine.h"
#include "screens/player/channel_drawer_state.h"
#include "screens/player/diagnostics_state.h"
#include "screens/player/entry_navigation.h"
#include "screens/player/header_focus.h"
#include "screens/player/overlay_controls.h"
#include "screens/player/playback_session.h"
#include "screens/player/player_engine_bridge.h"
#include "screens/player/player_key_dispatcher.h"
#include "screens/player/player_lifecycle.h"
#include "screens/player/player_page_inputs.h"
#include "screens/player/player_panels.h"
#include "screens/player/player_transport.h"
#include "screens/player/programme_guide_state.h"
#include "screens/player/progress_keeper.h"
#include "screens/player/track_state.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The full-screen player page: one entry of a sibling list plays on one engine at a time. It
// owns the page's parts and wires them together: the inputs, the playing entry, the playback
// session (engine, failure detection, recovery) with the bridge and the transport that reach
// its engine, the overlay controls, the progress kept in the watch-progress store, the track
// pickers, the panels and the keys. The parts take plain data in and send intents out; only the
// session, the bridge and the transport touch the engine. The view only lays it out.
class PlayerScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(PlayerPageInputs *inputs READ inputs CONSTANT)
    // False while the window is minimised or hidden, or the application is suspended.
    Q_PROPERTY(
        bool inForeground READ isInForeground WRITE setInForeground NOTIFY inForegroundChanged)

    Q_PROPERTY(PlaybackSession *session READ session CONSTANT)
    Q_PROPERTY(PlayerTransport *transport READ transport CONSTANT)
    Q_PROPERTY(OverlayControls *controls READ controls CONSTANT)
    Q_PROPERTY(TrackState *tracks READ tracks CONSTANT)
    Q_PROPERTY(PlayerPanels *panels READ panels CONSTANT)
    Q_PROPERTY(ChannelDrawerState *drawer READ drawer CONSTANT)
    Q_PROPERTY(HeaderFocus *headerFocus READ headerFocus CONSTANT)
    Q_PROPERTY(ProgrammeGuideState *guide READ guide CONSTANT)
    Q_PROPERTY(DiagnosticsState *diagnostics READ diagnostics CONSTANT)
    Q_PROPERTY(MpvEngine *engine READ engine NOTIFY engineChanged)

    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentUrl READ currentUrl NOTIFY currentEntryChanged)
    Q_PROPERTY(QString currentLogo READ currentLogo NOTIFY currentEntryChanged)
    Q_PROPERTY(bool hasPrev READ hasPrev NOTIFY currentEntryChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY currentEntryChanged)

public:
    explicit PlayerScreenState(QObject *parent = nullptr);
    ~PlayerScreenState() override;

    PlayerPageInputs *inputs() const { return m_inputs; }
    bool isInForeground() const { return m_inForeground; }
    // Going to the background pauses playback; coming back leaves it paused for the user.
    void setInForeground(bool inForeground);

    PlaybackSession *session() const { return m_session; }
    PlayerTransport *transport() const { return m_transport; }
    OverlayControls *controls() const { return m_controls; }
    TrackState *tracks() const { return m_tracks; }
    PlayerPanels *panels() const { return m_panels; }
    ChannelDrawerState *drawer() const { return m_drawer; }
    HeaderFocus *headerFocus() const { return m_headerFocus; }
    ProgrammeGuideState *guide() const { return m_guide; }
    DiagnosticsState *diagnostics() const { return m_diagnostics; }
    MpvEngine *engine() const { return m_session->engine(); }

    int currentIndex() const { return m_entries.currentIndex(); }
    QString currentName() const { return m_entries.currentName(); }
    QString currentUrl() const { return m_entries.currentUrl(); }
    QString currentLogo() const { return m_entries.currentLogo().value_or(QString()); }
    bool hasPrev() const { return m_entries.hasPrev(); }
    bool hasNext() const { return m_entries.hasNext(); }

    bool isClosed() const { return m_lifecycle->isClosed(); }
    // Whether a timer of one of the page's parts is still armed.
    bool hasActiveTimer() const { return m_lifecycle->hasActiveTimer(); }

    // The page was shown: reads the settings and opens the first entry.
    Q_INVOKABLE void start() { m_lifecycle->start(); }
    // The page was removed: saves, stops every timer and releases the engine (not awaited).
    Q_INVOKABLE void close() { m_lifecycle->close(); }
    // A key of the page, or of a focused element inside it; true when it was used.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);
    // A tap on a top-bar tool button, or a confirm key while the walk has focused it.
    Q_INVOKABLE void activateHeaderButton(int button);
    Q_INVOKABLE void leaveHeaderFocus() { m_headerFocus->leave(); }

    Q_INVOKABLE void handleUserActivity();
    Q_INVOKABLE void goPrev() { switchTo(currentIndex() - 1); }
    Q_INVOKABLE void goNext() { switchTo(currentIndex() + 1); }
    Q_INVOKABLE void switchTo(int index, bool keepDrawerOpen = false);
    Q_INVOKABLE void retry() { m_session->retry(); }

    void saveProgressNow() { m_engineBridge->saveProgress(); }

signals:
    void inForegroundChanged();
    void engineChanged();
    void currentEntryChanged();
    // The page was removed: nothing may drive it any more.
    void closed();
    // F11 and the full-screen button: the view owns the window.
    void fullScreenToggleRequested();

private:
    void connectParts();
    void connectKeys();

    PlayerPageInputs *m_inputs;
    // The sibling list and the playing entry.
    EntryNavigation m_entries;
    PlaybackSession *m_session;
    PlayerTransport *m_transport;
    OverlayControls *m_controls;
    TrackState *m_tracks;
    ChannelDrawerState *m_drawer;
    HeaderFocus *m_headerFocus;
    ProgrammeGuideState *m_guide;
    DiagnosticsState *m_diagnostics;
    ProgressKeeper *m_progress;
    PlayerPanels *m_panels;
    PlayerKeyDispatcher *m_keys;
    PlayerEngineBridge *m_engineBridge;
    PlayerLifecycle *m_lifecycle;

    bool m_inForeground = true;
};
