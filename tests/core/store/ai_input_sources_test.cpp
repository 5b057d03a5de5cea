// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_input_sources.h"

#include <gtest/gtest.h>

#include <limits>

namespace sorvane {
namespace {

const std::vector<double> live(10, 1.0);
const std::vector<double> profile(10, -2.0);

// A remembered song of six seconds whose second s holds s dB on every band; second 3 is missing.
SongMemory rememberedSong() {
    SongMemory memory;
    memory.profileDb = profile;
    SongMemory::Timeline timeline;
    for (int second = 0; second < 6; ++second) {
        // Cells are in half decibels, so second 5 stores 10 to mean 5 dB.
        const auto cell = second == 3 ? SongMemory::noDataSentinel : static_cast<std::int8_t>(2 * second);
        timeline.insert(timeline.end(), SongMemory::bandsPerSecond, cell);
    }
    memory.timeline = timeline;
    return memory;
}

AnalyzerReading analyzer(bool confident, double songClock) {
    AnalyzerReading reading;
    reading.snapshot.prominenceDb = live;
    reading.snapshot.isConfident = confident;
    reading.songClockSeconds = songClock;
    return reading;
}

TEST(AIInputSourcesTest, ProminenceComesFromTheRememberedSongOnlyWhereItKnowsMore) {
    struct Case {
        const char* label;
        RecommendationScope scope;
        std::optional<AnalyzerReading> analyzer;
        bool remembered;
        bool aligned;
        std::optional<std::vector<double>> prominence;
        bool confident;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The slice is taken two seconds ahead of the song clock: 2.7 leads to second 4 and its 4.0
    // dB, 1.2 to the missing second 3, and 4.0 to second 6, one past the last. With no slice the
    // choice falls back on the confidence of the live reading, which is why 4.0 ends at live and
    // 1.2 at the profile. A clock that is not a number gives no slice either.
    const Case cases[] = {
        {"nothing known", RecommendationScope::song, std::nullopt, false, false, std::nullopt, false},
        {"live, not yet confident", RecommendationScope::song, analyzer(false, 0), false, false, live, false},
        {"remembered profile while live is unsure", RecommendationScope::song, analyzer(false, 0), true, false, profile,
         true},
        {"remembered profile without analyser", RecommendationScope::song, std::nullopt, true, true, profile, true},
        {"confident live beats the profile", RecommendationScope::song, analyzer(true, 0), true, false, live, true},
        {"aligned: two seconds ahead", RecommendationScope::song, analyzer(true, 2.7), true, true,
         std::vector<double>(10, 4.0), true},
        {"aligned, second ahead missing", RecommendationScope::song, analyzer(false, 1.2), true, true, profile, true},
        {"aligned, past the timeline", RecommendationScope::song, analyzer(true, 4.0), true, true, live, true},
        {"aligned, clock not a number", RecommendationScope::song, analyzer(false, nan), true, true, profile, true},
        {"taste scope ignores the song", RecommendationScope::taste, analyzer(false, 2.0), true, true, live, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AIInputSources sources;
        sources.scope = c.scope;
        sources.analyzer = c.analyzer;
        if (c.remembered) sources.songMemory = rememberedSong();
        sources.songContextAligned = c.aligned;
        const RecommendationInput input = sources.input();
        EXPECT_EQ(input.prominenceDb, c.prominence);
        EXPECT_EQ(input.prominenceConfident, c.confident);
    }
}

// The curves hold different numbers from field to field, so two of them swapped on the way through
// would fail the comparison.
TEST(AIInputSourcesTest, TheRestIsCarriedOverUnchanged) {
    AIInputSources sources;
    sources.headphone = HeadphoneTraits{std::vector<double>(10, 0.5), "Studio One"};
    sources.taste = ListeningTaste::movie();
    sources.userBiasDb = std::vector<double>(10, 1.5);
    sources.learnedWarmupCurveDb = std::vector<double>(10, 2.0);
    sources.learnedWarmupProvenance = "learned";
    sources.currentGainsDb = std::vector<double>(10, -1.0);
    sources.lockedBands[4] = true;

    const RecommendationInput input = sources.input();
    EXPECT_EQ(input.headphone, sources.headphone);
    EXPECT_EQ(input.taste, sources.taste);
    EXPECT_EQ(input.userBiasDb, sources.userBiasDb);
    EXPECT_EQ(input.learnedWarmupCurveDb, sources.learnedWarmupCurveDb);
    EXPECT_EQ(input.learnedWarmupProvenance, sources.learnedWarmupProvenance);
    EXPECT_EQ(input.currentGainsDb, sources.currentGainsDb);
    EXPECT_EQ(input.lockedBands, sources.lockedBands);
}

}  // namespace
}  // namespace sorvane
