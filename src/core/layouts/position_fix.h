// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One reading of the machine's position: degrees on the globe and, when the source knows it, the
// horizontal accuracy in metres.
#include <optional>

namespace sorvane {

struct PositionFix {
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<double> horizontalAccuracyMeters;

    // Whether the coordinate is finite and on the globe.
    bool hasValidCoordinate() const;
    // The accuracy when it is a finite, non-negative number; a missing, NaN or negative accuracy is
    // unknown.
    std::optional<double> knownAccuracyMeters() const;
};

}  // namespace sorvane
