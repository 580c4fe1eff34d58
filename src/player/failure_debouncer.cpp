/*
 * Joins error lines into one failure text. The first line starts the timer and later ones join it;
 * on timeout the text is emitted or dropped, depending on the live-end flag and the playing probe.
 */
#include "player/failure_debouncer.h"

FailureDebouncer::FailureDebouncer(PlayingProbe isPlaying, std::unique_ptr<PlaybackTimer> timer,
                                   QObject *parent)
    : QObject(parent), m_isPlaying(std::move(isPlaying)),
      m_timer(timer ? std::move(timer) : std::make_unique<PlaybackTimer>())
{
    connect(m_timer.get(), &PlaybackTimer::timeout, this, &FailureDebouncer::closeWindow);
}

FailureDebouncer::~FailureDebouncer()
{
    m_timer->stop();
}

void FailureDebouncer::addError(const QString &line)
{
    addLine(line);
}

void FailureDebouncer::addLiveStreamEnd()
{
    m_liveStreamEnded = true;
    addLine(QString::fromLatin1(kLiveStreamEndedText));
}

void FailureDebouncer::clear()
{
    m_timer->stop();
    m_lines.clear();
    m_liveStreamEnded = false;
}

void FailureDebouncer::addLine(const QString &line)
{
    // The window is fixed from the first line so that a steady stream of lines cannot hold a
    // failure back for ever.
    if (!m_timer->isActive())
        m_timer->start(kWindow);
    m_lines << line;
}

void FailureDebouncer::closeWindow()
{
    const QString text = m_lines.join(QLatin1Char('\n'));
    // After a live stream's end the probe is not asked, so the failure is reported even if the
    // engine plays.
    const bool isFailure = m_liveStreamEnded || !m_isPlaying();
    // Clearing before the signal lets a slot that adds a line open a new window without that line
    // being wiped.
    clear();
    if (isFailure)
        emit failed(text);
}
