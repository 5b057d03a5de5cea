// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyric_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvane {
namespace {

TEST(LyricTimeline, timedLinesFollowTheirStartTimes) {
    const LyricTimeline timeline({{0, 12.0, "a"}, {1, 15.5, "b"}});
    EXPECT_EQ(timeline.indexAt(11.9, 0), std::nullopt);
    EXPECT_EQ(timeline.indexAt(12.0, 0), 0);
    EXPECT_EQ(timeline.indexAt(15.49, 0), 0);
    EXPECT_EQ(timeline.indexAt(15.5, 0), 1);
    EXPECT_EQ(timeline.indexAt(1e9, 0), 1);
    EXPECT_EQ(timeline.indexAt(std::nan(""), 0), std::nullopt);
}

TEST(LyricTimeline, untimedLinesAdvanceEvenlyOverTheTrack) {
    std::vector<LyricLine> lines;
    for (int i = 0; i < 10; ++i) lines.push_back({i, std::nullopt, "line"});
    const LyricTimeline timeline(lines);
    EXPECT_FALSE(timeline.hasSyncedLines());
    EXPECT_EQ(timeline.indexAt(0, 200), 0);
    EXPECT_EQ(timeline.indexAt(100, 200), 5);
    EXPECT_EQ(timeline.indexAt(200, 200), 9);
    EXPECT_EQ(timeline.indexAt(500, 200), 9);
    EXPECT_EQ(timeline.indexAt(-5, 200), 0);
    EXPECT_EQ(timeline.indexAt(std::nan(""), 200), 0);
    EXPECT_EQ(timeline.indexAt(100, 0), std::nullopt);
    EXPECT_EQ(timeline.indexAt(100, std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

// Untimed lines take the whole part of position ÷ duration × count: a line is current from the start
// of its share of the track to the last moment before the next share, never rounded up into it.
TEST(LyricTimeline, anUntimedLineLastsItsWholeShareOfTheTrack) {
    std::vector<LyricLine> lines;
    for (int i = 0; i < 3; ++i) lines.push_back({i, std::nullopt, "line"});
    const LyricTimeline timeline(lines);
    struct Row {
        double position;
        std::int64_t index;
    };
    // 90 s over three lines: 30 s each.
    const Row rows[] = {{0, 0}, {14.9, 0}, {15, 0}, {29.99, 0}, {30, 1}, {45, 1}, {59.99, 1}, {60, 2}, {89.99, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(timeline.indexAt(row.position, 90), row.index);
    }
}

TEST(LyricTimeline, emptyListHasNoLine) {
    EXPECT_EQ(LyricTimeline(std::vector<LyricLine>{}).indexAt(3, 100), std::nullopt);
}

}  // namespace
}  // namespace sorvane
