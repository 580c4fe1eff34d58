#include "screens/player/player_screen_state.h"

#include "platform/application_exit_requests.h"
#include "screens/player/overlay_values.h"
#include "services/player_settings_service.h"

PlayerScreenState::PlayerScreenState(QObject *parent)
    : QObject(parent), m_session(new PlaybackSession({}, this)),
      m_controls(new OverlayControls({}, this)), m_tracks(new TrackState(this)),
      m_drawer(new ChannelDrawerState({}, this)), m_headerFocus(new HeaderFocus(this)),
      m_guide(new ProgrammeGuideState(nullptr, this)),
      m_diagnostics(new DiagnosticsState(nullptr, this)),
      m_progress(new ProgressKeeper(nullptr, this)),
      m_keys(new PlayerKeyDispatcher({m_drawer, m_headerFocus, m_tracks, m_controls, m_diagnostics},
                                     this)),
      m_engineBridge(new PlayerEngineBridge(
          {m_session, m_controls, m_tracks, m_diagnostics, m_progress, m_guide, &m_entries}, this))
{
    connect(m_engineBridge, &PlayerEngineBridge::engineChanged, this,
            &PlayerScreenState::engineChanged);
    connect(m_tracks, &TrackState::messageRequested, m_controls, &OverlayControls::showMessage);
    connect(m_session, &PlaybackSession::stateChanged, this, [this] {
        m_diagnostics->setLastError(m_session->lastErrorText(), m_session->lastErrorCode());
    });
    connect(this, &PlayerScreenState::currentEntryChanged, this,
            [this] { m_diagnostics->setCurrentUrl(currentUrl()); });
    connect(m_progress, &ProgressKeeper::saveDue, this, &PlayerScreenState::saveProgressNow);
    connect(m_drawer, &ChannelDrawerState::openChanged, this,
            &PlayerScreenState::holdControlsWhilePanelsOpen);
    connect(m_drawer, &ChannelDrawerState::activity, this, &PlayerScreenState::handleUserActivity);
    connect(m_drawer, &ChannelDrawerState::switchRequested, this,
            [this](int index, bool keepDrawerOpen) { switchTo(index, keepDrawerOpen); });
    // A button the user cannot see keeps no focus: the next confirm key pauses instead.
    connect(m_controls, &OverlayControls::visibleChanged, this, [this] {
        if (!m_controls->isVisible())
            m_headerFocus->leave();
    });
    connect(this, &PlayerScreenState::inputsChanged, this,
            [this] { m_keys->setEntryKind(isLive(), hasChannels()); });
    connectKeys();
    connect(m_guide, &ProgrammeGuideState::openChanged, this,
            &PlayerScreenState::holdControlsWhilePanelsOpen);
}

void PlayerScreenState::connectKeys()
{
    connect(m_keys, &PlayerKeyDispatcher::activity, this, &PlayerScreenState::handleUserActivity);
    connect(m_keys, &PlayerKeyDispatcher::nextEntryRequested, this, [this] {
        if (hasNext())
            goNext();
    });
    connect(m_keys, &PlayerKeyDispatcher::previousEntryRequested, this, [this] {
        if (hasPrev())
            goPrev();
    });
    connect(m_keys, &PlayerKeyDispatcher::seekForwardRequested, this,
            &PlayerScreenState::seekForward);
    connect(m_keys, &PlayerKeyDispatcher::seekBackwardRequested, this,
            &PlayerScreenState::seekBackward);
    connect(m_keys, &PlayerKeyDispatcher::togglePauseRequested, this,
            &PlayerScreenState::togglePause);
    connect(m_keys, &PlayerKeyDispatcher::playRequested, this, [this] {
        if (engine())
            engine()->play();
    });
    connect(m_keys, &PlayerKeyDispatcher::pauseRequested, this, [this] {
        if (engine())
            engine()->pause();
    });
    connect(m_keys, &PlayerKeyDispatcher::drawerToggleRequested, this,
            &PlayerScreenState::toggleDrawer);
    connect(m_keys, &PlayerKeyDispatcher::guideToggleRequested, this,
            &PlayerScreenState::toggleEpgPanel);
    connect(m_keys, &PlayerKeyDispatcher::fullScreenToggleRequested, this,
            &PlayerScreenState::fullScreenToggleRequested);
}

PlayerScreenState::~PlayerScreenState()
{
    close();
}

// Inputs

void PlayerScreenState::setName(const QString &name)
{
    m_name = name;
    emit inputsChanged();
}

void PlayerScreenState::setUrl(const QString &url)
{
    m_url = url;
    emit inputsChanged();
}

void PlayerScreenState::setPlaylistId(const QVariant &id)
{
    m_playlistId = id;
    m_drawer->setPlaylistId(id.toLongLong());
    emit inputsChanged();
}

void PlayerScreenState::setContentType(const QString &type)
{
    m_contentType = type;
    emit inputsChanged();
}

void PlayerScreenState::setChannels(const QVariant &channels)
{
    m_entries.setChannels(channels);
    m_drawer->setChannels(m_entries.channels());
    emit inputsChanged();
}

void PlayerScreenState::setInitialIndex(int index)
{
    m_entries.setInitialIndex(index);
    emit inputsChanged();
}

void PlayerScreenState::setLogo(const QVariant &logo)
{
    m_logo = logo.isNull() || !logo.isValid() ? std::nullopt : std::optional(logo.toString());
    emit inputsChanged();
}

void PlayerScreenState::setInForeground(bool inForeground)
{
    if (inForeground == m_inForeground)
        return;
    m_inForeground = inForeground;
    emit inForegroundChanged();
    if (!inForeground && engine() && engine()->isPlaying())
        engine()->pause();
}

void PlayerScreenState::setExistingPlayer(MpvEngine *engine)
{
    m_existingPlayer = engine;
    emit inputsChanged();
}

void PlayerScreenState::setExistingController(VideoSurface *surface)
{
    m_existingController = surface;
    emit inputsChanged();
}

// Start and close

void PlayerScreenState::start()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    m_exitRegistration =
        ApplicationExitRequests::instance().add([this] { return prepareForExit(); });
    m_entries.start(m_name, m_url, m_logo);
    m_drawer->setCurrentIndex(currentIndex());
    m_drawer->loadFavorites();
    emit currentEntryChanged();
    m_progress->setEntryKind(m_contentType, m_playlistId.toLongLong());
    m_session->setLive(isLive());
    m_tracks->setLive(isLive());
    m_controls->setLive(isLive());
    if (isLive()) {
        recordLiveView();
        m_guide->startChannel(currentUrl(), m_playlistId.toLongLong());
    }
    if (const std::optional<SubtitleSettings> settings = PlayerSettingsService::loadAll())
        m_tracks->setSubtitleSettings(*settings);
    m_session->setModes(PlayerSettingsService::getStreamMode(),
                        PlayerSettingsService::getDecodingMode());
    openFirstEntry();
    // An adopted engine was not created here; the guide is asked for all the same.
    m_guide->engineCreated();
    m_controls->resetBrightness();
    m_progress->start();
    handleUserActivity();
}

void PlayerScreenState::openFirstEntry()
{
    if (!m_existingPlayer || !m_existingController) {
        m_session->setEntry(m_entries.entryWithUrl(currentUrl()));
        m_session->open(currentUrl());
        return;
    }
    // One engine feeds one render context: the preview's surface lets go for the page's own.
    m_existingController->setEngine(nullptr);
    m_session->adopt(m_existingPlayer);
    if (!m_tracks->subtitlesEnabled())
        engine()->selectSubtitleTrack(MediaTrack::none());
}

void PlayerScreenState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
    if (!m_started)
        return;
    ApplicationExitRequests::instance().remove(m_exitRegistration);
    saveProgressNow();
    m_progress->stop();
    m_controls->stop();
    m_guide->stop();
    m_diagnostics->stop();
    m_drawer->cancelAutoSwitch();
    m_controls->resetBrightness();
    m_session->shutDown();
}

bool PlayerScreenState::hasActiveTimer() const
{
    return m_session->hasActiveTimer() || m_controls->hasActiveTimer() ||
           m_progress->hasActiveTimer() || m_guide->hasActiveTimer() ||
           m_diagnostics->hasActiveTimer() || m_drawer->isAutoSwitchArmed();
}

QCoro::Task<void> PlayerScreenState::prepareForExit()
{
    // From here on nothing may open a stream: a back-off or a check that fires while the
    // engine goes would start a new one as the application exits. Nor is the guide asked for
    // or the engine read.
    m_progress->stop();
    m_controls->stop();
    m_guide->stop();
    m_diagnostics->stop();
    saveProgressNow();
    return m_session->shutDownAndWait();
}

// Playback

void PlayerScreenState::retry()
{
    m_session->retry();
}

void PlayerScreenState::switchTo(int index, bool keepDrawerOpen)
{
    const std::optional<ChannelEntry> entry = m_entries.playableAt(index);
    if (m_closed || !entry)
        return;
    saveProgressNow();
    m_entries.moveTo(index, *entry);
    // Before the engine: a new engine asks for the guide of the channel set here.
    if (isLive())
        m_guide->startChannel(currentUrl(), m_playlistId.toLongLong());
    // The old stream starts closing before the rest: what the page updates meanwhile overlaps
    // with it.
    m_session->setEntry(*entry);
    m_session->switchTo(currentUrl());
    m_tracks->clear();
    m_drawer->cancelAutoSwitch();
    if (!keepDrawerOpen)
        m_drawer->close();
    m_drawer->setCurrentIndex(index);
    emit currentEntryChanged();
    if (isLive())
        recordLiveView();
}

// Progress

void PlayerScreenState::saveProgressNow()
{
    if (MpvEngine *current = engine())
        m_progress->saver().saveProgress(currentUrl(), current->position(), current->duration(),
                                         m_entries.currentLogo(), currentName());
}

void PlayerScreenState::recordLiveView()
{
    m_progress->saver().recordLiveView(currentUrl(), m_entries.currentEntry(),
                                       m_entries.currentLogo(), currentName());
}

// Input

void PlayerScreenState::handleUserActivity()
{
    if (!m_closed)
        m_controls->showForActivity();
}

void PlayerScreenState::holdControlsWhilePanelsOpen()
{
    m_controls->setHeldOpen(m_drawer->isOpen() || m_guide->isOpen());
}

bool PlayerScreenState::requestBack()
{
    if (m_drawer->isOpen()) {
        closeDrawer();
        return false;
    }
    if (m_guide->isOpen()) {
        m_guide->setOpen(false);
        return false;
    }
    return true;
}

void PlayerScreenState::toggleDrawer()
{
    handleUserActivity();
    if (m_drawer->isOpen()) {
        closeDrawer();
        return;
    }
    m_headerFocus->leave();
    m_guide->setOpen(false);
    m_drawer->openAt(currentUrl());
}

void PlayerScreenState::closeDrawer()
{
    m_drawer->close();
}

void PlayerScreenState::toggleEpgPanel()
{
    // The hide timer is armed before the panel holds the controls open, so the bar still goes.
    handleUserActivity();
    if (m_guide->isOpen())
        m_guide->closePanel();
    else
        m_guide->openPanel();
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    return m_keys->handleKey(key, autoRepeat);
}

void PlayerScreenState::activateHeaderButton(int button)
{
    m_keys->activateHeaderButton(button);
}

void PlayerScreenState::seekBackward()
{
    if (engine())
        engine()->seek(OverlayValues::seekBackwardTarget(engine()->position()));
}

void PlayerScreenState::seekForward()
{
    if (engine())
        engine()->seek(engine()->position() + 10.0);
}

void PlayerScreenState::seekTo(double seconds)
{
    if (engine())
        engine()->seek(std::max(seconds, 0.0));
}

void PlayerScreenState::togglePause()
{
    if (engine())
        engine()->togglePause();
}

QString PlayerScreenState::formatDuration(double seconds) const
{
    return OverlayValues::formatDuration(std::chrono::seconds(static_cast<qint64>(seconds)));
}
