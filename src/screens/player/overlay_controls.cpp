/*
 * Keeps what the player overlay shows and tells its readers when to look again. Transport
 * snapshots, drags and activity come in through the public methods, change the members and go out
 * as signals, while four timers undo what is temporary: the controls, two level indicators and the
 * message. Ended playback counts as held open, so setTransport() and showForActivity() depend on
 * each other's order. After stop() activity no longer shows the controls.
 */
#include "screens/player/overlay_controls.h"

#include "screens/player/overlay_values.h"

#include <utility>

namespace {

// An empty factory falls back to a plain PlaybackTimer; a given one supplies all four timers.
std::unique_ptr<PlaybackTimer> makeTimer(const OverlayControls::TimerFactory &createTimer)
{
    return createTimer ? createTimer() : std::make_unique<PlaybackTimer>();
}

} // namespace

OverlayControls::OverlayControls(const TimerFactory &createTimer, QObject *parent)
    : QObject(parent), m_hideTimer(makeTimer(createTimer)),
      m_volumeIndicatorTimer(makeTimer(createTimer)),
      m_brightnessIndicatorTimer(makeTimer(createTimer)), m_messageTimer(makeTimer(createTimer))
{
    connect(m_hideTimer.get(), &PlaybackTimer::timeout, this, [this] {
        m_visible = false;
        emit visibleChanged();
    });
    // An indicator's visibility is read from its timer's isActive(), so there is no flag to clear
    // here, only readers to notify.
    for (PlaybackTimer *indicator :
         {m_volumeIndicatorTimer.get(), m_brightnessIndicatorTimer.get()})
        connect(indicator, &PlaybackTimer::timeout, this, &OverlayControls::levelsChanged);
    connect(m_messageTimer.get(), &PlaybackTimer::timeout, this, [this] { showMessage({}); });
}

OverlayControls::~OverlayControls()
{
    stop();
}

bool OverlayControls::hasActiveTimer() const
{
    return m_hideTimer->isActive() || m_volumeIndicatorTimer->isActive() ||
           m_brightnessIndicatorTimer->isActive() || m_messageTimer->isActive();
}

void OverlayControls::showForActivity()
{
    // Stopped before the checks below, so a countdown begun earlier cannot hide controls that are
    // held open by now.
    m_hideTimer->stop();
    if (m_stopped)
        return;
    if (!m_visible) {
        m_visible = true;
        emit visibleChanged();
        // Clears the flag as it reads it: a position kept back while hidden is announced once,
        // after the controls count as visible.
        if (std::exchange(m_positionHeldBack, false))
            emit transportChanged();
    }
    if (!isHeldOpen())
        m_hideTimer->start(kControlsHideDelay);
}

void OverlayControls::setTransport(const Transport &transport)
{
    if (transport == m_transport)
        return;
    // Compared before m_transport is overwritten; afterwards the change to ended could not be
    // seen.
    const bool endedNow = transport.ended && !m_transport.ended;
    // The old state with only the new position put in: if that equals the new state, nothing else
    // changed. Going from 61 to 62 seconds is a mere move; going from 61 to 62 while pausing is
    // not, and is announced even when hidden.
    Transport moved = m_transport;
    moved.position = transport.position;
    const bool onlyMoved = moved == transport;
    m_transport = transport;
    // Hidden controls are not told of each new second: every change to them, shown or not,
    // costs the window a whole frame (and the picture drawn again).
    if (onlyMoved && !m_visible) {
        m_positionHeldBack = true;
        return;
    }
    m_positionHeldBack = false;
    emit transportChanged();
    // The end of a movie leaves the controls up, ready to start again or to leave.
    if (endedNow)
        showForActivity();
}

QString OverlayControls::positionText() const
{
    // The cast drops the fraction, so 59.9 seconds reads "00:59" and not yet "01:00".
    return OverlayValues::formatDuration(std::chrono::seconds(static_cast<qint64>(position())));
}

QString OverlayControls::durationText() const
{
    return OverlayValues::formatDuration(std::chrono::seconds(static_cast<qint64>(duration())));
}

void OverlayControls::dragVolume(double verticalDelta, double zoneHeight)
{
    // The height is a divisor in draggedLevel(), so a zone without one leaves the level alone.
    if (zoneHeight <= 0)
        return;
    m_volume = OverlayValues::draggedLevel(m_volume, verticalDelta, zoneHeight, kMaxVolume);
    emit volumeRequested(m_volume);
    // Started before levelsChanged() goes out, so that readers already find the indicator visible.
    m_volumeIndicatorTimer->start(kIndicatorHideDelay);
    emit levelsChanged();
}

void OverlayControls::dragBrightness(double verticalDelta, double zoneHeight)
{
    if (zoneHeight <= 0)
        return;
    // Same arithmetic as the volume on a range of 0 to 1: from 0.5, dragging up 50 in a zone of
    // 200 gives 0.75.
    m_brightness = OverlayValues::draggedLevel(m_brightness, verticalDelta, zoneHeight, 1.0);
    m_brightnessIndicatorTimer->start(kIndicatorHideDelay);
    emit levelsChanged();
}

QString OverlayControls::volumeIcon() const
{
    return OverlayValues::volumeIcon(m_volume);
}

QString OverlayControls::brightnessIcon() const
{
    return OverlayValues::brightnessIcon(m_brightness);
}

void OverlayControls::cycleFit()
{
    switch (m_fit) {
    case VideoSurface::Fit::Contain:
        m_fit = VideoSurface::Fit::Cover;
        break;
    case VideoSurface::Fit::Cover:
        m_fit = VideoSurface::Fit::Fill;
        break;
    case VideoSurface::Fit::Fill:
        m_fit = VideoSurface::Fit::Contain;
        break;
    }
    emit fitChanged();
}

QString OverlayControls::fitTooltip() const
{
    // These three exist in English only.
    switch (m_fit) {
    case VideoSurface::Fit::Contain:
        return QStringLiteral("Fit: Original");
    case VideoSurface::Fit::Cover:
        return QStringLiteral("Fit: Fill (crop)");
    case VideoSurface::Fit::Fill:
        return QStringLiteral("Fit: Stretch");
    }
    return {};
}

void OverlayControls::showMessage(const QString &text)
{
    m_message = text;
    // An empty text clears the message at once and drops its countdown; the timeout handler comes
    // through here too.
    if (text.isEmpty())
        m_messageTimer->stop();
    else
        m_messageTimer->start(kMessageDuration);
    emit messageChanged();
}

void OverlayControls::resetBrightness()
{
    m_brightness = kSystemBrightness;
    emit levelsChanged();
}

void OverlayControls::stop()
{
    // Nothing in this class sets the flag back, so stopping is final. No signal is sent, which
    // matters as the destructor calls this as well.
    m_stopped = true;
    for (PlaybackTimer *timer : {m_hideTimer.get(), m_volumeIndicatorTimer.get(),
                                 m_brightnessIndicatorTimer.get(), m_messageTimer.get()})
        timer->stop();
}
