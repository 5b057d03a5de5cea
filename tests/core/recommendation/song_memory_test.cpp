// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/song_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using nlohmann::json;

// Checks how a SongMemory is read from JSON, written back, and asked for its timeline and
// coverage. A timeline is a flat run of signed bytes, ten bands to a second, in half decibels; the
// slice and coverage tests build theirs with completeSeconds and withTimeline. The date below is
// handed to fromJson as a fallback and becomes lastPlayedAt when the JSON gives none, so that even
// a record decoded from an empty object can be compared exactly.
const support::Date decodedAt(800000000.0);

// The parentheses pick the vector constructor that takes a count and a value, where braces would
// ask for a list of two cells. completeSeconds(5) gives 50 cells of 4, which read as 2.0 dB.
SongMemory::Timeline completeSeconds(std::size_t seconds, std::int8_t cell = 4) {
    return SongMemory::Timeline(seconds * 10, cell);
}

SongMemory withTimeline(std::optional<SongMemory::Timeline> timeline, std::optional<double> duration = std::nullopt) {
    SongMemory memory;
    memory.timeline = std::move(timeline);
    memory.expectedDurationSeconds = duration;
    return memory;
}

TEST(SongMemory, DecodesMissingAndNullKeysToTheirDefaults) {
    const auto empty = SongMemory::fromJson(json::object(), decodedAt);
    EXPECT_EQ(empty, (SongMemory{{}, {}, std::nullopt, std::nullopt, 1, decodedAt, std::nullopt}));
    // An explicit null counts as a missing key and an unrecognised key is ignored, so the result
    // equals that of an empty object, with a play count of 1.
    const auto nulls = SongMemory::fromJson(
        json{{"profileDb", nullptr}, {"playCount", nullptr}, {"timeline", nullptr}, {"unknown", "ignored"}}, decodedAt);
    EXPECT_EQ(nulls, empty);
}

TEST(SongMemory, RejectsKeysOfTheWrongKind) {
    // A null inside curveDb is refused, although a null in place of a whole key means the default.
    // Base64 is taken strictly: a line break within it, or three characters without padding, is an
    // error.
    const json cases[] = {
        json::array(),
        json{{"playCount", "3"}},
        json{{"playCount", 2.5}},
        json{{"profileDb", "1,2"}},
        json{{"curveDb", json{1.0, "2"}}},
        json{{"curveDb", json{1.0, nullptr}}},
        json{{"timeline", "not base64!"}},
        json{{"timeline", "BfswBfsw\nBfsw"}},
        json{{"timeline", "Bfs"}},
        json{{"timeline", 12}},
        json{{"genre", 5}},
        json{{"lastPlayedAt", "yesterday"}},
        json{{"expectedDurationSeconds", "180"}},
        json{{"expectedDurationSeconds", std::numeric_limits<double>::infinity()}},
    };
    for (const auto& c : cases) EXPECT_THROW(SongMemory::fromJson(c, decodedAt), support::JsonError) << c.dump();
}

TEST(SongMemory, WritesOnlyPresentFieldsAndReadsThemBack) {
    SongMemory minimal{{1.5}, {-2.0}, std::nullopt, std::nullopt, 3, support::Date(10.25), std::nullopt};
    // The exact text also fixes the key order, which a plain nlohmann::json would sort by name.
    EXPECT_EQ(minimal.toJson().dump(), R"({"profileDb":[1.5],"curveDb":[-2.0],"playCount":3,"lastPlayedAt":10.25})");

    SongMemory full{{1.5, 0.0}, {-2.0}, SongMemory::Timeline{5, -5, 48}, "Jazz", 0, support::Date(-3.5), 181.0};
    const auto written = full.toJson();
    // The bytes 0x05, 0xFB and 0x30 fill 24 bits and so give four base64 characters without
    // padding; -5 travels as its two's complement byte 0xFB.
    EXPECT_EQ(written["timeline"], "Bfsw");
    EXPECT_EQ(SongMemory::fromJson(json::parse(written.dump()), decodedAt), full);
    EXPECT_EQ(SongMemory::fromJson(json{{"timeline", "gA=="}}, decodedAt).timeline, SongMemory::Timeline{-128});
    EXPECT_EQ(SongMemory::fromJson(json{{"timeline", ""}}, decodedAt).timeline, SongMemory::Timeline{});
    EXPECT_EQ(SongMemory::fromJson(json{{"playCount", 4.0}}, decodedAt).playCount, 4);
}

// nlohmann::json dumps NaN and infinity as null, so without this refusal a broken number would be
// lost silently on the way out.
TEST(SongMemory, RefusesToWriteNonFiniteNumbers) {
    SongMemory memory{{1.0}, {0.0}, std::nullopt, std::nullopt, 1, decodedAt, std::nullopt};
    memory.profileDb[0] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(memory.toJson(), support::JsonError);
    // Mends the first value so that the second throw can come from the duration alone.
    memory.profileDb[0] = 0.0;
    memory.expectedDurationSeconds = std::numeric_limits<double>::infinity();
    EXPECT_THROW(memory.toJson(), support::JsonError);
}

TEST(SongMemory, ReadsTimelineSlicesInHalfDecibels) {
    SongMemory::Timeline cells = completeSeconds(5);
    cells[0] = 0x05;
    cells[1] = static_cast<std::int8_t>(0xFB);
    cells[2] = 0x30;
    cells[3 * 10 + 9] = SongMemory::noDataSentinel;
    const auto memory = withTimeline(cells);
    EXPECT_EQ(memory.timelineSeconds(), 5);
    const auto first = memory.timelineSlice(0);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)[0], 2.5);
    EXPECT_EQ((*first)[1], -2.5);
    EXPECT_EQ((*first)[2], 24.0);
    EXPECT_EQ((*first)[9], 2.0);
    EXPECT_TRUE(memory.timelineSlice(2));
    EXPECT_FALSE(memory.timelineSlice(3));  // one band without data voids the second
    EXPECT_TRUE(memory.timelineSlice(4));
    EXPECT_FALSE(memory.timelineSlice(5));
    EXPECT_FALSE(memory.timelineSlice(-1));

    // 25 cells hold two whole seconds and five stray bands, which are neither counted nor
    // readable.
    const auto ragged = withTimeline(SongMemory::Timeline(25, 0));
    EXPECT_EQ(ragged.timelineSeconds(), 2);
    EXPECT_FALSE(ragged.timelineSlice(2));
    EXPECT_EQ(withTimeline(std::nullopt).timelineSeconds(), 0);
    EXPECT_FALSE(withTimeline(std::nullopt).timelineSlice(0));
}

// The expected length is rounded to whole seconds: 180.4 gives 180 and 180.5 gives 181. It counts
// for at most 600, so 600 complete seconds fully cover 1200.0 or infinity, and the fraction stops
// at 1.0. A duration of 0.5 still rounds to 1 and yields 0 of 1, while 0.4 rounds to 0 and leaves
// no fraction. An unknown fraction counts as sufficient; a known one passes at 0.9 and fails at
// 0.5.
TEST(SongMemory, CoverageCountsCompleteSecondsOfTheExpectedDuration) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    SongMemory::Timeline withGap = completeSeconds(100);
    withGap[10 * 10 + 3] = SongMemory::noDataSentinel;
    struct Case {
        std::optional<SongMemory::Timeline> timeline;
        std::optional<double> duration;
        std::optional<double> coverage;
        bool sufficient;
    };
    const Case cases[] = {
        {completeSeconds(200), 180.4, 1.0, true},
        {completeSeconds(180), 180.5, 180.0 / 181.0, true},
        {completeSeconds(600), 1200.0, 1.0, true},
        {completeSeconds(50), 100.0, 0.5, false},
        {completeSeconds(90), 100.0, 0.9, true},
        {withGap, 100.0, 0.99, true},
        {std::nullopt, 0.5, 0.0, false},
        {std::nullopt, std::nullopt, std::nullopt, true},
        {completeSeconds(10), 0.4, std::nullopt, true},
        {completeSeconds(10), 0.0, std::nullopt, true},
        {completeSeconds(10), -5.0, std::nullopt, true},
        {completeSeconds(10), nan, std::nullopt, true},
        {completeSeconds(600), infinity, 1.0, true},
        {completeSeconds(600), 1e300, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("duration " + ::testing::PrintToString(c.duration) + ", coverage " +
                     ::testing::PrintToString(c.coverage));
        const auto memory = withTimeline(c.timeline, c.duration);
        const auto coverage = memory.coverageFraction();
        ASSERT_EQ(coverage.has_value(), c.coverage.has_value());
        if (coverage) {
            EXPECT_DOUBLE_EQ(*coverage, *c.coverage);
        }
        EXPECT_EQ(memory.isSufficientlyCovered(), c.sufficient);
    }
}

}  // namespace
}  // namespace sorvane
