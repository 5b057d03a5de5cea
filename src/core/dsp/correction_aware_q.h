// SPDX-License-Identifier: GPL-3.0-or-later
// The ten band Qs of a route's ten-band EQ: the genre's Q vector, damped toward a baseline Q when
// the route has a headphone correction.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/models/genre_preset.h"
#include "core/models/headphone_profile.h"

namespace sorvane {

class CorrectionAwareQ final {
public:
    CorrectionAwareQ() = delete;

    static constexpr double blendStrengthWithCorrection = 0.25;
    static constexpr double blendStrengthNoCorrection = 1.0;

    static double effectiveQ(std::int64_t bandIdx, double baselineQ, GenrePreset genre, bool hasCorrection);
    static std::vector<double> qVector(GenrePreset genre, const std::optional<HeadphoneProfile>& correctionProfile,
                                       double baselineQ);
};

}  // namespace sorvane
