// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_meter_levels.h"

#include <algorithm>
#include <cmath>

namespace sorvane {

// Turns raw meter readings into coarse display values and reports which of them changed, so a
// caller can skip redrawing. Beat peaks first pass through a per-band ceiling that lives across
// updates, then through the same rounding as the input and output levels.
double RouteMeterLevels::quantise(double value) {
    if (!(value > zeroThreshold)) return 0;
    return std::round(value * 256.0) / 256.0;
}

double RouteMeterLevels::beatLevel(std::size_t band, double peak) {
    // A silent band returns before its ceiling is touched; the negated test also catches NaN.
    if (!(peak > zeroThreshold)) return 0;
    const double dB = 20.0 * std::log10(peak);
    const double ceiling = std::max(std::max(beatCeilingsDb_[band] - ceilingDecayDb, dB), ceilingFloorDb);
    beatCeilingsDb_[band] = ceiling;
    // With the ceiling at its floor, a peak of 1.0 is 0 dB, lifts the ceiling to 0 and reads 1. A
    // next peak of 0.25 is about -12.04 dB under a ceiling of -0.05, giving 0.5.
    const double normalised = std::clamp((dB - (ceiling - beatWindowDb)) / beatWindowDb, 0.0, 1.0);
    return quantise(normalised);
}

RouteMeterLevels::Changes RouteMeterLevels::update(double input, double output, const std::vector<double>& beat) {
    Changes changes;
    const double quantisedInput = quantise(input);
    const double quantisedOutput = quantise(output);
    if (!beat.empty()) {
        for (std::size_t band = 0; band < bandCount; ++band)
            scratch_[band] = band < beat.size() ? beatLevel(band, beat[band]) : 0.0;
        // Compared after rounding, so movement smaller than a display step reports no change.
        changes.beat = scratch_ != beatLevels_;
    }
    changes.input = quantisedInput != inputLevel_;
    changes.output = quantisedOutput != outputLevel_;
    inputLevel_ = quantisedInput;
    outputLevel_ = quantisedOutput;
    if (changes.beat) beatLevels_ = scratch_;
    return changes;
}

RouteMeterLevels::Changes RouteMeterLevels::reset() {
    Changes changes;
    changes.input = inputLevel_ != 0;
    changes.output = outputLevel_ != 0;
    changes.beat = std::any_of(beatLevels_.begin(), beatLevels_.end(), [](double level) { return level != 0; });
    if (!changes.any()) return changes;
    inputLevel_ = 0;
    outputLevel_ = 0;
    beatLevels_.fill(0);
    beatCeilingsDb_ = filledCeilings();
    return changes;
}

}  // namespace sorvane
