#include "screens/player/playback_session.h"

#include "core/localization/locale_controller.h"
#include "player/entry_request_headers.h"
#include "player/failure_debouncer.h"
#include "player/playback_tuning.h"
#include "player/stall_detector.h"

#include <QCoroFuture>

namespace {

std::unique_ptr<PlaybackTimer> makeTimer(const PlaybackSession::TimerFactory &createTimer)
{
    return createTimer ? createTimer() : std::make_unique<PlaybackTimer>();
}

} // namespace

PlaybackSession::PlaybackSession(const TimerFactory &createTimer, QObject *parent)
    : QObject(parent),
      // A pause the user asked for is no failure: log lines that arrive meanwhile are noise,
      // and a reopen would start the stream behind the user's back.
      m_debouncer(std::make_unique<FailureDebouncer>(
          [this] { return m_engine && (m_engine->isPlaying() || m_engine->isPausedOnRequest()); },
          makeTimer(createTimer))),
      m_stallDetector(std::make_unique<StallDetector>(
          [this] {
              if (!m_engine)
                  return StallDetector::EngineState{};
              return StallDetector::EngineState{m_engine->isPlaying(), m_engine->isBuffering(),
                                                m_engine->position()};
          },
          makeTimer(createTimer), makeTimer(createTimer))),
      m_retryTimer(makeTimer(createTimer)), m_blackFrameTimer(makeTimer(createTimer))
{
    connect(m_debouncer.get(), &FailureDebouncer::failed, this,
            &PlaybackSession::handlePlaybackFailure);
    connect(m_stallDetector.get(), &StallDetector::stalled, this,
            &PlaybackSession::handlePlaybackFailure);
    connect(m_retryTimer.get(), &PlaybackTimer::timeout, this, [this] { reopen(); });
    connect(m_blackFrameTimer.get(), &PlaybackTimer::timeout, this,
            &PlaybackSession::checkBlackFrame);
    // The loading line and the error card are built here: a language change redraws them.
    LocaleController::onTextsRetranslated(this, [this] { emit stateChanged(); });
}

PlaybackSession::~PlaybackSession()
{
    shutDown();
}

void PlaybackSession::setModes(StreamMode streamMode, DecodingMode decodingMode)
{
    m_streamMode = streamMode;
    m_decodingMode = decodingMode;
}

bool PlaybackSession::hasActiveTimer() const
{
    return m_retryTimer->isActive() || m_blackFrameTimer->isActive() ||
           m_stallDetector->isActive() || m_debouncer->isPending();
}

// Engine

void PlaybackSession::open(const QString &url)
{
    m_url = url;
    createAndOpen();
}

void PlaybackSession::createAndOpen()
{
    auto *engine = new MpvEngine(PlaybackTuning::bufferBytes(m_streamMode), this);
    if (!engine->isValid()) {
        const QString error = engine->creationError();
        delete engine;
        handlePlaybackFailure(error);
        return;
    }
    m_engine = engine;
    applyPlaybackTuning();
    wireEngine();
    emit engineChanged();
    engine->open(m_url, EntryRequestHeaders::forEntry(m_entry, m_policy));
    emit streamOpened();
}

void PlaybackSession::adopt(MpvEngine *engine, const QString &url)
{
    m_url = url;
    m_engine = engine;
    m_engine->setParent(this);
    applyPlaybackTuning();
    wireEngine();
    emit engineChanged();
    setFlags(!engine->isPlaying() || engine->isBuffering(), false, false);
    if (engine->isPlaying())
        m_stallDetector->playingChanged(true);
    else
        reopen();
}

void PlaybackSession::applyPlaybackTuning()
{
    if (m_engine)
        m_engine->applyTuning(m_policy.decodingInForce(m_decodingMode), m_streamMode);
}

void PlaybackSession::wireEngine()
{
    MpvEngine *engine = m_engine;
    m_positionReported = engine->position() > 0;
    connect(engine, &MpvEngine::playingChanged, this, &PlaybackSession::onPlayingChanged);
    connect(engine, &MpvEngine::bufferingChanged, this, &PlaybackSession::onBufferingChanged);
    connect(engine, &MpvEngine::positionChanged, this, [this] {
        m_positionReported = true;
        onPlaybackRunning();
    });
    connect(engine, &MpvEngine::errorOccurred, m_debouncer.get(), &FailureDebouncer::addError);
    connect(engine, &MpvEngine::endOfFileChanged, this, [this](bool endOfFile) {
        if (endOfFile && m_live)
            m_debouncer->addLiveStreamEnd();
    });
}

void PlaybackSession::stopDetectors()
{
    m_stallDetector->stop();
    m_blackFrameTimer->stop();
    m_debouncer->clear();
}

QFuture<void> PlaybackSession::release()
{
    stopDetectors();
    if (!m_engine)
        return QtFuture::makeReadyFuture();
    MpvEngine *engine = m_engine;
    m_engine = nullptr;
    disconnect(engine, nullptr, this, nullptr);
    disconnect(engine, nullptr, m_debouncer.get(), nullptr);
    // Released before the surface hears of it: a surface that lets go of a live engine lets
    // an open it was holding go ahead, which a closing stream must not do.
    QFuture<void> released = engine->release();
    emit engineChanged();
    engine->deleteLater();
    return released;
}

bool PlaybackSession::mayOpen(int generation) const
{
    return !m_shutDown && generation == m_generation;
}

QCoro::Task<void> PlaybackSession::reopen()
{
    return replace(++m_generation);
}

QCoro::Task<void> PlaybackSession::replace(int generation)
{
    QPointer<PlaybackSession> self(this);
    emit engineChanged();
    // libmpv hands ffmpeg's messages (the HTTP status among them) only to the oldest instance
    // alive, so the next one must not start before the old one is gone.
    co_await release();
    if (!self || !mayOpen(generation))
        co_return;
    createAndOpen();
}

QCoro::Task<void> PlaybackSession::switchTo(const QString &url)
{
    const int generation = ++m_generation;
    m_retryTimer->stop();
    m_stallDetector->stop();
    m_url = url;
    m_lastErrorCode.reset();
    m_policy.reset();
    setFlags(true, false, false);
    return replace(generation);
}

QCoro::Task<void> PlaybackSession::retry()
{
    QPointer<PlaybackSession> self(this);
    m_retryTimer->stop();
    m_stallDetector->stop();
    m_policy.reset();
    m_lastErrorText.clear();
    m_lastErrorCode.reset();
    setFlags(true, false, false);
    // Awaited like every replacement (the new engine must be the oldest alive to hear its own
    // HTTP status), but in the same generation: a switch meanwhile still wins.
    const int generation = m_generation;
    co_await release();
    if (!self || !mayOpen(generation))
        co_return;
    createAndOpen();
}

void PlaybackSession::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_retryTimer->stop();
    ++m_generation;
    release();
}

QCoro::Task<void> PlaybackSession::shutDownAndWait()
{
    QPointer<PlaybackSession> self(this);
    m_shutDown = true;
    m_retryTimer->stop();
    ++m_generation;
    co_await release();
    if (!self)
        co_return;
}

// Detection

void PlaybackSession::onPlayingChanged(bool playing)
{
    m_stallDetector->playingChanged(playing);
    if (!playing)
        return;
    onPlaybackRunning();
    if (!m_policy.blackFrameFallbackDone())
        m_blackFrameTimer->start(kBlackFrameDelay);
}

void PlaybackSession::onBufferingChanged(bool buffering)
{
    m_stallDetector->bufferingChanged(buffering);
    onPlaybackRunning();
}

void PlaybackSession::onPlaybackRunning()
{
    // The engine says "playing" as soon as an address is handed over, and libmpv's core is not
    // idle while it opens the address; only a reported position proves that data flows.
    // Resetting the escalation on the mere request would retry a dead address for ever.
    if (!m_positionReported || !m_engine->isPlaying() || m_engine->isBuffering())
        return;
    m_policy.playbackStarted();
    setFlags(false, false, false);
}

void PlaybackSession::checkBlackFrame()
{
    if (m_shutDown || !m_engine)
        return;
    const QSize picture = m_engine->pictureSize();
    const bool hasPicture = picture.width() >= 1 && picture.height() >= 1;
    if (m_policy.takeBlackFrameFallback(m_decodingMode, m_engine->isPlaying(), hasPicture))
        reopen();
}

// Recovery

void PlaybackSession::handlePlaybackFailure(const QString &text)
{
    if (m_shutDown)
        return;
    m_stallDetector->cancelBufferingTimeout();
    m_lastErrorCode = classifyErrorCode(text);
    m_lastErrorText = text;
    const RecoveryStep step = m_policy.next(*m_lastErrorCode);
    switch (step.action) {
    case RecoveryAction::backoffReconnect:
        setFlags(false, true, false);
        m_retryTimer->start(step.delay);
        return;
    case RecoveryAction::softwareDecoder:
    case RecoveryAction::otherUserAgent:
    case RecoveryAction::lastRetry:
        setFlags(false, true, false);
        reopen();
        return;
    case RecoveryAction::giveUp:
        setFlags(false, false, true);
        return;
    }
}

void PlaybackSession::setFlags(bool loading, bool reconnecting, bool failed)
{
    m_isLoading = loading;
    m_isReconnecting = reconnecting;
    m_hasFailed = failed;
    // Called on every position report: only a change the overlay can show is announced.
    const Announced now{
        loading,         reconnecting,   failed, m_policy.retryCount(), m_policy.fallbackStage(),
        m_lastErrorText, m_lastErrorCode};
    if (now == m_announced)
        return;
    m_announced = now;
    emit stateChanged();
}

QString PlaybackSession::loadingText() const
{
    if (!m_isReconnecting)
        return tr("Loading stream...");
    return tr("Reconnecting…") +
           QStringLiteral(" (%1/%2)").arg(m_policy.retryCount()).arg(RecoveryPolicy::kMaxRetries);
}
