#include "screens/player/player_screen_state.h"

#include "platform/application_exit_requests.h"
#include "player/failure_debouncer.h"
#include "player/playback_timer.h"
#include "player/playback_tuning.h"
#include "screens/entry_text.h"
#include "screens/player/overlay_values.h"
#include "services/player_settings_service.h"
#include "services/watch_progress_service.h"

#include <QCoroFuture>

namespace {

constexpr auto kUserAgentHeader = "User-Agent";

std::optional<QString> optionalText(const QJsonObject &entry, QLatin1String key)
{
    if (!entry.contains(key))
        return std::nullopt;
    return fieldText(entry, key);
}

ChannelList channelListFrom(const QVariant &value)
{
    if (value.canConvert<ChannelList>() && value.metaType() == QMetaType::fromType<ChannelList>())
        return value.value<ChannelList>();
    ChannelList list;
    for (const QVariant &item : value.toList())
        list << QJsonObject::fromVariantMap(item.toMap());
    return list;
}

} // namespace

PlayerScreenState::PlayerScreenState(QObject *parent)
    : QObject(parent),
      // A pause the user asked for is no failure: log lines that arrive meanwhile are noise,
      // and a reopen would start the stream behind the user's back.
      m_debouncer(std::make_unique<FailureDebouncer>(
          [this] { return m_player && (m_player->isPlaying() || m_player->isPausedOnRequest()); })),
      m_retryTimer(std::make_unique<PlaybackTimer>()),
      m_bufferingTimer(std::make_unique<PlaybackTimer>()),
      m_watchdogTimer(std::make_unique<PlaybackTimer>()),
      m_blackFrameTimer(std::make_unique<PlaybackTimer>())
{
    connectRecoveryTimers();
    m_hideControlsTimer.setSingleShot(true);
    connect(&m_hideControlsTimer, &QTimer::timeout, this, [this] {
        m_controlsVisible = false;
        emit controlsVisibleChanged();
    });
    for (QTimer *indicator : {&m_volumeIndicatorTimer, &m_brightnessIndicatorTimer}) {
        indicator->setSingleShot(true);
        connect(indicator, &QTimer::timeout, this, &PlayerScreenState::levelsChanged);
    }
    connect(&m_progressTimer, &QTimer::timeout, this, &PlayerScreenState::saveProgressNow);
    m_messageTimer.setSingleShot(true);
    connect(&m_messageTimer, &QTimer::timeout, this, [this] { showMessage({}); });
}

PlayerScreenState::~PlayerScreenState()
{
    close();
    stopTimers();
}

void PlayerScreenState::connectRecoveryTimers()
{
    connect(m_debouncer.get(), &FailureDebouncer::failed, this,
            &PlayerScreenState::handlePlaybackFailure);
    connect(m_retryTimer.get(), &PlaybackTimer::timeout, this, [this] { reopenCurrentMedia(); });
    connect(m_bufferingTimer.get(), &PlaybackTimer::timeout, this, [this] {
        if (m_player && m_player->isBuffering())
            handlePlaybackFailure(QString::fromLatin1(kBufferingTimeoutText));
    });
    connect(m_watchdogTimer.get(), &PlaybackTimer::timeout, this,
            &PlayerScreenState::checkPositionWatchdog);
    connect(m_blackFrameTimer.get(), &PlaybackTimer::timeout, this,
            &PlayerScreenState::checkBlackFrame);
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
    emit inputsChanged();
}

void PlayerScreenState::setContentType(const QString &type)
{
    m_contentType = type;
    emit inputsChanged();
}

void PlayerScreenState::setChannels(const QVariant &channels)
{
    m_channels = channelListFrom(channels);
    emit inputsChanged();
}

void PlayerScreenState::setInitialIndex(int index)
{
    m_initialIndex = std::max(index, 0);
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
    if (!inForeground && m_player && m_player->isPlaying())
        m_player->pause();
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

bool PlayerScreenState::isLive() const
{
    return progressSaver().isLive();
}

ProgressSaver PlayerScreenState::progressSaver() const
{
    return ProgressSaver(m_contentType, m_playlistId.toLongLong());
}

// Start and close

void PlayerScreenState::start()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    m_exitRegistration =
        ApplicationExitRequests::instance().add([this] { return prepareForExit(); });
    m_currentIndex = m_initialIndex;
    m_currentName = m_name;
    m_currentUrl = m_url;
    m_currentLogo = m_logo;
    emit currentEntryChanged();
    if (isLive())
        recordLiveView();
    if (const std::optional<SubtitleSettings> settings = PlayerSettingsService::loadAll()) {
        m_subtitleSettings = *settings;
        emit subtitleStyleChanged();
    }
    m_decodingMode = PlayerSettingsService::getDecodingMode();
    m_streamMode = PlayerSettingsService::getStreamMode();
    if (m_existingPlayer && m_existingController)
        adoptExistingPlayer();
    else
        initPlayer();
    m_brightness = kSystemBrightness;
    emit levelsChanged();
    if (!isLive())
        m_progressTimer.start(kProgressSaveInterval);
    resetHideControlsTimer();
}

void PlayerScreenState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (!m_started)
        return;
    ApplicationExitRequests::instance().remove(m_exitRegistration);
    saveProgressNow();
    stopTimers();
    m_brightness = kSystemBrightness;
    ++m_playbackGeneration;
    releasePlayer();
    emit levelsChanged();
}

void PlayerScreenState::stopTimers()
{
    for (QTimer *timer : {&m_hideControlsTimer, &m_volumeIndicatorTimer,
                          &m_brightnessIndicatorTimer, &m_progressTimer, &m_messageTimer})
        timer->stop();
    for (PlaybackTimer *timer : {m_retryTimer.get(), m_bufferingTimer.get(), m_watchdogTimer.get(),
                                 m_blackFrameTimer.get()})
        timer->stop();
    m_debouncer->clear();
}

bool PlayerScreenState::hasActiveTimer() const
{
    for (const QTimer *timer : {&m_hideControlsTimer, &m_volumeIndicatorTimer,
                                &m_brightnessIndicatorTimer, &m_progressTimer, &m_messageTimer})
        if (timer->isActive())
            return true;
    for (const PlaybackTimer *timer : {m_retryTimer.get(), m_bufferingTimer.get(),
                                       m_watchdogTimer.get(), m_blackFrameTimer.get()})
        if (timer->isActive())
            return true;
    return m_debouncer->isPending();
}

QCoro::Task<void> PlayerScreenState::prepareForExit()
{
    QPointer<PlayerScreenState> self(this);
    // From here on nothing may open a stream: a back-off or a check that fires while the
    // engine goes would start a new one as the application exits.
    m_exiting = true;
    stopTimers();
    saveProgressNow();
    ++m_playbackGeneration;
    co_await releasePlayer();
    if (!self)
        co_return;
}

// Engine

void PlayerScreenState::initPlayer()
{
    auto *engine = new MpvEngine(PlaybackTuning::bufferBytes(m_streamMode), this);
    if (!engine->isValid()) {
        const QString error = engine->creationError();
        delete engine;
        handlePlaybackFailure(error);
        return;
    }
    m_player = engine;
    applyPlaybackTuning();
    wirePlayerListeners();
    // A new engine starts at full volume; the page keeps the level the user dragged to.
    engine->setVolume(m_volume);
    emit engineChanged();
    engine->open(m_currentUrl, {{QString::fromLatin1(kUserAgentHeader), userAgent()}});
    afterOpen();
}

void PlayerScreenState::afterOpen()
{
    if (!m_subtitleSettings.enabled)
        m_player->selectSubtitleTrack(MediaTrack::none());
    if (isLive())
        return;
    m_pendingResume = WatchProgressService::getProgress(m_currentUrl);
    applyPendingResume();
}

void PlayerScreenState::applyPendingResume()
{
    // libmpv takes a seek only once the file is loaded, which a known duration tells.
    if (!m_pendingResume || !m_player || m_player->duration() <= 0)
        return;
    const std::chrono::seconds position = *m_pendingResume;
    m_pendingResume.reset();
    m_player->seek(double(position.count()));
    showMessage(tr("Resumed from") + QLatin1Char(' ') + OverlayValues::formatDuration(position));
}

void PlayerScreenState::adoptExistingPlayer()
{
    m_player = m_existingPlayer;
    m_player->setParent(this);
    // One engine feeds one render context: the preview's surface lets go for the page's own.
    m_existingController->setEngine(nullptr);
    applyPlaybackTuning();
    wirePlayerListeners();
    emit engineChanged();
    setPlaybackFlags(!m_player->isPlaying() || m_player->isBuffering(), false, false);
    if (!m_subtitleSettings.enabled)
        m_player->selectSubtitleTrack(MediaTrack::none());
    if (m_player->isPlaying())
        startPositionWatchdog();
}

void PlayerScreenState::applyPlaybackTuning()
{
    if (m_player)
        m_player->applyTuning(decodingInForce(), m_streamMode);
}

void PlayerScreenState::wirePlayerListeners()
{
    MpvEngine *engine = m_player;
    m_positionReported = engine->position() > 0;
    connect(engine, &MpvEngine::tracksChanged, this, &PlayerScreenState::onTracksChanged);
    connect(engine, &MpvEngine::selectedTracksChanged, this,
            &PlayerScreenState::onSelectedTracksChanged);
    connect(engine, &MpvEngine::playingChanged, this, &PlayerScreenState::onPlayingChanged);
    connect(engine, &MpvEngine::bufferingChanged, this, &PlayerScreenState::onBufferingChanged);
    connect(engine, &MpvEngine::durationChanged, this, &PlayerScreenState::applyPendingResume);
    connect(engine, &MpvEngine::positionChanged, this, [this] {
        m_positionReported = true;
        onPlaybackRunning();
    });
    connect(engine, &MpvEngine::errorOccurred, m_debouncer.get(), &FailureDebouncer::addError);
    connect(engine, &MpvEngine::endOfFileChanged, this, [this](bool endOfFile) {
        if (endOfFile && isLive())
            m_debouncer->addLiveStreamEnd();
    });
}

QFuture<void> PlayerScreenState::releasePlayer()
{
    for (PlaybackTimer *timer :
         {m_bufferingTimer.get(), m_watchdogTimer.get(), m_blackFrameTimer.get()})
        timer->stop();
    m_debouncer->clear();
    m_pendingResume.reset();
    if (!m_player)
        return QtFuture::makeReadyFuture();
    MpvEngine *engine = m_player;
    m_player = nullptr;
    disconnect(engine, nullptr, this, nullptr);
    disconnect(engine, nullptr, m_debouncer.get(), nullptr);
    // Released before the surface hears of it: a surface that lets go of a live engine lets
    // an open it was holding go ahead, which a closing stream must not do.
    const QFuture<void> released = engine->release();
    emit engineChanged();
    engine->deleteLater();
    return released;
}

QCoro::Task<void> PlayerScreenState::reopenCurrentMedia()
{
    m_watchdogTimer->stop();
    return replacePlayer(++m_playbackGeneration);
}

QCoro::Task<void> PlayerScreenState::replacePlayer(int generation)
{
    QPointer<PlayerScreenState> self(this);
    emit engineChanged();
    // libmpv hands ffmpeg's messages (the HTTP status among them) only to the oldest instance
    // alive, so the next one must not start before the old one is gone.
    co_await releasePlayer();
    if (!self || m_closed || m_exiting || generation != m_playbackGeneration)
        co_return;
    initPlayer();
}

void PlayerScreenState::onTracksChanged()
{
    m_audioTracks = m_player->audioTracks();
    m_subtitleTracks = m_player->subtitleTracks();
    m_currentAudioTrack = m_player->currentAudioTrack();
    m_currentSubtitleTrack = m_player->currentSubtitleTrack();
    emit tracksChanged();
}

void PlayerScreenState::onSelectedTracksChanged()
{
    m_currentAudioTrack = m_player->currentAudioTrack();
    m_currentSubtitleTrack = m_player->currentSubtitleTrack();
    emit tracksChanged();
}

void PlayerScreenState::onPlayingChanged(bool playing)
{
    if (!playing) {
        m_watchdogTimer->stop();
        return;
    }
    onPlaybackRunning();
    scheduleBlackFrameCheck();
    startPositionWatchdog();
}

void PlayerScreenState::onBufferingChanged(bool buffering)
{
    m_bufferingTimer->stop();
    if (buffering)
        m_bufferingTimer->start(kBufferingTimeout);
    onPlaybackRunning();
}

void PlayerScreenState::onPlaybackRunning()
{
    // The engine says "playing" as soon as an address is handed over, and libmpv's core is not
    // idle while it opens the address; only a reported position proves that data flows.
    // Resetting the escalation on the mere request would retry a dead address for ever.
    if (!m_positionReported || !m_player->isPlaying() || m_player->isBuffering())
        return;
    m_policy.playbackStarted();
    setPlaybackFlags(false, false, false);
}

// Failure detection and recovery

void PlayerScreenState::handlePlaybackFailure(const QString &text)
{
    if (m_closed || m_exiting)
        return;
    m_bufferingTimer->stop();
    m_lastErrorCode = classifyErrorCode(text);
    m_lastErrorText = text;
    const RecoveryStep step = m_policy.next(*m_lastErrorCode);
    switch (step.action) {
    case RecoveryAction::backoffReconnect:
        setPlaybackFlags(false, true, false);
        m_retryTimer->start(step.delay);
        return;
    case RecoveryAction::softwareDecoder:
    case RecoveryAction::otherUserAgent:
    case RecoveryAction::lastRetry:
        setPlaybackFlags(false, true, false);
        reopenCurrentMedia();
        return;
    case RecoveryAction::giveUp:
        setPlaybackFlags(false, false, true);
        return;
    }
}

void PlayerScreenState::startPositionWatchdog()
{
    m_watchdogTimer->stop();
    m_stallCount = 0;
    m_lastWatchdogPosition = m_player ? m_player->position() : 0;
    m_watchdogTimer->start(kWatchdogInterval, true);
}

void PlayerScreenState::checkPositionWatchdog()
{
    if (!m_player)
        return;
    const double position = m_player->position();
    if (m_player->isPlaying() && !m_player->isBuffering() && position == m_lastWatchdogPosition) {
        if (++m_stallCount < kWatchdogStallTicks)
            return;
        m_watchdogTimer->stop();
        handlePlaybackFailure(QString::fromLatin1(kWatchdogText));
        return;
    }
    m_stallCount = 0;
    m_lastWatchdogPosition = position;
}

void PlayerScreenState::scheduleBlackFrameCheck()
{
    if (!m_policy.blackFrameFallbackDone())
        m_blackFrameTimer->start(kBlackFrameDelay);
}

void PlayerScreenState::checkBlackFrame()
{
    if (m_closed || !m_player)
        return;
    const QSize picture = m_player->pictureSize();
    const bool hasPicture = picture.width() >= 1 && picture.height() >= 1;
    if (m_policy.takeBlackFrameFallback(m_decodingMode, m_player->isPlaying(), hasPicture))
        reopenCurrentMedia();
}

void PlayerScreenState::retry()
{
    m_retryTimer->stop();
    m_bufferingTimer->stop();
    m_policy.reset();
    m_lastErrorText.clear();
    m_lastErrorCode.reset();
    setPlaybackFlags(true, false, false);
    reopenKeepingGeneration();
}

QCoro::Task<void> PlayerScreenState::reopenKeepingGeneration()
{
    QPointer<PlayerScreenState> self(this);
    const int generation = m_playbackGeneration;
    // Awaited like every replacement (the new engine must be the oldest alive to hear its own
    // HTTP status), but without a new generation: a switch meanwhile still wins.
    co_await releasePlayer();
    if (!self || m_closed || m_exiting || generation != m_playbackGeneration)
        co_return;
    initPlayer();
}

void PlayerScreenState::switchTo(int index, bool keepDrawerOpen)
{
    if (m_closed || index < 0 || index >= m_channels.size())
        return;
    const ChannelEntry entry = m_channels.at(index);
    const QString url = fieldText(entry, QLatin1String("url"));
    if (url.isEmpty())
        return;
    saveProgressNow();
    const int generation = ++m_playbackGeneration;
    m_retryTimer->stop();
    m_bufferingTimer->stop();
    m_watchdogTimer->stop();
    m_currentIndex = index;
    m_currentName = fieldText(entry, QLatin1String("name"));
    m_currentUrl = url;
    m_currentLogo = optionalText(entry, QLatin1String("logo"));
    m_lastErrorCode.reset();
    m_policy.reset();
    m_audioTracks.clear();
    m_subtitleTracks.clear();
    m_currentAudioTrack.reset();
    m_currentSubtitleTrack.reset();
    if (!keepDrawerOpen && m_drawerOpen) {
        m_drawerOpen = false;
        emit panelsChanged();
    }
    emit currentEntryChanged();
    emit tracksChanged();
    setPlaybackFlags(true, false, false);
    if (isLive())
        recordLiveView();
    replacePlayer(generation);
}

void PlayerScreenState::setPlaybackFlags(bool loading, bool reconnecting, bool failed)
{
    m_isLoading = loading;
    m_isReconnecting = reconnecting;
    m_hasFailed = failed;
    // Called on every position report: only a change the overlay can show is announced.
    const PlaybackStateSnapshot shown{
        loading,         reconnecting,   failed, m_policy.retryCount(), m_policy.fallbackStage(),
        m_lastErrorText, m_lastErrorCode};
    if (shown == m_announcedState)
        return;
    m_announcedState = shown;
    emit playbackStateChanged();
}

QString PlayerScreenState::loadingText() const
{
    if (!m_isReconnecting)
        return tr("Loading stream...");
    return tr("Reconnecting…") +
           QStringLiteral(" (%1/%2)").arg(m_policy.retryCount()).arg(RecoveryPolicy::kMaxRetries);
}

// Progress

void PlayerScreenState::saveProgressNow()
{
    if (!m_player)
        return;
    progressSaver().saveProgress(m_currentUrl, m_player->position(), m_player->duration(),
                                 m_currentLogo, m_currentName);
}

void PlayerScreenState::recordLiveView()
{
    const bool inside = m_currentIndex >= 0 && m_currentIndex < m_channels.size();
    progressSaver().recordLiveView(
        m_currentUrl, inside ? std::optional(m_channels.at(m_currentIndex)) : std::nullopt,
        m_currentLogo, m_currentName);
}

// Overlay

void PlayerScreenState::resetHideControlsTimer()
{
    m_hideControlsTimer.stop();
    if (m_closed)
        return;
    if (!m_controlsVisible) {
        m_controlsVisible = true;
        emit controlsVisibleChanged();
    }
    if (!m_drawerOpen && !m_epgPanelOpen)
        m_hideControlsTimer.start(kControlsHideDelay);
}

bool PlayerScreenState::requestBack()
{
    if (m_drawerOpen) {
        closeDrawer();
        return false;
    }
    if (m_epgPanelOpen) {
        m_epgPanelOpen = false;
        emit panelsChanged();
        return false;
    }
    return true;
}

void PlayerScreenState::toggleDrawer()
{
    resetHideControlsTimer();
    if (m_drawerOpen) {
        closeDrawer();
        return;
    }
    m_drawerOpen = true;
    m_epgPanelOpen = false;
    emit panelsChanged();
}

void PlayerScreenState::closeDrawer()
{
    m_drawerOpen = false;
    emit panelsChanged();
}

void PlayerScreenState::toggleEpgPanel()
{
    resetHideControlsTimer();
    m_epgPanelOpen = !m_epgPanelOpen;
    emit panelsChanged();
}

bool PlayerScreenState::handleKey(int key, bool autoRepeat)
{
    if (autoRepeat)
        return false;
    resetHideControlsTimer();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_ChannelUp:
    case Qt::Key_MediaNext:
        if (hasChannels() && hasNext())
            goNext();
        return true;
    case Qt::Key_Down:
    case Qt::Key_ChannelDown:
    case Qt::Key_MediaPrevious:
        if (hasChannels() && hasPrev())
            goPrev();
        return true;
    case Qt::Key_Right:
    case Qt::Key_AudioForward:
        if (isLive())
            return false;
        seekForward();
        return true;
    case Qt::Key_Left:
    case Qt::Key_AudioRewind:
        if (isLive())
            return false;
        seekBackward();
        return true;
    case Qt::Key_Select:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Space:
    case Qt::Key_MediaTogglePlayPause:
        togglePause();
        return true;
    default:
        return false;
    }
}

void PlayerScreenState::seekBackward()
{
    if (m_player)
        m_player->seek(OverlayValues::seekBackwardTarget(m_player->position()));
}

void PlayerScreenState::seekForward()
{
    if (m_player)
        m_player->seek(m_player->position() + 10.0);
}

void PlayerScreenState::togglePause()
{
    if (m_player)
        m_player->togglePause();
}

void PlayerScreenState::handleVolumeDrag(double verticalDelta, double zoneHeight)
{
    if (zoneHeight <= 0)
        return;
    m_volume = OverlayValues::draggedLevel(m_volume, verticalDelta, zoneHeight, kMaxVolume);
    if (m_player)
        m_player->setVolume(m_volume);
    m_volumeIndicatorTimer.start(kIndicatorHideDelay);
    emit levelsChanged();
}

void PlayerScreenState::handleBrightnessDrag(double verticalDelta, double zoneHeight)
{
    if (zoneHeight <= 0)
        return;
    m_brightness = OverlayValues::draggedLevel(m_brightness, verticalDelta, zoneHeight, 1.0);
    m_brightnessIndicatorTimer.start(kIndicatorHideDelay);
    emit levelsChanged();
}

QString PlayerScreenState::volumeIcon() const
{
    return OverlayValues::volumeIcon(m_volume);
}

QString PlayerScreenState::brightnessIcon() const
{
    return OverlayValues::brightnessIcon(m_brightness);
}

void PlayerScreenState::cycleVideoFit()
{
    switch (m_videoFit) {
    case VideoSurface::Fit::Contain:
        m_videoFit = VideoSurface::Fit::Cover;
        break;
    case VideoSurface::Fit::Cover:
        m_videoFit = VideoSurface::Fit::Fill;
        break;
    case VideoSurface::Fit::Fill:
        m_videoFit = VideoSurface::Fit::Contain;
        break;
    }
    emit videoFitChanged();
}

QString PlayerScreenState::fitTooltip() const
{
    // These three exist in English only.
    switch (m_videoFit) {
    case VideoSurface::Fit::Contain:
        return QStringLiteral("Fit: Original");
    case VideoSurface::Fit::Cover:
        return QStringLiteral("Fit: Fill (crop)");
    case VideoSurface::Fit::Fill:
        return QStringLiteral("Fit: Stretch");
    }
    return {};
}

bool PlayerScreenState::audioChoiceOffered() const
{
    // The list starts with the "auto" and "no" pseudo tracks: two real tracks make four.
    return m_audioTracks.size() > 3;
}

QString PlayerScreenState::audioBadge() const
{
    if (!audioChoiceOffered() || !m_currentAudioTrack)
        return {};
    const QString language = m_currentAudioTrack->language;
    return language.isEmpty() ? QStringLiteral("AUDIO") : language.toUpper();
}

bool PlayerScreenState::subtitleVisible() const
{
    return m_subtitleSettings.enabled && m_currentSubtitleTrack &&
           m_currentSubtitleTrack->id != MediaTrack::none().id;
}

QString PlayerScreenState::formatDuration(double seconds) const
{
    return OverlayValues::formatDuration(std::chrono::seconds(static_cast<qint64>(seconds)));
}

void PlayerScreenState::showMessage(const QString &text)
{
    m_message = text;
    if (text.isEmpty())
        m_messageTimer.stop();
    else
        m_messageTimer.start(kMessageDuration);
    emit messageChanged();
}
