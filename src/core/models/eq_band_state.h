// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state of one band of the ten-band EQ: its index in the layout, frequency, gain and Q.
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/ten_band_layout.h"

namespace sorvane {

struct EQBandState {
    std::int64_t id = 0;
    double frequencyHz = 0.0;
    double gainDb = 0.0;
    double q = TenBandLayout::defaultQ;

    EQBandState() = default;
    // Throws std::invalid_argument when a number is not finite; nothing is clamped.
    EQBandState(std::int64_t id, double frequencyHz, double gainDb, double q);

    // The ten bands at the layout's centres with gain 0 dB and the default Q.
    static std::vector<EQBandState> defaultBands();
    // `bands` trimmed to ten, or padded with the default bands of the missing indexes.
    static std::vector<EQBandState> fittedToLayout(std::vector<EQBandState> bands);

    // All four keys are required; "id" must be an integer. Throws support::JsonError.
    static EQBandState fromJson(const nlohmann::json& json);
    // Throws support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const EQBandState&, const EQBandState&) = default;
};

}  // namespace sorvane
