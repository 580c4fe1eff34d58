/*
 * Links the session's current engine to the page's panel states in both directions. Signals from
 * the panel states become calls on the engine, and signals from the engine make the bridge read
 * fresh values and push them into those states. The engine is fetched through engine() at each use
 * and never stored, since the session can replace it or have none. An engine change hooks up the
 * new engine's signals first and then reads its values. An opened stream is then given the page's
 * volume, subtitle choice and resume point.
 */
#include "screens/player/player_engine_bridge.h"

#include <QCoroFuture>
#include <QPointer>

PlayerEngineBridge::PlayerEngineBridge(const Parts &parts, QObject *parent)
    : QObject(parent), m_parts(parts)
{
    connect(m_parts.session, &PlaybackSession::engineChanged, this,
            &PlayerEngineBridge::onEngineChanged);
    connect(m_parts.session, &PlaybackSession::streamOpened, this,
            &PlayerEngineBridge::onStreamOpened);
    connectIntents();
}

void PlayerEngineBridge::connectIntents()
{
    // The engine is looked up when the signal fires, not captured here, so the request reaches
    // whichever engine the session has by then. Without one it is dropped.
    connect(m_parts.controls, &OverlayControls::volumeRequested, this, [this](double volume) {
        if (engine())
            engine()->setVolume(volume);
    });
    connect(m_parts.tracks, &TrackState::audioTrackChosen, this, [this](const MediaTrack &track) {
        if (engine())
            engine()->selectAudioTrack(track);
    });
    connect(m_parts.tracks, &TrackState::subtitleTrackChosen, this,
            [this](const MediaTrack &track) {
                if (engine())
                    engine()->selectSubtitleTrack(track);
            });
    connect(m_parts.progress, &ProgressKeeper::saveDue, this, &PlayerEngineBridge::saveProgress);
    // The lambda drops the returned task. The coroutine starts at once and finishes by itself, so
    // nothing waits for the reading.
    connect(m_parts.diagnostics, &DiagnosticsState::readRequested, this,
            [this](const QStringList &names) { readDiagnostics(names); });
    connect(m_parts.progress, &ProgressKeeper::resumeRequested, this,
            [this](std::chrono::seconds position, const QString &message) {
                // Without an engine neither the seek nor the message happens, so the viewer is not
                // told of a resume that did not take place.
                if (!engine())
                    return;
                engine()->seek(double(position.count()));
                m_parts.controls->showMessage(message);
            });
}

void PlayerEngineBridge::onEngineChanged()
{
    if (MpvEngine *current = engine()) {
        // The session may report the same engine again. Qt::UniqueConnection refuses a second
        // identical connection, which would otherwise run each slot twice per signal.
        connect(current, &MpvEngine::tracksChanged, this, &PlayerEngineBridge::readTracks,
                Qt::UniqueConnection);
        connect(current, &MpvEngine::selectedTracksChanged, this,
                &PlayerEngineBridge::readSelectedTracks, Qt::UniqueConnection);
        connect(current, &MpvEngine::durationChanged, m_parts.progress,
                &ProgressKeeper::durationKnown, Qt::UniqueConnection);
        connect(current, &MpvEngine::pictureSizeChanged, this, &PlayerEngineBridge::readPictureSize,
                Qt::UniqueConnection);
        // The signals in one braced list must share a signature because the loop variable has a
        // single type, hence two loops. The slot takes its values from engine() rather than from
        // signal arguments.
        for (const auto changed : {&MpvEngine::positionChanged, &MpvEngine::durationChanged})
            connect(current, changed, this, &PlayerEngineBridge::readTransport,
                    Qt::UniqueConnection);
        for (const auto changed : {&MpvEngine::playingChanged, &MpvEngine::endOfFileChanged})
            connect(current, changed, this, &PlayerEngineBridge::readTransport,
                    Qt::UniqueConnection);
    } else {
        // With no engine left, a resume still waiting for its duration is dropped.
        m_parts.progress->forgetResume();
    }
    // Both reads also run without an engine, when they reset the transport and the picture size.
    // They come before the signal so that its listeners find these states up to date. Tracks are
    // left to the engine's own signals.
    readTransport();
    readPictureSize();
    emit engineChanged();
}

void PlayerEngineBridge::onStreamOpened()
{
    MpvEngine *current = engine();
    // A new engine starts at full volume; the page keeps the level the user dragged to.
    current->setVolume(m_parts.controls->volume());
    applySubtitleChoice();
    // The keeper learns which entry to resume before it is given a duration. The direct
    // durationKnown() call covers a duration the engine already has, as durationChanged only
    // reports later changes.
    m_parts.progress->expectResume(m_parts.entries->currentUrl());
    m_parts.progress->durationKnown(current->duration());
    m_parts.guide->engineCreated();
}

void PlayerEngineBridge::adopt(MpvEngine *running)
{
    // The session must hold the engine first, because applySubtitleChoice() reaches it through
    // engine().
    m_parts.session->adopt(running, m_parts.entries->currentUrl());
    applySubtitleChoice();
}

void PlayerEngineBridge::applySubtitleChoice()
{
    // Only switches subtitles off. When they are enabled, the engine's current selection stays as
    // it is. Callers must make sure the session has an engine.
    if (!m_parts.tracks->subtitlesEnabled())
        engine()->selectSubtitleTrack(MediaTrack::none());
}

void PlayerEngineBridge::saveProgress()
{
    // The url, logo and name are those of the entry current at the time of the call, so a save has
    // to run before the page moves to another entry or lets the engine go.
    if (const MpvEngine *current = engine())
        m_parts.progress->saver().saveProgress(m_parts.entries->currentUrl(), current->position(),
                                               current->duration(), m_parts.entries->currentLogo(),
                                               m_parts.entries->currentName());
}

void PlayerEngineBridge::readPictureSize()
{
    m_parts.diagnostics->setPictureSize(engine() ? engine()->pictureSize() : QSize());
}

QCoro::Task<void> PlayerEngineBridge::readDiagnostics(QStringList names)
{
    // The bridge can be destroyed while the read is suspended. The guarded pointer turns null
    // then, and it must be tested before m_parts is touched again. The names are taken by value
    // because a reference could dangle after the suspension.
    QPointer<PlayerEngineBridge> self(this);
    MpvEngine *current = engine();
    if (!current) {
        // No engine while a reopen runs: every read fails.
        m_parts.diagnostics->receiveValues({});
        co_return;
    }
    const MpvEngine::PropertyValues values = co_await current->readProperties(names);
    if (!self)
        co_return;
    m_parts.diagnostics->receiveValues(values);
}

void PlayerEngineBridge::readTransport()
{
    const MpvEngine *current = engine();
    if (!current) {
        // An empty transport replaces the last engine's position and duration, which would
        // otherwise stay on the controls.
        m_parts.controls->setTransport({});
        return;
    }
    m_parts.controls->setTransport({current->position(), current->duration(), current->isPlaying(),
                                    current->isPausedOnRequest(), current->isEndOfFile()});
}

void PlayerEngineBridge::readTracks()
{
    if (!engine())
        return;
    m_parts.tracks->setTracks(engine()->audioTracks(), engine()->subtitleTracks());
    // The selection follows the lists, so it is set against the new tracks and not the previous
    // ones.
    readSelectedTracks();
}

void PlayerEngineBridge::readSelectedTracks()
{
    if (engine())
        m_parts.tracks->setSelection(engine()->currentAudioTrack(),
                                     engine()->currentSubtitleTrack());
}
