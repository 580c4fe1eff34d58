/*
 * Pure functions without state: they turn seconds into text, positions into seek targets, drags
 * into levels and levels into icon names. The thresholds are the constants below.
 */
#include "screens/player/overlay_values.h"

#include <QtGlobal>
#include <algorithm>

namespace {

constexpr double kSeekStep = 10.0;
constexpr int kSeekFromStartBelow = 11;
constexpr double kLowVolumeBelow = 50.0;
constexpr double kLowBrightnessBelow = 0.4;
constexpr double kMediumBrightnessBelow = 0.75;

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace OverlayValues {

QString formatDuration(std::chrono::seconds duration)
{
    const qint64 total = duration.count();
    const qint64 hours = total / 3600;
    // Whole hours are taken off the total minutes: 3723 seconds give 1 hour, 62 - 60 = 2 minutes
    // and 3723 - 3720 = 3 seconds, "1:02:03".
    const qint64 minutes = total / 60 - 60 * hours;
    const qint64 seconds = total - 60 * (total / 60);
    if (hours < 1)
        return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
    return QString::number(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') +
           twoDigits(seconds);
}

double seekBackwardTarget(double position)
{
    // The cast compares whole seconds: 10.9 counts as 10 and goes to 0, while 11.0 goes to 1.0.
    return static_cast<qint64>(position) < kSeekFromStartBelow ? 0.0 : position - kSeekStep;
}

double draggedLevel(double level, double verticalDelta, double zoneHeight, double maximum)
{
    // Upward drags have a negative delta, hence the minus; the clamp absorbs overshoot. The height
    // must not be zero.
    return std::clamp(level - verticalDelta / zoneHeight * maximum, 0.0, maximum);
}

QString volumeIcon(double volume)
{
    if (volume <= 0)
        return QStringLiteral("volume_off");
    return volume < kLowVolumeBelow ? QStringLiteral("volume_down") : QStringLiteral("volume_up");
}

QString brightnessIcon(double brightness)
{
    // Limits belong to the brighter icon: exactly 0.4 is medium, exactly 0.75 high.
    if (brightness < kLowBrightnessBelow)
        return QStringLiteral("brightness_low");
    return brightness < kMediumBrightnessBelow ? QStringLiteral("brightness_medium")
                                               : QStringLiteral("brightness_high");
}

} // namespace OverlayValues
