#pragma once

#include <QString>
#include <chrono>

// The arithmetic behind the player's overlay: durations as text, seek targets and the levels
// that vertical drags set.
namespace OverlayValues {

// m:ss with two-digit minutes under an hour ("05:07"), h:mm:ss from one hour ("1:02:03").
QString formatDuration(std::chrono::seconds duration);
// Ten seconds back; from under eleven whole seconds, the start.
double seekBackwardTarget(double position);
// A drag over the zone's full height spans the whole range; dragging upwards raises the level.
double draggedLevel(double level, double verticalDelta, double zoneHeight, double maximum);
// Material icon names of the level indicators.
QString volumeIcon(double volume);
QString brightnessIcon(double brightness);

} // namespace OverlayValues
