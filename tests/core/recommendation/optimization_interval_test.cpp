// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/optimization_interval.h"

#include <gtest/gtest.h>

#include <string>

namespace sorvane {
namespace {

TEST(OptimizationInterval, EveryCaseHasItsRawValueDaysAndLabel) {
    struct Case {
        OptimizationInterval interval;
        const char* raw;
        std::optional<int> days;
        const char* label;
    };
    // The rows stand in the order of allOptimizationIntervals, since the loop compares the two by
    // index. Manual mode has no day count, rather than a count of zero.
    const Case cases[] = {
        {OptimizationInterval::off, "off", std::nullopt, "MANUAL"},
        {OptimizationInterval::daily, "daily", 1, "DAILY"},
        {OptimizationInterval::everyTwoDays, "everyTwoDays", 2, "2 DAYS"},
        {OptimizationInterval::everyThreeDays, "everyThreeDays", 3, "3 DAYS"},
    };
    // Stops the test when the sizes differ, because the loop indexes allOptimizationIntervals by
    // the table's length.
    ASSERT_EQ(std::size(cases), allOptimizationIntervals.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allOptimizationIntervals[i], c.interval);
        EXPECT_EQ(rawValue(c.interval), c.raw);
        EXPECT_EQ(support::fromRawValue<OptimizationInterval>(c.raw), c.interval);
        EXPECT_EQ(days(c.interval), c.days);
        EXPECT_EQ(label(c.interval), c.label);
    }
    // Raw values are matched exactly: a capital letter, a trailing space or an empty string gives
    // no interval instead of a default.
    for (const char* unknown : {"", "Daily", "weekly", "off "}) {
        EXPECT_EQ(support::fromRawValue<OptimizationInterval>(unknown), std::nullopt) << unknown;
    }
}

}  // namespace
}  // namespace sorvane
