// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_input_sources.h"

#include <cmath>
#include <cstdint>

namespace sorvane {

namespace {

// The remembered second the song clock points at, read ahead; none for a clock that is not a
// usable number of seconds.
std::optional<std::int64_t> lookaheadSecond(double songClockSeconds) {
    // The clock is floored before the two seconds are added, so 41.7 gives second 43. A NaN or
    // infinite clock stays so through the sum and is rejected below.
    const double second = std::floor(songClockSeconds) + AIInputSources::timelineLookaheadSeconds;
    // The bounds come before the cast because converting a double outside the integer's range is
    // undefined. A clock of -1.5 still passes: it floors to -2 and gives second 0.
    if (!std::isfinite(second) || second < 0.0 || second > 1e12) return std::nullopt;
    return static_cast<std::int64_t>(second);
}

}  // namespace

RecommendationInput AIInputSources::input() const {
    RecommendationInput input;
    if (analyzer) {
        input.prominenceDb = analyzer->snapshot.prominenceDb;
        input.prominenceConfident = analyzer->snapshot.isConfident;
    }
    if (scope == RecommendationScope::song && songMemory) {
        std::optional<std::vector<double>> slice;
        // Without alignment the song clock does not match the remembered seconds, so only the
        // profile can help then.
        if (songContextAligned && analyzer) {
            if (const auto second = lookaheadSecond(analyzer->songClockSeconds)) {
                slice = songMemory->timelineSlice(*second);
            }
        }
        // A remembered slice replaces even a confident live reading, whereas the profile only
        // fills in for one that is not confident.
        if (slice) {
            input.prominenceDb = std::move(slice);
            input.prominenceConfident = true;
        } else if (!input.prominenceConfident && !songMemory->profileDb.empty()) {
            input.prominenceDb = songMemory->profileDb;
            input.prominenceConfident = true;
        }
    }
    input.headphone = headphone;
    input.taste = taste;
    input.userBiasDb = userBiasDb;
    input.learnedWarmupCurveDb = learnedWarmupCurveDb;
    input.learnedWarmupProvenance = learnedWarmupProvenance;
    input.currentGainsDb = currentGainsDb;
    input.lockedBands = lockedBands;
    return input;
}

}  // namespace sorvane
