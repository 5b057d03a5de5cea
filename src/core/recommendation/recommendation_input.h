// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the AI Tune rule engine reads for one route. Every list holds one value per band.
#include <optional>
#include <string>
#include <vector>

#include "core/recommendation/headphone_traits.h"
#include "core/recommendation/listening_taste.h"

namespace sorvane {

struct RecommendationInput {
    // The song's prominence per band in dB, live or remembered; none when nothing is known.
    std::optional<std::vector<double>> prominenceDb;
    bool prominenceConfident = false;
    HeadphoneTraits headphone = HeadphoneTraits::neutral();
    ListeningTaste taste = ListeningTaste::none();
    // The listener's habitual correction per band.
    std::vector<double> userBiasDb = std::vector<double>(10, 0.0);
    // A curve remembered for this headphone and genre, used while the song analysis warms up.
    std::optional<std::vector<double>> learnedWarmupCurveDb;
    std::optional<std::string> learnedWarmupProvenance;
    // Carried for the caller; the engine reads neither.
    std::vector<double> currentGainsDb = std::vector<double>(10, 0.0);
    std::vector<bool> lockedBands = std::vector<bool>(10, false);
};

}  // namespace sorvane
