// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyrics_text_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/lyrics/lyrics_script.h"

namespace sorvane {
namespace {

// Checks how lyrics text becomes a list of lines and how the writing system of those lines is
// picked. parseLRC cuts the text into pieces, reads the time tags at the front of each piece,
// sorts by time and then numbers the result from 0. parsePlain keeps the input order and gives
// lines without a time. The two small builders here produce the expected lines, and
// dominantLyricsScript is fed with untimed ones because it judges the text.
LyricLine timed(std::int64_t id, double time, std::string text) {
    return {id, time, std::move(text)};
}
LyricLine untimed(std::int64_t id, std::string text) {
    return {id, std::nullopt, std::move(text)};
}

struct LrcCase {
    const char* text;
    std::vector<LyricLine> lines;
};

TEST(LyricsTextReader, readsLrcPieces) {
    // Tags count only in an unbroken run at the start of a piece, so the space in "[00:05.00]
    // [00:06.00]Hi" turns the second tag into text. Empty parts between colons are skipped, which
    // makes "[::1:30]" 90 seconds. Seconds must stay below 60 but minutes need not: 75:30 is 75 *
    // 60 + 30 = 4530.
    const std::vector<LrcCase> cases = {
        {"[00:12.34]Hello", {timed(0, 12.34, "Hello")}},
        {"[00:10.00][00:20.00]Chorus", {timed(0, 10, "Chorus"), timed(1, 20, "Chorus")}},
        {"[ar:Someone]", {}},
        {"[length: 3:45]", {}},
        {"[ti:Song][00:05.00]Intro", {timed(0, 5, "Intro")}},
        {"[00:05.00] [00:06.00]Hi", {timed(0, 5, "[00:06.00]Hi")}},
        {"[00:07.00]", {timed(0, 7, "")}},
        {"[01:02:03]x\n[12]x", {}},
        {"[::1:30]x", {timed(0, 90, "x")}},
        {"[0:60]x\n[0:59.999]y", {timed(0, 59.999, "y")}},
        {"[75:30]x", {timed(0, 4530, "x")}},
        {"[00:01.00 text", {}},
        {"[00:02.00][open text", {timed(0, 2, "[open text")}},
        {"\t [00:03.00]\u3000padded\u00A0 ", {timed(0, 3, "padded")}},
        {"[00:09.00]b\n[00:01.00]a\n[00:09.00]c", {timed(0, 1, "a"), timed(1, 9, "b"), timed(2, 9, "c")}},
        {"no tags at all", {}},
        {"", {}},
    };
    for (const LrcCase& c : cases) {
        EXPECT_EQ(LyricsTextReader::parseLRC(c.text), c.lines) << c.text;
    }
}

TEST(LyricsTextReader, linesWithEqualTimesKeepTheirInputOrder) {
    // Each line's text is its input position, and the times cycle through 0, 1 and 2 seconds. With
    // 200 lines each time has at least 66 equal entries; a handful could keep their order by luck
    // even under an unstable sort.
    std::string text;
    for (int line = 0; line < 200; ++line) {
        text += "[00:0" + std::to_string(line % 3) + ".00]" + std::to_string(line) + "\n";
    }
    const std::vector<LyricLine> lines = LyricsTextReader::parseLRC(text);
    ASSERT_EQ(lines.size(), 200u);
    for (std::size_t index = 1; index < lines.size(); ++index) {
        // Ids follow the sorted order, not the order of the input.
        EXPECT_EQ(lines[index].id, static_cast<std::int64_t>(index));
        if (lines[index].time == lines[index - 1].time) {
            EXPECT_LT(std::stoi(lines[index - 1].text), std::stoi(lines[index].text)) << index;
        }
    }
}

TEST(LyricsTextReader, cutsAtEveryLineBreakCharacter) {
    // LF, VT, FF, CR, NEL, LS and PS each end a piece.
    const std::string text =
        "[00:01]a\n[00:02]b\v[00:03]c\f[00:04]d\r[00:05]e\u0085[00:06]f\u2028[00:07]g\u2029[00:08]h";
    const std::vector<LyricLine> lines = LyricsTextReader::parseLRC(text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[7], timed(7, 8, "h"));
    // The character behind "e" is NEL, two bytes in UTF-8. An exact match shows that neither byte
    // stays on the text.
    EXPECT_EQ(lines[4].text, "e");
}

struct TimestampCase {
    const char* content;
    // Empty when the content must be refused; the table writes this as {}.
    std::optional<double> seconds;
};

TEST(LyricsTextReader, readsTimestampsStrictly) {
    // Minutes are a whole number and seconds a decimal one, each with an optional sign, and
    // spaces, hex, inf and nan are refused. A minus sign is accepted only on zero. The highest
    // time is one day: 1440:00 is 86400 seconds and 1440:00.01 is too far. The last row fits a
    // 64-bit integer as minutes, but would overflow once multiplied by 60.
    const std::vector<TimestampCase> cases = {
        {"00:12.5", 12.5},
        {"0:12.500", 12.5},
        {"+1:00", 60},
        {"1:+5", 65},
        {"1:5e0", 65},
        {"1:.5", 60.5},
        {"1:5.", 65},
        {"-0:30", 30},
        {"1:-0", 60},
        {"1:0x10", {}},
        {"1:inf", {}},
        {"1:nan", {}},
        {"1: 5", {}},
        {"1:5 ", {}},
        {"1 :5", {}},
        {"a:5", {}},
        {"1:60", {}},
        {"1:1e400", {}},
        {"1:-1", {}},
        {"", {}},
        {"1440:00", 86400},
        {"1440:00.01", {}},
        {"-1:30", {}},
        {"-99999999999999:00", {}},
        {"99999999999999999999:00", {}},
        {"9223372036854775807:0", {}},
    };
    for (const TimestampCase& c : cases) {
        EXPECT_EQ(LyricsTextReader::parseTimestamp(c.content), c.seconds) << c.content;
    }
}

TEST(LyricsTextReader, dropsLinesWithNegativeOrHugeTimes) {
    // A refused time drops just its own line. The kept line has id 0, so numbering happens after
    // the dropping.
    EXPECT_THAT(LyricsTextReader::parseLRC("[-5:00]before\n[99999999999999:00]far\n[00:01]kept"),
                ::testing::ElementsAre(timed(0, 1, "kept")));
}

TEST(LyricsTextReader, readsPlainTextIntoStanzas) {
    // Blank lines at both ends vanish, a run of them in the middle shrinks to one empty line, and
    // the text itself is trimmed.
    EXPECT_EQ(LyricsTextReader::parsePlain("\n\n a \n\n\nb\n\n"),
              (std::vector{untimed(0, "a"), untimed(1, ""), untimed(2, "b")}));
    // With CR LF line ends every text line is followed by one empty line.
    EXPECT_EQ(LyricsTextReader::parsePlain("a\r\nb"), (std::vector{untimed(0, "a"), untimed(1, ""), untimed(2, "b")}));
    // The ideographic space U+3000 counts as blank too.
    EXPECT_TRUE(LyricsTextReader::parsePlain(" \t\n\u3000\n").empty());
}

struct ScriptCase {
    const char* text;
    LyricsScript script;
};

TEST(LyricsScript, picksTheScriptThatHoldsThirtyPercent) {
    // The share is taken over letters, so digits and punctuation alone fall back to latin. 3 of 10
    // is exactly 30 percent and enough; 2 of 7 is about 28.6 percent and is not. When two scripts
    // reach the share equally, rtl gives way to both cjk and tall.
    const std::vector<ScriptCase> cases = {
        {"", LyricsScript::latin},
        {"123 !?", LyricsScript::latin},
        {"\u3042\u3044\u3046abcdefg", LyricsScript::cjk},    // 3 of 10
        {"\u05D0\u05D1abcde", LyricsScript::latin},          // 2 of 7
        {"\u05D0\u05D1\u3042\u3044ab", LyricsScript::cjk},   // cjk and rtl tie
        {"\u05D0\u05D1\u0915\u0916ab", LyricsScript::tall},  // tall and rtl tie
        {"\u0915\u093F\u0940abcdefg", LyricsScript::tall},   // vowel signs count as letters
        {"\u0645\u0631\u062D\u0628\u0627 hi", LyricsScript::rtl},
    };
    for (const ScriptCase& c : cases) {
        EXPECT_EQ(dominantLyricsScript({untimed(0, c.text)}), c.script) << c.text;
    }
    EXPECT_EQ(dominantLyricsScript({}), LyricsScript::latin);
}

}  // namespace
}  // namespace sorvane
