// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/volume_knob_geometry.h"

#include <algorithm>
#include <cmath>

#include "ui/playback/local_player_model.h"

namespace sorvane {

// Converts gains into fractions, angles and percent, and drags or steps into new gains, with this
// guard keeping results in range; NaN, which std::clamp would pass on, becomes 0.
double VolumeKnobGeometry::clamped(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, maximum);
}

double VolumeKnobGeometry::fraction(double value) {
    return clamped(value) / maximum;
}

int VolumeKnobGeometry::percent(double value) {
    return LocalPlayerModel::volumePercentFor(value);
}

double VolumeKnobGeometry::lineWidth(double width, double height) {
    return std::max(0.1 * std::min(width, height), 3.0);
}

double VolumeKnobGeometry::pointerAngleDegrees(double value) {
    // A gain of 1.0 gives 135 + 180 = 315°, up and to the right.
    return 135 + 270 * fraction(value);
}

double VolumeKnobGeometry::dragValue(double startValue, double translationY) {
    // Subtracted because y grows downward: −30 points from 1.0 gives 1.25.
    return clamped(startValue - translationY / dragPointsPerUnit);
}

double VolumeKnobGeometry::stepped(double value, bool up) {
    return clamped(value + (up ? step : -step));
}

}  // namespace sorvane
