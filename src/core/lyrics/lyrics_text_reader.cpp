// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyrics_text_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace sorvane {
namespace {

// Byte length of a line break at the start of `text` (LF, VT, FF, CR, NEL, LS, PS), or 0.
std::size_t lineBreakLength(std::string_view text) {
    // The first byte is read unchecked, so `text` must not be empty; forEachPiece calls this only
    // while bytes remain.
    const auto byte = static_cast<unsigned char>(text[0]);
    if (byte >= 0x0A && byte <= 0x0D) return 1;
    if (text.size() >= 2 && byte == 0xC2 && static_cast<unsigned char>(text[1]) == 0x85) return 2;
    if (text.size() >= 3 && byte == 0xE2 && static_cast<unsigned char>(text[1]) == 0x80) {
        const auto third = static_cast<unsigned char>(text[2]);
        if (third == 0xA8 || third == 0xA9) return 3;
    }
    return 0;
}

// The text cut at every line break; each break ends a piece by itself.
template <typename Visit>
void forEachPiece(std::string_view text, Visit visit) {
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t breakLength = lineBreakLength(text.substr(index));
        if (breakLength == 0) {
            // Stepping by single bytes is enough, since no break sequence can begin in the middle
            // of another UTF-8 character.
            ++index;
            continue;
        }
        visit(text.substr(start, index - start));
        index += breakLength;
        start = index;
    }
    // The rest is visited even when empty: text ending in a break yields a last empty piece, and
    // empty text yields one piece.
    visit(text.substr(start));
}

// The UTF-8 encodings of the tab and of every space separator (Unicode category Zs).
constexpr std::string_view horizontalSpaces[] = {"\t",           " ",
                                                 "\xC2\xA0",     "\xE1\x9A\x80",
                                                 "\xE2\x80\x80", "\xE2\x80\x81",
                                                 "\xE2\x80\x82", "\xE2\x80\x83",
                                                 "\xE2\x80\x84", "\xE2\x80\x85",
                                                 "\xE2\x80\x86", "\xE2\x80\x87",
                                                 "\xE2\x80\x88", "\xE2\x80\x89",
                                                 "\xE2\x80\x8A", "\xE2\x80\xAF",
                                                 "\xE2\x81\x9F", "\xE3\x80\x80"};

std::size_t leadingSpaceLength(std::string_view text) {
    for (std::string_view space : horizontalSpaces) {
        if (text.starts_with(space)) return space.size();
    }
    return 0;
}

// Measures one space at the end, so trimmed repeats it until it gives 0. Comparing whole encodings
// is exact for valid UTF-8, because each starts with a lead byte and cannot match the tail of a
// longer character.
std::size_t trailingSpaceLength(std::string_view text) {
    for (std::string_view space : horizontalSpaces) {
        if (text.ends_with(space)) return space.size();
    }
    return 0;
}

std::string_view trimmed(std::string_view text) {
    while (std::size_t length = leadingSpaceLength(text)) text.remove_prefix(length);
    while (std::size_t length = trailingSpaceLength(text)) text.remove_suffix(length);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A `from` at the end of the text gives 0, so callers can look past a sign or a point without a
// bounds check of their own.
std::size_t digitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - from;
}

// std::from_chars takes a leading minus but no plus, so the plus has to be removed first.
std::string_view withoutPlusSign(std::string_view text) {
    return text.starts_with('+') ? text.substr(1) : text;
}

std::optional<std::int64_t> parseMinutes(std::string_view text) {
    std::size_t signLength = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    // The digits must reach the end of the text: "+3" passes, while "3a", "-" and an empty text
    // are refused.
    if (digitRun(text, signLength) == 0 || signLength + digitRun(text, signLength) != text.size()) return std::nullopt;
    const std::string_view number = withoutPlusSign(text);
    std::int64_t minutes = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), minutes);
    // The syntax is already settled, so what fails here is a number too large for 64 bits.
    if (error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    return minutes;
}

// C-locale decimal syntax only: sign, digits, optional fraction, optional exponent (no hex, no
// "inf"/"nan", no white space).
bool isDecimalNumber(std::string_view text) {
    std::size_t index = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    const std::size_t integerDigits = digitRun(text, index);
    index += integerDigits;
    std::size_t fractionDigits = 0;
    if (index < text.size() && text[index] == '.') {
        fractionDigits = digitRun(text, index + 1);
        index += 1 + fractionDigits;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, a lone "." does not.
    if (integerDigits == 0 && fractionDigits == 0) return false;
    if (index < text.size() && (text[index] == 'e' || text[index] == 'E')) {
        ++index;
        if (index < text.size() && (text[index] == '+' || text[index] == '-')) ++index;
        const std::size_t exponentDigits = digitRun(text, index);
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (exponentDigits == 0) return false;
        index += exponentDigits;
    }
    return index == text.size();
}

std::optional<double> parseSeconds(std::string_view text) {
    if (!isDecimalNumber(text)) return std::nullopt;
    const std::string_view number = withoutPlusSign(text);
    double seconds = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    if (end != number.data() + number.size()) return std::nullopt;
    // An out-of-range exponent is reported as such; the value check below then refuses it.
    if (error == std::errc::result_out_of_range) return std::nullopt;
    // Seconds run from 0 to just below 60: "59.99" is accepted, "60" is not.
    if (error != std::errc{} || !std::isfinite(seconds) || seconds < 0 || seconds >= 60) return std::nullopt;
    return seconds;
}

// `text` is a view into the lyrics handed to parseLRC, so an entry must not outlive them; parseLRC
// copies it into a string once the entries are sorted.
struct TimedEntry {
    double time;
    std::string_view text;
};

// Reads the leading tags of one trimmed piece and appends one entry per valid time.
void readTimedPiece(std::string_view piece, std::vector<TimedEntry>& entries) {
    std::string_view rest = piece;
    // The words are known only after the last tag, so this marks where the piece's own entries
    // begin and keeps earlier pieces untouched.
    const std::size_t firstEntry = entries.size();
    while (!rest.empty() && rest[0] == '[') {
        const std::size_t close = rest.find(']');
        // A bracket that is never closed is not a tag and stays in the text.
        if (close == std::string_view::npos) break;
        if (std::optional<double> time = LyricsTextReader::parseTimestamp(rest.substr(1, close - 1))) {
            entries.push_back({*time, {}});
        }
        // A tag that is no time, such as [ar:X], is removed as well, leaving neither an entry nor
        // text.
        rest.remove_prefix(close + 1);
    }
    const std::string_view text = trimmed(rest);
    // "[00:12.00][00:40.00]la" makes two entries, at 12 and 40 seconds, both with the text "la".
    for (std::size_t index = firstEntry; index < entries.size(); ++index) entries[index].text = text;
}

}  // namespace

// Cuts the content at colons, ignoring empty parts, and needs exactly two: minutes, then seconds.
// "01:23.5" gives 1 × 60 + 23.5 = 83.5, while "1:02:03" is refused at its third part.
std::optional<double> LyricsTextReader::parseTimestamp(std::string_view content) {
    std::string_view parts[2];
    std::size_t partCount = 0;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t colon = content.find(':', start);
        if (colon == std::string_view::npos) colon = content.size();
        if (colon > start) {
            if (partCount == 2) return std::nullopt;
            parts[partCount++] = content.substr(start, colon - start);
        }
        // After the last part colon equals the size, so start moves beyond it and the loop ends.
        start = colon + 1;
    }
    if (partCount != 2) return std::nullopt;
    const std::optional<std::int64_t> minutes = parseMinutes(parts[0]);
    const std::optional<double> seconds = parseSeconds(parts[1]);
    if (!minutes || !seconds) return std::nullopt;
    // Worked out in double: no integer overflow for any 64-bit minute count.
    const double time = static_cast<double>(*minutes) * 60.0 + *seconds;
    // Negative minutes can pass parseMinutes but end here: "-1:30" gives -60 + 30 = -30. The upper
    // limit itself is still accepted.
    if (time < 0 || time > maximumLineTimeSeconds) return std::nullopt;
    return time;
}

// Text without a valid time gives an empty list, which readTimedOrPlain takes as the sign to read
// it as plain text.
std::vector<LyricLine> LyricsTextReader::parseLRC(std::string_view text) {
    std::vector<TimedEntry> entries;
    forEachPiece(text, [&entries](std::string_view piece) {
        piece = trimmed(piece);
        if (!piece.empty()) readTimedPiece(piece, entries);
    });
    // A line with several times enters them side by side, so file order need not be time order.
    // The stable sort keeps file order among equal times.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TimedEntry& a, const TimedEntry& b) { return a.time < b.time; });
    std::vector<LyricLine> lines;
    lines.reserve(entries.size());
    for (const TimedEntry& entry : entries) {
        // The size before the push is the new line's position, so ids count up from 0 in time
        // order, not file order.
        lines.push_back({static_cast<std::int64_t>(lines.size()), entry.time, std::string(entry.text)});
    }
    return lines;
}

std::vector<LyricLine> LyricsTextReader::parsePlain(std::string_view text) {
    std::vector<LyricLine> lines;
    // Starting as true drops blank lines at the top; later runs of blanks shrink to one, and the
    // loop at the end removes a trailing one. "\n\na\n\n\nb\n" becomes "a", "", "b" with ids 0 to
    // 2.
    bool previousWasEmpty = true;
    forEachPiece(text, [&](std::string_view piece) {
        piece = trimmed(piece);
        if (!piece.empty() || !previousWasEmpty) {
            lines.push_back({static_cast<std::int64_t>(lines.size()), std::nullopt, std::string(piece)});
        }
        previousWasEmpty = piece.empty();
    });
    while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
    return lines;
}

}  // namespace sorvane
