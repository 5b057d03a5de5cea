// SPDX-License-Identifier: GPL-3.0-or-later
// Worst-case peak gain of a route's chain over the audible band, and the fixed attenuation that
// would bring it back to 0 dB. Runs off the audio path (it allocates).
#pragma once

#include <vector>

#include "core/models/eq_band_state.h"
#include "core/models/parametric_filter.h"

namespace sorvane {

class OutputSafetyCeiling final {
public:
    OutputSafetyCeiling() = delete;

    static constexpr double maxCombinedGainDb = 0.0;
    static constexpr double attenuationFloorLinear = 0.063;

    static double estimatedPeakGainDb(double routeGainDb, double outputTrimDb,
                                      const std::vector<EQBandState>& customEQBands, double customEQSampleRate,
                                      double correctionPreampDb,
                                      const std::vector<ParametricFilterSpec>& correctionFilters,
                                      double correctionSampleRate, double userParametricPreampDb,
                                      const std::vector<ParametricFilterSpec>& userParametricFilters,
                                      double userParametricSampleRate);

    static double makeupAttenuationLinear(double estimatedPeakGainDb);
};

}  // namespace sorvane
