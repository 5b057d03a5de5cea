// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One AI Tune result for one band: the recommended gain and the reasons the rules gave for it.
#include <string>

namespace sorvane {

struct BandRecommendation {
    int bandIndex = 0;      // 0…9
    double gainDb = 0.0;    // whole dB within −12…+12 after the rule engine
    std::string rationale;  // reasons joined by "; ", or "neutral — no rule fired"

    friend bool operator==(const BandRecommendation&, const BandRecommendation&) = default;
};

}  // namespace sorvane
