// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/position_fix.h"

#include <cmath>

#include "core/models/saved_place.h"

namespace sorvane {

// Screens the raw numbers of a fix before they are used: an accuracy of 0 counts as known, while
// an infinite one does not.
bool PositionFix::hasValidCoordinate() const {
    return SavedPlace::isValidCoordinate(latitude, longitude);
}

std::optional<double> PositionFix::knownAccuracyMeters() const {
    if (!horizontalAccuracyMeters || !std::isfinite(*horizontalAccuracyMeters) || *horizontalAccuracyMeters < 0)
        return std::nullopt;
    return horizontalAccuracyMeters;
}

}  // namespace sorvane
