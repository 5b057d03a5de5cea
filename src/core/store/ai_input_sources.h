// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the route store knows of one route that the AI Tune rule engine reads, gathered as
// plain values, and the rule engine's input made from it.
#include <optional>
#include <string>
#include <vector>

#include "core/models/recommendation_scope.h"
#include "core/recommendation/headphone_traits.h"
#include "core/recommendation/listening_taste.h"
#include "core/recommendation/recommendation_input.h"
#include "core/recommendation/song_memory.h"
#include "core/store/analyzer_reading.h"

namespace sorvane {

struct AIInputSources {
    std::optional<RecommendationScope> scope;
    // None when the route has no analyser.
    std::optional<AnalyzerReading> analyzer;
    // The remembered song the route is playing, when its key is known and remembered.
    std::optional<SongMemory> songMemory;
    // The route is recording that same song with its timeline aligned to the song's start.
    bool songContextAligned = false;
    HeadphoneTraits headphone = HeadphoneTraits::neutral();
    ListeningTaste taste = ListeningTaste::none();
    std::vector<double> userBiasDb = std::vector<double>(10, 0.0);
    std::optional<std::vector<double>> learnedWarmupCurveDb;
    std::optional<std::string> learnedWarmupProvenance;
    std::vector<double> currentGainsDb = std::vector<double>(10, 0.0);
    std::vector<bool> lockedBands = std::vector<bool>(10, false);

    // The live prominence, unless the song scope has a remembered song to offer: the remembered
    // second two seconds ahead of the song clock while recording it aligned, else the remembered
    // profile while the live analysis is not yet confident.
    RecommendationInput input() const;

    // How far ahead of the song clock the remembered timeline is read.
    static constexpr double timelineLookaheadSeconds = 2.0;
};

}  // namespace sorvane
