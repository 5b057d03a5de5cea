// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/number_format.h"

#include <gtest/gtest.h>

#include <clocale>

namespace sorvane::support {
namespace {

// Checks that numbers are written and read with a decimal point under any process locale. Parsing
// takes the whole text or fails.
TEST(NumberFormat, FormatsWithCLocaleSemanticsWhateverTheLocale) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 1.25 is an exact tie and goes to the even digit, 1.2, while the double nearest -6.05 lies
    // slightly closer to zero and gives -6.0.
    const Case cases[] = {
        {1.25, 1, "1.2"},  // round-half-even on the binary value, as printf does
        {-6.05, 1, "-6.0"}, {0.0, 1, "0.0"}, {12.0, 0, "12"}, {3.14159, 3, "3.142"},
    };
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // a comma locale if installed; harmless otherwise
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value;
    }
    // The locale is process-wide, so later tests would inherit it.
    std::setlocale(LC_ALL, "C");
}

TEST(NumberFormat, ParsesWholeDecimalTextOnly) {
    double value = 0;
    EXPECT_TRUE(parseDouble("-6.1", value));
    EXPECT_DOUBLE_EQ(value, -6.1);
    EXPECT_TRUE(parseDouble("+3", value));
    EXPECT_DOUBLE_EQ(value, 3.0);
    // One leading plus is accepted, but not a second sign after it. 1e400 is refused because it
    // overflows a double.
    for (const char* bad : {"", "1,5", "abc", "1.0dB", " 1", "inf", "-INF", "nan", "1e400", "+-5", "+"})
        EXPECT_FALSE(parseDouble(bad, value)) << bad;
}

}  // namespace
}  // namespace sorvane::support
