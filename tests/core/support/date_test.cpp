// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace sorvane::support {
namespace {

// Pins the date type to a count of seconds from the start of 2001: Unix time is that count plus
// 978307200, so Unix 0 is -978307200. The later tests cover clock conversion, ordering and the
// refusal of NaN and infinity.
TEST(Date, EpochIsTwoThousandOne) {
    EXPECT_EQ(Date().unixSeconds(), 978307200.0);
    EXPECT_EQ(Date::fromUnixSeconds(0).secondsSince2001(), -978307200.0);
    EXPECT_EQ(Date::fromUnixSeconds(978307200.5), Date(0.5));
}

TEST(Date, SystemClockRoundTripAndOrdering) {
    // The fraction .25 is exact in binary, so the round trip can be compared with plain equality.
    Date date(123456.25);
    EXPECT_EQ(Date::fromSystemClock(date.toSystemClock()), date);
    EXPECT_LT(date, date.adding(1));
    Date now = Date::now();
    EXPECT_GT(now.secondsSince2001(), 7e8);  // after 2023
}

TEST(Date, RefusesNonFiniteSeconds) {
    EXPECT_THROW(Date(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Date(1).adding(INFINITY), std::invalid_argument);
}

}  // namespace
}  // namespace sorvane::support
