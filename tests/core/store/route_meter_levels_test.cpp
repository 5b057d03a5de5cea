// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/route_meter_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvane {
namespace {

// Pins down the meter model by exact figures: levels snap to steps of 1/256, and a beat band's
// level is its peak's place below a ceiling of its own. Each call to update carries that ceiling
// on to the next, so the order of calls within a test matters. The reported changes tell a caller
// whether anything shown has moved.
TEST(RouteMeterLevelsTest, QuantisesToStepsOf1Over256AndTreatsTinyReadingsAsZero) {
    struct Row {
        double value;
        double shown;
    };
    // 0.00196 * 256 is 0.502 and rounds up to one step, while 0.0019 * 256 is 0.486 and rounds to
    // 0.
    const Row rows[] = {{0.0001, 0}, {0.5, 0.5}, {0.00196, 1.0 / 256},
                        {0.0019, 0}, {1.0, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(RouteMeterLevels::quantise(row.value), row.shown);
    }
}

TEST(RouteMeterLevelsTest, BeatBandsFollowTheirFallingCeiling) {
    RouteMeterLevels levels;
    struct Step {
        const char* label;
        double peak;
        double ceilingDb;
        double level;
    };
    // The rows build on one another. 0.25 is -12.04 dB, 5.97 dB under the fallen ceiling of -6.07;
    // in a 24 dB window that is 0.751, or 192 steps: 0.75.
    const Step steps[] = {
        {"first peak lifts the ceiling", 0.5, 20 * std::log10(0.5), 1.0},
        {"quieter peak: ceiling falls 0.05 dB", 0.25, 20 * std::log10(0.5) - 0.05, 0.75},
        {"silence keeps the ceiling", 0.00005, 20 * std::log10(0.5) - 0.05, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        levels.update(0, 0, {step.peak});
        EXPECT_NEAR(levels.beatCeilingsDb()[0], step.ceilingDb, 1e-9);
        EXPECT_EQ(levels.beatLevels()[0], step.level);
    }
}

TEST(RouteMeterLevelsTest, AQuietBandAtTheFloorShowsItsPlaceInTheWindow) {
    RouteMeterLevels levels;
    // 0.001 is -60 dB, 20 dB under the floor of -40. In a 24 dB window that leaves 0.1667, which
    // is 42.67 steps and rounds to 43.
    levels.update(0, 0, {0.001});
    EXPECT_EQ(levels.beatCeilingsDb()[0], -40.0);
    EXPECT_EQ(levels.beatLevels()[0], 43.0 / 256);
}

TEST(RouteMeterLevelsTest, ShortOrEmptyBeatListsAndRepeatedValuesReportOnlyRealChanges) {
    RouteMeterLevels levels;
    const std::vector<double> loud(10, 0.5);
    EXPECT_TRUE(levels.update(0.5, 0.25, loud).any());
    EXPECT_FALSE(levels.update(0.5, 0.25, loud).any()) << "a sustained band stays at the top of its window";

    const auto ceilingBefore = levels.beatCeilingsDb();
    const auto unchanged = levels.update(0.5, 0.25, {});
    EXPECT_FALSE(unchanged.any());
    EXPECT_EQ(levels.beatLevels()[9], levels.beatLevels()[0]);

    // Unlike an empty list, which leaves the levels as they are, a short list silences the bands
    // it lacks.
    const auto shortList = levels.update(0.5, 0.25, {0.5, 0.5});
    EXPECT_TRUE(shortList.beat);
    EXPECT_EQ(levels.beatLevels()[5], 0);
    EXPECT_EQ(levels.beatCeilingsDb()[5], ceilingBefore[5]) << "missing bands keep their ceiling";
}

TEST(RouteMeterLevelsTest, ResetClearsAShowingModelAndLeavesASilentOneAlone) {
    RouteMeterLevels levels;
    EXPECT_FALSE(levels.reset().any());
    levels.update(0.5, 0.5, {0.5});
    EXPECT_TRUE(levels.reset().any());
    EXPECT_EQ(levels.inputLevel(), 0);
    EXPECT_EQ(levels.beatLevels()[0], 0);
    EXPECT_EQ(levels.beatCeilingsDb()[0], -40.0);
}

}  // namespace
}  // namespace sorvane
