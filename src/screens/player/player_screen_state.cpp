/*
 * Builds the parts of the player page, joins their signals and carries out the switch from one
 * sibling entry to another. Requests from keys, panels and the drawer arrive as signals; they go
 * straight to a part, or through this object when they need the entry list or the closed check.
 * goPrev, goNext and the drawer all end in switchTo, which moves m_entries before it tells the
 * other parts, so that they read the new entry. Several parts share m_entries by address, so it
 * has to outlive their work.
 */
#include "screens/player/player_screen_state.h"

// Members are initialised in the order the header declares them, whatever the order written here.
// Parts receive pointers to parts built before them, so a new part must be declared after those it
// is given.
PlayerScreenState::PlayerScreenState(QObject *parent)
    : QObject(parent), m_inputs(new PlayerPageInputs(this)), m_entries(*m_inputs),
      m_session(new PlaybackSession({}, this)), m_transport(new PlayerTransport(m_session, this)),
      m_controls(new OverlayControls({}, this)), m_tracks(new TrackState(this)),
      m_drawer(new ChannelDrawerState({}, this)), m_headerFocus(new HeaderFocus(this)),
      m_guide(new ProgrammeGuideState(nullptr, this)),
      m_diagnostics(new DiagnosticsState(nullptr, this)),
      m_progress(new ProgressKeeper(nullptr, this)),
      m_panels(new PlayerPanels({m_drawer, m_guide, m_headerFocus, m_controls, &m_entries}, this)),
      m_keys(new PlayerKeyDispatcher({m_drawer, m_headerFocus, m_tracks, m_controls, m_diagnostics},
                                     this)),
      m_engineBridge(new PlayerEngineBridge(
          {m_session, m_controls, m_tracks, m_diagnostics, m_progress, m_guide, &m_entries}, this)),
      m_lifecycle(new PlayerLifecycle({m_inputs, &m_entries, m_session, m_engineBridge, m_controls,
                                       m_tracks, m_drawer, m_guide, m_diagnostics, m_progress},
                                      this))
{
    connectParts();
    connectKeys();
}

PlayerScreenState::~PlayerScreenState()
{
    // The parts are children, deleted by QObject's destructor after m_entries is already gone.
    // Closing here lets them finish while the entry list still exists.
    close();
}

void PlayerScreenState::connectParts()
{
    connect(m_inputs, &PlayerPageInputs::channelsChanged, m_drawer,
            &ChannelDrawerState::setChannels);
    connect(m_inputs, &PlayerPageInputs::playlistIdChanged, m_drawer,
            &ChannelDrawerState::setPlaylistId);
    // The dispatcher is given no pointer to the inputs, so the kind of page is pushed to it
    // whenever they change.
    connect(m_inputs, &PlayerPageInputs::changed, this,
            [this] { m_keys->setEntryKind(m_inputs->isLive(), m_inputs->hasChannels()); });
    connect(m_lifecycle, &PlayerLifecycle::entryStarted, this,
            &PlayerScreenState::currentEntryChanged);
    connect(m_lifecycle, &PlayerLifecycle::closed, this, &PlayerScreenState::closed);
    connect(m_engineBridge, &PlayerEngineBridge::engineChanged, this,
            &PlayerScreenState::engineChanged);
    connect(m_tracks, &TrackState::messageRequested, m_controls, &OverlayControls::showMessage);
    // Text and code are read back when the signal arrives, so the session has to set them before
    // it reports the new state.
    connect(m_session, &PlaybackSession::stateChanged, this, [this] {
        m_diagnostics->setLastError(m_session->lastErrorText(), m_session->lastErrorCode());
    });
    // The address comes from m_entries, so whoever emits this signal must have moved the entry
    // first.
    connect(this, &PlayerScreenState::currentEntryChanged, this,
            [this] { m_diagnostics->setCurrentUrl(currentUrl()); });
    connect(m_panels, &PlayerPanels::activity, this, &PlayerScreenState::handleUserActivity);
    connect(m_drawer, &ChannelDrawerState::activity, this, &PlayerScreenState::handleUserActivity);
    connect(m_drawer, &ChannelDrawerState::switchRequested, this,
            [this](int index, bool keepDrawerOpen) { switchTo(index, keepDrawerOpen); });
    // A button the user cannot see keeps no focus: the next confirm key pauses instead.
    connect(m_controls, &OverlayControls::visibleChanged, this, [this] {
        if (!m_controls->isVisible())
            m_headerFocus->leave();
    });
}

void PlayerScreenState::connectKeys()
{
    connect(m_keys, &PlayerKeyDispatcher::activity, this, &PlayerScreenState::handleUserActivity);
    // goNext adds one to the index without a check of its own, so a key press at the end of the
    // list stops here.
    connect(m_keys, &PlayerKeyDispatcher::nextEntryRequested, this, [this] {
        if (hasNext())
            goNext();
    });
    connect(m_keys, &PlayerKeyDispatcher::previousEntryRequested, this, [this] {
        if (hasPrev())
            goPrev();
    });
    connect(m_keys, &PlayerKeyDispatcher::seekForwardRequested, m_transport,
            &PlayerTransport::seekForward);
    connect(m_keys, &PlayerKeyDispatcher::seekBackwardRequested, m_transport,
            &PlayerTransport::seekBackward);
    connect(m_keys, &PlayerKeyDispatcher::togglePauseRequested, m_transport,
            &PlayerTransport::togglePause);
    connect(m_keys, &PlayerKeyDispatcher::playRequested, m_transport, &PlayerTransport::play);
    connect(m_keys, &PlayerKeyDispatcher::pauseRequested, m_transport, &PlayerTransport::pause);
    connect(m_keys, &PlayerKeyDispatcher::drawerToggleRequested, m_panels,
            &PlayerPanels::toggleDrawer);
    connect(m_keys, &PlayerKeyDispatcher::guideToggleRequested, m_panels,
            &PlayerPanels::toggleGuide);
    connect(m_keys, &PlayerKeyDispatcher::fullScreenToggleRequested, this,
            &PlayerScreenState::fullScreenToggleRequested);
}

void PlayerScreenState::setInForeground(bool inForeground)
{
    if (inForeground == m_inForeground)
        return;
    // Stored before the signal, so that a handler reading the property sees the new value.
    m_inForeground = inForeground;
    emit inForegroundChanged();
    if (!inForeground)
        m_transport->pauseIfPlaying();
}

void PlayerScreenState::switchTo(int index, bool keepDrawerOpen)
{
    // Looked up before anything changes: a refused switch leaves the old entry playing and the
    // drawer as it was. goPrev and goNext pass their index unchecked, for instance -1 from index
    // 0.
    const std::optional<ChannelEntry> entry = m_entries.playableAt(index);
    if (isClosed() || !entry)
        return;
    // The bridge works on the same entry list, so the save comes before moveTo, while the entry
    // and the engine's position still belong together.
    saveProgressNow();
    m_entries.moveTo(index, *entry);
    // Before the engine: a new engine asks for the guide of the channel set here.
    if (m_inputs->isLive())
        m_guide->startChannel(currentUrl(), m_inputs->playlistNumber());
    // The old stream starts closing before the rest: what the page updates meanwhile overlaps
    // with it.
    m_session->setEntry(*entry);
    // currentUrl() already gives the new address here, because m_entries moved above.
    m_session->switchTo(currentUrl());
    // The old stream's tracks mean nothing for the new one, so the pickers stay empty until new
    // lists come in.
    m_tracks->clear();
    m_drawer->cancelAutoSwitch();
    if (!keepDrawerOpen)
        m_drawer->close();
    m_drawer->setCurrentIndex(index);
    // Emitted once the session, tracks and drawer are on the new entry, so handlers find them in
    // agreement.
    emit currentEntryChanged();
    if (m_inputs->isLive())
        m_progress->recordLiveView(m_entries);
}

void PlayerScreenState::handleUserActivity()
{
    // Signals from the keys, panels or drawer can still arrive after the close and must not bring
    // the controls back.
    if (!isClosed())
        m_controls->showForActivity();
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    return m_keys->handleKey(key, autoRepeat);
}

void PlayerScreenState::activateHeaderButton(int button)
{
    m_keys->activateHeaderButton(button);
}
