// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deterministic heart of AI Tune: fixed rules turn a song's prominence, the headphone's
// deviation, the listener's taste and habits into one gain per band, each with coded reasons.
// Pure functions; any thread.
#include <array>
#include <string>
#include <vector>

#include "core/models/recommendation_scope.h"
#include "core/recommendation/band_recommendation.h"
#include "core/recommendation/recommendation_input.h"

namespace sorvane {

class RecommendationRuleEngine {
public:
    RecommendationRuleEngine() = delete;

    static constexpr std::array<int, 2> sibilanceBandIndexes{8, 9};
    static constexpr std::array<int, 2> vocalBandIndexes{5, 6};
    static constexpr std::array<int, 4> lowBandIndexes{0, 1, 2, 3};
    static constexpr double refinementCapDb = 1.5;
    static constexpr double minimumDynamicStepDb = 2.0;

    // Ten results, band 0 first; every gain is a whole number within −12…+12.
    static std::vector<BandRecommendation> recommend(const RecommendationInput& input, RecommendationScope scope);

    static std::string bandName(int band);

    // Limits a gain to −12…+12; a value that is not a number passes through.
    static double clampToSliderRange(double gainDb);

    // One safe delta per baseline entry: each within ±1.5 dB, the total pulled back within ±1.5 dB,
    // the refined gain kept inside the guard limits, rounded to 0.5 dB. Non-finite values count as 0.
    static std::vector<double> sanitizeRefinement(const std::vector<double>& deltas,
                                                  const std::vector<BandRecommendation>& baseline);

    // The first gain of one band and its reasons, before the genre lean and the guards.
    struct LayerResult {
        double gainDb = 0.0;
        std::vector<std::string> reasons;
    };
    // From the song's prominence, the headphone's deviation and, where the song is neutral, the
    // taste gain (confidence × taste curve) and the user's bias.
    static LayerResult songLayerGain(int band, double prominenceDb, double headphoneDeviationDb, double tasteGainDb,
                                     double userBiasDb);
    // From the taste gain, the user's bias and the headphone's deviation.
    static LayerResult tasteLayerGain(int band, double headphoneDeviationDb, double tasteGainDb,
                                      const ListeningTaste& taste, double userBiasDb);
};

}  // namespace sorvane
