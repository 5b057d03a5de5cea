// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/meter_timing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sorvane::meter_timing {
namespace {

// Checks the timing rules of the meters as plain functions of their arguments. desiredInterval
// picks a period from the situation, needsNewTimer tells whether a running timer must be replaced
// to reach it, and tickStep and meterDecay turn the time between ticks into a bounded step and a
// decay factor.
TEST(MeterTimingTest, TheFirstRuleThatAppliesChoosesThePeriod) {
    struct Row {
        const char* label;
        Situation situation;
        double interval;
    };
    // The four flags are, in order, glide pending, visible, low power and AI Tune. Low power slows
    // a visible meter, but a hidden one keeps the same period with it or without it.
    const Row rows[] = {
        {"glide pending beats everything", {true, false, true, true}, 1.0 / 30},
        {"glide pending, visible", {true, true, false, false}, 1.0 / 30},
        {"visible", {false, true, false, false}, 1.0 / 24},
        {"visible in low power", {false, true, true, false}, 1.0 / 15},
        {"visible with AI Tune", {false, true, false, true}, 1.0 / 24},
        {"hidden with AI Tune", {false, false, false, true}, 1.0 / 15},
        {"hidden in low power with AI Tune", {false, false, true, true}, 1.0 / 15},
        {"hidden", {false, false, false, false}, 0.1},
        {"hidden in low power", {false, false, true, false}, 0.1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_DOUBLE_EQ(desiredInterval(row.situation), row.interval);
    }
}

TEST(MeterTimingTest, ATimerIsReplacedOnlyWhenThePeriodMovesByMoreThanOneMillisecond) {
    // With no timer running, one is needed whatever the two periods are.
    EXPECT_TRUE(needsNewTimer(false, 0, 0.1));
    EXPECT_FALSE(needsNewTimer(true, 0.1, 0.1));
    // A change of 0.9 ms keeps the timer, while 1.1 ms on the next line replaces it.
    EXPECT_FALSE(needsNewTimer(true, 0.1, 0.1009));
    EXPECT_TRUE(needsNewTimer(true, 0.1, 0.1011));
    EXPECT_TRUE(needsNewTimer(true, 1.0 / 24, 1.0 / 30));
}

TEST(MeterTimingTest, TheTickStepIsCappedAtOneAndAHalfIntervalsButNeverBelowFiftyMilliseconds) {
    struct Row {
        const char* label;
        std::optional<double> previous;
        double now;
        double interval;
        double step;
    };
    // The late ticks come a full second after the previous one and show the cap: 1.5 / 24 = 0.0625
    // and 1.5 / 15 = 0.1. At 1/30 the product is 0.05, just equal to the floor.
    const Row rows[] = {
        {"first tick takes the interval", std::nullopt, 10, 0.1, 0.1},
        {"normal step", 10, 10.04, 1.0 / 24, 0.04},
        {"cap 0.05 at 1/30", 10, 11, 1.0 / 30, 0.05},
        {"cap 0.0625 at 1/24", 10, 11, 1.0 / 24, 0.0625},
        {"cap 0.1 at 1/15", 10, 11, 1.0 / 15, 0.1},
        {"cap 0.15 at 0.1", 10, 11, 0.1, 0.15},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Subtracting 10 from 10.04 is not exact in binary, hence the tolerance.
        EXPECT_NEAR(tickStep(row.previous, row.now, row.interval), row.step, 1e-12);
    }
    // A step of 0.15 s, the largest in the table, lowers a level to 1/e, about 0.37.
    EXPECT_NEAR(meterDecay(0.15), std::exp(-1.0), 1e-12);
}

}  // namespace
}  // namespace sorvane::meter_timing
