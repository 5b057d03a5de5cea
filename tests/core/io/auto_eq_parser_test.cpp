// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/auto_eq_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sorvane {
namespace {

using Shape = ParametricFilterSpec::Shape;

// What the sound filter line used throughout the table has to produce. The text says 0.70 and the
// value here 0.7, but both give the same double, so exact comparison works.
const ParametricFilterSpec kLowShelf105{Shape::lowShelf, 105, 12.2, 0.7};

// One text and what reading it should give. The list of filters also selects the kind of check:
// when it is empty the parser must refuse the text, and the expected preamp is then not looked at.
struct ReaderCase {
    const char* name;
    std::string text;
    double preampDb;                            // expected when filters are found
    std::vector<ParametricFilterSpec> filters;  // empty: noFiltersFound expected
};

// Turns the refusal into an empty optional, so that a table row can expect it like any other
// result. A ParseError other than the one for missing filters fails the test here, and exceptions
// of other types pass through.
std::optional<ImportedEQ> read(const std::string& text) {
    try {
        return AutoEqParser::parseParametric(text, "Model");
    } catch (const AutoEqParser::ParseError& error) {
        EXPECT_EQ(error, AutoEqParser::ParseError::noFiltersFound());
        return std::nullopt;
    }
}

TEST(AutoEqParser, ReadsPreampAndFilterLines) {
    // Has no line break of its own, so each row chooses what surrounds it. Rows with unusable
    // lines put it last, which shows that reading goes on after them.
    const std::string filter1 = "Filter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70";
    // Some rows rest on details that are easy to miss. Filter lines are read in either case, but a
    // lower-case preamp line is not. A comma as decimal mark, a plus sign and an exponent make a
    // line unusable. The frequency of 1 followed by 400 zeros uses only digits, yet exceeds the
    // largest double, about 1.8e308, so it has to be refused as not finite. Values beyond the gain
    // limit are cut to it and kept, while a frequency or Q of zero drops the whole filter.
    const ReaderCase cases[] = {
        {"autoeq", "Preamp: -6.7 dB\n" + filter1, -6.7, {kLowShelf105}},
        {"crlf, indentation, comment",
         "\t Preamp: -6.7 dB\r\n# comment\r\n  " + filter1 + "\r\n",
         -6.7,
         {kLowShelf105}},
        {"unicode line breaks", "Preamp: -6.7 dB\u2028" + filter1 + "\u0085", -6.7, {kLowShelf105}},
        {"byte-order mark", "\xEF\xBB\xBFPreamp: -6.7 dB\n" + filter1, -6.7, {kLowShelf105}},
        {"equalizerapo shapes, lower case",
         "filter 1: on ls fc 105 hz gain 12.2 db q 0.7\nFilter 2: ON HS Fc 10000 Hz Gain -1.5 dB Q 0.71\n"
         "Filter 3: ON PK Fc 61 Hz Gain -10.1 dB Q 0.34 trailing note",
         0,
         {kLowShelf105, {Shape::highShelf, 10000, -1.5, 0.71}, {Shape::peaking, 61, -10.1, 0.34}}},
        {"later preamp wins, wherever it stands",
         "Preamp: -1 dB\n" + filter1 + "\nPreamp:-2.5dB",
         -2.5,
         {kLowShelf105}},
        {"unreadable preamp lines keep the last value",
         "Preamp: -3 dB\npreamp: -4 dB\nPreamp -5 dB\nPreamp: 1,5 dB\n" + filter1,
         -3,
         {kLowShelf105}},
        {"repeated filter numbers keep line order",
         "Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1\nFilter 1: ON PK Fc 200 Hz Gain 2 dB Q 2",
         0,
         {{Shape::peaking, 100, 1, 1}, {Shape::peaking, 200, 2, 2}}},
        {"junk lines are skipped",
         "Filter 1: OFF PK Fc 100 Hz Gain 1 dB Q 1\nFilter 2: ON PK Fc 100 Hz Gain +1 dB Q 1\n"
         "Filter 3: ON PK Fc 1e3 Hz Gain 1 dB Q 1\nFilter 4: ON LP Fc 100 Hz Gain 1 dB Q 1\n"
         "Filter 5: ON HP Fc 100 Hz Q 1\nFilter 6: ON PK Fc 1.0.0 Hz Gain 1 dB Q 1\n"
         "Filter 7: ON PK Fc . Hz Gain 1 dB Q 1\nx Filter 8: ON PK Fc 100 Hz Gain 1 dB Q 1\n" +
             filter1,
         0,
         {kLowShelf105}},
        {"non-finite numbers are refused",
         "Preamp: -2 dB\nPreamp: nan dB\nPreamp: -inf dB\nPreamp: 1e999 dB\n"
         "Filter 1: ON PK Fc 1" +
             std::string(400, '0') + " Hz Gain 1 dB Q 1\n" + filter1,
         -2,
         {kLowShelf105}},
        {"frequency or Q not above zero is refused",
         "Filter 1: ON PK Fc 0 Hz Gain 1 dB Q 1\nFilter 2: ON PK Fc 100 Hz Gain 1 dB Q 0\n"
         "Filter 3: ON PK Fc 0.0 Hz Gain 1 dB Q 0.000\n" +
             filter1,
         0,
         {kLowShelf105}},
        {"gains and preamp held to 30 dB either way",
         "Preamp: -45 dB\nFilter 1: ON PK Fc 100 Hz Gain 99.5 dB Q 1\nFilter 2: ON PK Fc 200 Hz Gain -31 dB Q 1\n"
         "Filter 3: ON PK Fc 300 Hz Gain 30 dB Q 1",
         -30,
         {{Shape::peaking, 100, 30, 1}, {Shape::peaking, 200, -30, 1}, {Shape::peaking, 300, 30, 1}}},
        {"empty text", "", 0, {}},
        {"preamp only", "Preamp: -6.7 dB", 0, {}},
        {"only unusable filters",
         "# AutoEq\nFilter 1: ON LP Fc 100 Hz Gain 1 dB Q 1\nFilter 2: ON PK Fc 0 Hz Gain 1 dB Q 1",
         0,
         {}},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ImportedEQ> result = read(c.text);
        if (c.filters.empty()) {
            EXPECT_FALSE(result.has_value());
            // There is no result to inspect in these rows, so the checks below must be skipped.
            continue;
        }
        // A fatal check, because the lines below dereference the result. It leaves the whole test,
        // so later rows do not run after a failure here.
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->modelName, "Model");
        // Exact comparison covers the limit as well: a preamp of -45 dB must come out as exactly
        // -30.
        EXPECT_EQ(result->preampDb, c.preampDb);
        EXPECT_EQ(result->filters, c.filters);
    }
}

// UTF-16 bytes of ASCII `text` with a byte-order mark.
std::string utf16(const std::string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : text) {
        // An ASCII character needs only one byte of its UTF-16 unit, and the other is zero: P,
        // 0x50, becomes 50 00 in little-endian order and 00 50 in big-endian. The braces build the
        // string from two characters, so the zero byte is kept and does not end it.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

TEST(AutoEqParser, ReadsUtf16TextWithAByteOrderMark) {
    const std::string text = "Preamp: -6.7 dB\r\nFilter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70\r\n";
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const auto result = read(utf16(text, bigEndian));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->preampDb, -6.7);
        EXPECT_EQ(result->filters, std::vector<ParametricFilterSpec>{kLowShelf105});
    }
    EXPECT_FALSE(read(utf16(text, false).substr(2)));  // without its mark the text is not read as UTF-16
}

TEST(AutoEqParser, KeepsTheFirstFiltersUpToTheCap) {
    std::string text;
    // Goes five filters past the cap and gives each its own number as frequency, so the checks can
    // tell which ones were kept and in what order.
    for (int i = 1; i <= AutoEqParser::maxFilters + 5; ++i) {
        text += "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(i) + " Hz Gain 1 dB Q 1\n";
    }
    text += "Preamp: -3 dB\n";  // still read after the cap
    const auto result = read(text);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->filters.size(), static_cast<std::size_t>(AutoEqParser::maxFilters));
    EXPECT_EQ(result->filters.front().frequencyHz, 1);
    // The last filter kept has the cap itself as frequency, so the five surplus ones were dropped
    // from the end and not from the start.
    EXPECT_EQ(result->filters.back().frequencyHz, AutoEqParser::maxFilters);
    EXPECT_EQ(result->preampDb, -3);
}

TEST(AutoEqParser, ReplacesInvalidUtf8InTheModelName) {
    // Calls the parser directly, since read() always passes the same model name. 0xFF never occurs
    // in UTF-8, and 0xC3 opens a two-byte sequence that the following space breaks off, so each
    // becomes one replacement character. The three bytes after it are a valid square root sign and
    // must stay.
    const auto result =
        AutoEqParser::parseParametric("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1", "Cans \xFF\xC3 \xE2\x88\x9A");
    EXPECT_EQ(result.modelName, "Cans \uFFFD\uFFFD \u221A");
}

TEST(AutoEqParser, EveryLineBreakEndsALineOnItsOwn) {
    // The pattern is anchored at the line start, so a filter only reads when the break before it counts.
    for (const char* lineBreak : {"\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        const std::string text = std::string("Filter 1: ON PK Fc 100 Hz Gain 1 dB Q 1") + lineBreak +
                                 "Filter 2: ON PK Fc 200 Hz Gain 2 dB Q 2";
        // Prints the break in escaped form, since the raw control characters would be unreadable
        // in a failure message.
        SCOPED_TRACE("line break " + ::testing::PrintToString(std::string(lineBreak)));
        const std::optional<ImportedEQ> result = read(text);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->filters.size(), 2u);
    }
}

}  // namespace
}  // namespace sorvane
