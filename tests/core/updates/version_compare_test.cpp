// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/version_compare.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Order = VersionCompare::Order;

// Covers the three steps of deciding whether a version is newer: ordering dotted text, parsing a
// build number strictly, and combining both in isNewer. Build numbers win when both sides have
// one; otherwise the dotted versions decide.
TEST(VersionCompareTest, OrdersDottedVersions) {
    struct Case {
        const char* first;
        const char* second;
        Order expected;
    };
    // Missing components count as zero and empty ones are skipped, so "1.2" equals "1.2.0" and
    // "1..2" equals "1.2". Components compare as numbers, which puts 1.10 above 1.9, and the
    // 21-digit value must still rank correctly although it exceeds 64 bits.
    const Case cases[] = {
        {"1.2", "1.2.0", Order::same},
        {"1.10", "1.9", Order::descending},
        {"1.9", "1.10", Order::ascending},
        {"", "0.0", Order::same},
        {"1..2", "1.2", Order::same},
        {"2.0-beta", "2.0", Order::descending},
        {"2.x", "2.0", Order::descending},
        {"2.x", "2.y", Order::ascending},
        {"999999999999999999999", "1", Order::descending},
        {"1", "999999999999999999999", Order::ascending},
        {"-1", "0", Order::ascending},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionCompare::compare(c.first, c.second), c.expected) << c.first << " vs " << c.second;
    }
}

TEST(VersionCompareTest, ParsesOnlyWholeDecimalIntegers) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // One sign is allowed, but it needs digits after it. The value one above INT64_MAX yields
    // nothing instead of wrapping or clamping.
    const Case cases[] = {
        {"56", 56},
        {"+57", 57},
        {"-3", -3},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"57b", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionCompare::parseInteger(c.text), c.expected) << c.text;
}

TEST(VersionCompareTest, BuildNumbersDecideWhenBothAreKnown) {
    EXPECT_TRUE(VersionCompare::isNewer("2.0", 57, "2.0", 56));
    // Equal builds mean not newer, even though 9.9 is above 2.0.
    EXPECT_FALSE(VersionCompare::isNewer("9.9", 56, "2.0", 56));
    EXPECT_TRUE(VersionCompare::isNewer("2.1", std::nullopt, "2.0", 56));
    EXPECT_FALSE(VersionCompare::isNewer("2.0", 57, "2.0", std::nullopt));
    EXPECT_TRUE(VersionCompare::isNewer("0.1", std::nullopt, "0", std::nullopt));
}

}  // namespace
}  // namespace sorvane
