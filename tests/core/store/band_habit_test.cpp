// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/band_habit.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

using Value = support::UserDefaults::Value;

// Exercises BandHabit, which keeps a ten-band running average of hand-set gains in the user
// defaults and derives a bias from it. The tests write through record and read back both the
// stored list and the bias, or plant a stored value first to see how it is taken. The average
// lives under the settings key, so a value set there directly takes effect on the next bias call.
std::vector<double> zeros() {
    return std::vector<double>(10, 0.0);
}

std::vector<double> withBand(std::size_t band, double value) {
    std::vector<double> values = zeros();
    values[band] = value;
    return values;
}

TEST(BandHabit, AveragesHandSetGainsAndBiasesByAScaledClampedAverage) {
    support::UserDefaults defaults;
    BandHabit habit(defaults);
    EXPECT_EQ(habit.bias(), zeros());

    habit.record(6.0, 2);
    const auto stored = defaults.get<std::vector<double>>(settings::bandHabit.key);
    ASSERT_TRUE(stored);
    // A new gain moves the average 15 % of the way: 0 + (6 - 0) * 0.15 = 0.9. The bias is 0.3 of
    // that, 0.27.
    EXPECT_DOUBLE_EQ((*stored)[2], 0.9);
    EXPECT_DOUBLE_EQ(habit.bias()[2], 0.27);
    habit.record(6.0, 2);
    EXPECT_DOUBLE_EQ((*defaults.get<std::vector<double>>(settings::bandHabit.key))[2], 0.9 + 5.1 * 0.15);

    // The bias is held to 2 dB either way, so an average of 10 gives 2 and not 3, while 5 gives
    // 1.5 unclamped.
    for (auto [average, bias] : {std::pair{10.0, 2.0}, {-10.0, -2.0}, {5.0, 1.5}}) {
        SCOPED_TRACE(average);
        defaults.set(settings::bandHabit.key, withBand(7, average));
        EXPECT_DOUBLE_EQ(habit.bias()[7], bias);
    }
}

TEST(BandHabit, AnUnusableStoredHabitCountsAsZerosAndIsReplacedByTheNextHandSetGain) {
    const struct {
        const char* label;
        Value stored;
    } cases[] = {
        {"nine values", std::vector<double>(9, 4.0)},
        {"eleven values", std::vector<double>(11, 4.0)},
        {"texts", std::vector<std::string>(10, "4")},
        {"a single number", 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        support::UserDefaults defaults;
        defaults.set(settings::bandHabit.key, c.stored);
        BandHabit habit(defaults);
        EXPECT_EQ(habit.bias(), zeros());
        habit.record(-2.0, 0);
        // Comparing the whole stored value shows that none of the planted fours survive: band 0
        // becomes -0.3 and the other nine are zero.
        EXPECT_EQ(defaults.value(settings::bandHabit.key), Value(withBand(0, -2.0 * 0.15)));
    }

    support::UserDefaults defaults;
    defaults.set(settings::bandHabit.key, std::vector<std::int64_t>(10, 5));  // whole numbers are numbers too
    EXPECT_DOUBLE_EQ(BandHabit(defaults).bias()[4], 1.5);
}

TEST(BandHabit, IgnoresBandsOutsideTheLayoutAndGainsThatAreNotNumbersOrOverflow) {
    support::UserDefaults defaults;
    BandHabit habit(defaults);
    for (auto [gain, band] : {std::pair{3.0, -1},
                              {3.0, 10},
                              {std::numeric_limits<double>::quiet_NaN(), 1},
                              {std::numeric_limits<double>::infinity(), 1},
                              {1e308, 1}}) {
        SCOPED_TRACE(gain);
        // The huge negative average makes the last case overflow: 1e308 - (-1e308) is beyond the
        // range of a double, although the gain itself is finite.
        defaults.set(settings::bandHabit.key, withBand(1, -1e308));
        habit.record(gain, band);
        EXPECT_EQ(defaults.get<std::vector<double>>(settings::bandHabit.key), withBand(1, -1e308));
    }
}

}  // namespace
}  // namespace sorvane
