// SPDX-License-Identifier: GPL-3.0-or-later
// Text that enters from outside as bytes: ill-formed UTF-8 becomes U+FFFD, well-formed text stays.
#include "core/support/unicode_text.h"

#include <gtest/gtest.h>

namespace sorvane::support {
namespace {

TEST(UnicodeTextTest, ValidUtf8ReplacesOnlyIllFormedSequences) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"Plain", "Plain"},
        {"Caf\xC3\xA9 \xE2\x99\xAB", "Caf\xC3\xA9 \xE2\x99\xAB"},  // well-formed: unchanged
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                     // stray byte
        {"x\xC3", "x\xEF\xBF\xBD"},                                // truncated at the end
        {"\xE2\x99", "\xEF\xBF\xBD"},                              // truncated three-byte sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong encoding
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(validUtf8(c.input), c.expected) << c.input;
}

TEST(UnicodeTextTest, TrimmingWhitespaceAndNewlinesKeepsInnerText) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {" \t\n Gym mix \r\n", "Gym mix"},
        {"\xC2\xA0\xE2\x80\xA8Late\nnight\xC2\x85", "Late\nnight"},  // no-break space, line and next-line separators
        {"\n\n \t", ""},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(trimmedWhitespaceAndNewlines(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace sorvane::support
