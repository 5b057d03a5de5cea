// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyrics_script.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>

namespace sorvane {
namespace {

// Sorts letters into scripts by code point range and picks the script that dominates.
// dominantLyricsScript decodes each line's UTF-8, tallies the alphabetic code points through
// scriptOf, then weighs the largest non-Latin tally against the total. The enum values index the
// tally, so its size must match the number of scripts. Range bounds are inclusive at both ends.
struct Range {
    UChar32 first;
    UChar32 last;
};

constexpr std::array cjkRanges{Range{0x2E80, 0x9FFF}, Range{0xAC00, 0xD7AF}, Range{0xF900, 0xFAFF},
                               Range{0x20000, 0x2FA1F}};
constexpr std::array tallRanges{Range{0x0900, 0x0DFF}, Range{0x0E00, 0x0EFF}, Range{0x1000, 0x109F},
                                Range{0x1780, 0x17FF}};
constexpr std::array rtlRanges{Range{0x0590, 0x05FF}, Range{0x0600, 0x06FF}, Range{0x0750, 0x077F},
                               Range{0x08A0, 0x08FF}, Range{0xFB50, 0xFDFF}, Range{0xFE70, 0xFEFF}};

template <std::size_t N>
bool contains(const std::array<Range, N>& ranges, UChar32 codePoint) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [codePoint](const Range& range) { return codePoint >= range.first && codePoint <= range.last; });
}

// Code points outside the three tables, Greek and Cyrillic among them, count as latin.
LyricsScript scriptOf(UChar32 codePoint) {
    if (contains(cjkRanges, codePoint)) return LyricsScript::cjk;
    if (contains(tallRanges, codePoint)) return LyricsScript::tall;
    if (contains(rtlRanges, codePoint)) return LyricsScript::rtl;
    return LyricsScript::latin;
}

}  // namespace

LyricsScript dominantLyricsScript(const std::vector<LyricLine>& lines) {
    std::array<std::int64_t, 4> counts{};
    for (const LyricLine& line : lines) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.text.data());
        const auto length = static_cast<std::int64_t>(line.text.size());
        std::int64_t index = 0;
        while (index < length) {
            UChar32 codePoint = 0;
            U8_NEXT(bytes, index, length, codePoint);
            // U8_NEXT moves index past a malformed sequence too and reports it as a negative code
            // point, so the loop still ends and bad bytes are not counted. Digits, spaces and
            // punctuation are left out as well.
            if (codePoint < 0 || !u_hasBinaryProperty(codePoint, UCHAR_ALPHABETIC)) continue;
            ++counts[static_cast<std::size_t>(scriptOf(codePoint))];
        }
    }
    std::int64_t total = 0;
    for (std::int64_t count : counts) total += count;
    // Without letters the share test below would compare 0 with 0 and the choice would fall to
    // cjk.
    if (total == 0) return LyricsScript::latin;
    const std::int64_t cjk = counts[static_cast<std::size_t>(LyricsScript::cjk)];
    const std::int64_t tall = counts[static_cast<std::size_t>(LyricsScript::tall)];
    const std::int64_t rtl = counts[static_cast<std::size_t>(LyricsScript::rtl)];
    const std::int64_t largest = std::max({cjk, tall, rtl});
    // The 30 % share in whole numbers: 3 of 10 letters compares 30 with 30 and wins, 2 of 10
    // compares 20 with 30 and stays latin.
    if (10 * largest < 3 * total) return LyricsScript::latin;
    if (cjk == largest) return LyricsScript::cjk;
    if (tall == largest) return LyricsScript::tall;
    return LyricsScript::rtl;
}

}  // namespace sorvane
