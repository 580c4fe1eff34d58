/*
 * Times the periodic saves and holds a stored position until the new stream can take a seek.
 * expectResume comes before durationKnown for a stream, and the position is then handed out once.
 */
#include "screens/player/progress_keeper.h"

#include "screens/player/overlay_values.h"
#include "services/watch_progress_service.h"

ProgressKeeper::ProgressKeeper(std::unique_ptr<PlaybackTimer> timer, QObject *parent)
    : QObject(parent), m_timer(timer ? std::move(timer) : std::make_unique<PlaybackTimer>())
{
    connect(m_timer.get(), &PlaybackTimer::timeout, this, &ProgressKeeper::saveDue);
}

ProgressKeeper::~ProgressKeeper()
{
    stop();
}

void ProgressKeeper::setEntryKind(const QString &contentType, qint64 playlistId)
{
    m_saver = ProgressSaver(contentType, playlistId);
}

void ProgressKeeper::recordLiveView(const EntryNavigation &entries) const
{
    m_saver.recordLiveView(entries.currentUrl(), entries.currentEntry(), entries.currentLogo(),
                           entries.currentName());
}

void ProgressKeeper::start()
{
    if (!isLive())
        m_timer->start(kSaveInterval, true);
}

void ProgressKeeper::stop()
{
    // A duration that arrives after this finds no position and asks for no seek.
    m_timer->stop();
    m_pendingResume.reset();
}

void ProgressKeeper::expectResume(const QString &url)
{
    // This replaces whatever an earlier entry left waiting, even with nothing, so an old position
    // cannot reach the new stream.
    m_pendingResume = isLive() ? std::nullopt : WatchProgressService::getProgress(url);
}

void ProgressKeeper::durationKnown(double durationSeconds)
{
    // A duration of 0 leaves the position waiting for a later report.
    if (!m_pendingResume || durationSeconds <= 0)
        return;
    const std::chrono::seconds position = *m_pendingResume;
    // Cleared before the signal, so a repeated duration does not seek again.
    m_pendingResume.reset();
    emit resumeRequested(position, tr("Resumed from") + QLatin1Char(' ') +
                                       OverlayValues::formatDuration(position));
}
