#include "screens/player/player_lifecycle.h"

#include "platform/application_exit_requests.h"
#include "services/player_settings_service.h"

PlayerLifecycle::PlayerLifecycle(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts)
{}

void PlayerLifecycle::start()
{
    if (m_started || m_closed)
        return;
    m_started = true;
    m_exitRegistration =
        ApplicationExitRequests::instance().add([this] { return prepareForExit(); });
    const PlayerPageInputs &inputs = *m_parts.inputs;
    m_parts.entries->start();
    m_parts.drawer->setCurrentIndex(m_parts.entries->currentIndex());
    m_parts.drawer->loadFavorites();
    emit entryStarted();
    m_parts.progress->setEntryKind(inputs.contentType(), inputs.playlistNumber());
    m_parts.session->setLive(inputs.isLive());
    m_parts.tracks->setLive(inputs.isLive());
    m_parts.controls->setLive(inputs.isLive());
    if (inputs.isLive()) {
        m_parts.progress->recordLiveView(*m_parts.entries);
        m_parts.guide->startChannel(m_parts.entries->currentUrl(), inputs.playlistNumber());
    }
    applySettings();
    openFirstEntry();
    // An adopted engine was not created here; the guide is asked for all the same.
    m_parts.guide->engineCreated();
    m_parts.controls->resetBrightness();
    m_parts.progress->start();
    m_parts.controls->showForActivity();
}

void PlayerLifecycle::applySettings()
{
    if (const std::optional<SubtitleSettings> settings = PlayerSettingsService::loadAll())
        m_parts.tracks->setSubtitleSettings(*settings);
    m_parts.session->setModes(PlayerSettingsService::getStreamMode(),
                              PlayerSettingsService::getDecodingMode());
}

void PlayerLifecycle::openFirstEntry()
{
    MpvEngine *running = m_parts.inputs->existingPlayer();
    VideoSurface *preview = m_parts.inputs->existingController();
    const QString url = m_parts.entries->currentUrl();
    // Also for an adopted engine: a retry opens the entry afresh, with its own headers.
    m_parts.session->setEntry(m_parts.entries->entryWithUrl(url));
    if (!running || !preview) {
        m_parts.session->open(url);
        return;
    }
    // One engine feeds one render context: the preview's surface lets go for the page's own.
    preview->setEngine(nullptr);
    m_parts.engineBridge->adopt(running);
}

void PlayerLifecycle::close()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
    if (!m_started)
        return;
    ApplicationExitRequests::instance().remove(m_exitRegistration);
    m_parts.engineBridge->saveProgress();
    stopTimers();
    m_parts.drawer->cancelAutoSwitch();
    m_parts.controls->resetBrightness();
    m_parts.session->shutDown();
}

void PlayerLifecycle::stopTimers()
{
    m_parts.progress->stop();
    m_parts.controls->stop();
    m_parts.guide->stop();
    m_parts.diagnostics->stop();
}

bool PlayerLifecycle::hasActiveTimer() const
{
    return m_parts.session->hasActiveTimer() || m_parts.controls->hasActiveTimer() ||
           m_parts.progress->hasActiveTimer() || m_parts.guide->hasActiveTimer() ||
           m_parts.diagnostics->hasActiveTimer() || m_parts.drawer->isAutoSwitchArmed();
}

QCoro::Task<void> PlayerLifecycle::prepareForExit()
{
    // From here on nothing may open a stream: a back-off or a check that fires while the
    // engine goes would start a new one as the application exits. Nor is the guide asked for
    // or the engine read.
    stopTimers();
    m_parts.engineBridge->saveProgress();
    return m_parts.session->shutDownAndWait();
}
