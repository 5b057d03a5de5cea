// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/song_memory_status.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// A song of `seconds` expected seconds whose first `covered` seconds are remembered.
SongMemory songCovering(int covered, std::optional<double> seconds) {
    SongMemory memory;
    // Coverage is expressed by the length of the timeline alone: the entries are all 0, and one
    // second takes bandsPerSecond of them.
    memory.timeline = SongMemory::Timeline(static_cast<std::size_t>(covered) * SongMemory::bandsPerSecond, 0);
    memory.expectedDurationSeconds = seconds;
    return memory;
}

TEST(SongMemoryStatusTest, TheSongScopeReportsHowWellThePlayingSongIsRemembered) {
    struct Case {
        const char* label;
        std::optional<RecommendationScope> scope;
        std::optional<std::string> key;
        std::optional<SongMemory> memory;
        SongMemoryStatus status;
    };
    // The first three rows supply a fully covered song that must still give none, since scope and
    // key are decided before memory. The limit of 0.9 is inclusive: 9 of 10 seconds count as
    // remembered, 8 of 10 do not. Without an expected length no share can be worked out, so a
    // single remembered second is enough.
    const Case cases[] = {
        {"AI Tune off", std::nullopt, "k", songCovering(10, 10), SongMemoryStatus::none},
        {"taste scope", RecommendationScope::taste, "k", songCovering(10, 10), SongMemoryStatus::none},
        {"nothing identifiable playing", RecommendationScope::song, std::nullopt, songCovering(10, 10),
         SongMemoryStatus::none},
        {"not remembered", RecommendationScope::song, "k", std::nullopt, SongMemoryStatus::learning},
        {"length unknown", RecommendationScope::song, "k", songCovering(1, std::nullopt), SongMemoryStatus::inMemory},
        {"exactly 0.9 covered", RecommendationScope::song, "k", songCovering(9, 10), SongMemoryStatus::inMemory},
        {"0.8 covered", RecommendationScope::song, "k", songCovering(8, 10), SongMemoryStatus::learning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Counts the lookups, because the callback should not be called when the answer is settled
        // without it.
        std::vector<std::string> looked;
        const auto status = songMemoryStatus(c.scope, c.key, [&](const std::string& key) {
            looked.push_back(key);
            return c.memory;
        });
        EXPECT_EQ(status, c.status);
        // One lookup is expected when the scope is song and a key exists, even if nothing is then
        // found; otherwise there is none.
        EXPECT_EQ(looked.size(), c.scope == RecommendationScope::song && c.key ? 1u : 0u);
    }
}

}  // namespace
}  // namespace sorvane
