// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/io/auto_eq_parser.h"

#include "core/support/number_format.h"
#include "core/support/unicode_text.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sorvane::AutoEqParser {
namespace {

// Turns parametric-EQ text into a preamp and a list of filters, one line at a time.
// parseParametric decodes the whole text, splits and trims it, passes over blank and "#" lines,
// then tries each line as a preamp and after that as a filter. filterSpec matches this pattern and
// converts its four captures: shape, frequency, gain and Q. A line that fails a step yields no
// value and is skipped, so only an empty filter list ends in an error. The compiled pattern is the
// one thing shared between calls.
constexpr char16_t kFilterPattern[] =
    u"^Filter\\s+\\d+:\\s+ON\\s+(\\w+)\\s+Fc\\s+([\\d.]+)\\s+Hz\\s+Gain\\s+(-?[\\d.]+)\\s+dB\\s+Q\\s+([\\d.]+)";

// Built once per process; no value when ICU cannot compile it, and then no filter line is accepted.
const icu::RegexPattern* filterRegex() {
    // A function-local static is initialised once even when threads race here. An ICU pattern is
    // immutable, so it can be shared while each call makes its own matcher.
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError{};
        std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
            icu::UnicodeString(kFilterPattern), UREGEX_CASE_INSENSITIVE, parseError, status));
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}

// Callers pass finite numbers only, because clamp would let NaN through. 45 becomes 30 and -45
// becomes -30.
double bounded(double gainDb) {
    return std::clamp(gainDb, -maxGainDb, maxGainDb);
}

// Length in bytes of the line break that starts at `at` (LF, CR, VT, FF, U+0085, U+2028, U+2029),
// or 0. Each of them ends a line on its own.
size_t lineBreakLength(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f') return 1;
    std::string_view rest = text.substr(at);
    if (rest.starts_with("\xC2\x85")) return 2;
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
    return 0;
}

// The views point into `text`, which must outlive them; parseParametric keeps the decoded string
// for its whole loop.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t length = lineBreakLength(text, i);
        if (length == 0) {
            // Advancing by single bytes cannot find a break inside another character, as the lead
            // bytes C2 and E2 never occur as UTF-8 continuation bytes.
            ++i;
            continue;
        }
        // CR LF counts as two breaks, so "a\r\nb" gives "a", "" and "b"; parseParametric skips the
        // empty one.
        lines.push_back(text.substr(start, i - start));
        i += length;
        start = i;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// The C-locale number that is the whole text; non-finite values are refused.
std::optional<double> finiteNumber(const std::string& text) {
    double value = 0;
    if (!support::parseDouble(text, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<double> finiteNumber(const icu::UnicodeString& text) {
    std::string utf8;
    return finiteNumber(text.toUTF8String(utf8));
}

// `text` with every occurrence of `word` removed, in one pass from the left.
std::string withoutOccurrences(const std::string& text, std::string_view word) {
    std::string result;
    size_t start = 0;
    // `word` must not be empty, or the search would never advance. Joined pieces are not searched
    // again: removing "dB" from "ddBB" leaves "dB".
    for (size_t found = text.find(word); found != std::string::npos; found = text.find(word, start)) {
        result.append(text, start, found - start);
        start = found + word.size();
    }
    result.append(text, start);
    return result;
}

std::optional<double> preampValue(const std::string& line) {
    // "Preamp: -6.7 dB" becomes " -6.7 " and then -6.7. Without the colon the word stays in the
    // text and the number is refused.
    const std::string rest = withoutOccurrences(withoutOccurrences(line, "Preamp:"), "dB");
    return finiteNumber(support::trimmedHorizontalWhitespace(rest));
}

std::optional<ParametricFilterSpec::Shape> shapeFor(icu::UnicodeString token) {
    // The root locale keeps the result independent of the user's language settings. Upper-casing
    // is needed because the pattern also accepts "pk".
    token.toUpper(icu::Locale::getRoot());
    if (token == u"PK") return ParametricFilterSpec::Shape::peaking;
    if (token == u"LS" || token == u"LSC") return ParametricFilterSpec::Shape::lowShelf;
    if (token == u"HS" || token == u"HSC") return ParametricFilterSpec::Shape::highShelf;
    return std::nullopt;
}

std::optional<ParametricFilterSpec> filterSpec(const std::string& line) {
    if (line.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;  // beyond what ICU strings hold
    // A cheap test that spares other lines the regular expression.
    if (!support::lowerCased(line).starts_with("filter")) return std::nullopt;
    const icu::RegexPattern* pattern = filterRegex();
    if (pattern == nullptr) return std::nullopt;
    // The matcher refers to this string without copying it, so the string must live as long as the
    // matcher.
    const icu::UnicodeString unicodeLine =
        icu::UnicodeString::fromUTF8(icu::StringPiece(line.data(), static_cast<int32_t>(line.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(unicodeLine, status));
    // find, unlike a full match, allows further text after the Q value.
    if (U_FAILURE(status) || !matcher->find(status) || U_FAILURE(status) || matcher->groupCount() != 4) {
        return std::nullopt;
    }
    const icu::UnicodeString token = matcher->group(1, status);
    const std::optional<double> frequencyHz = finiteNumber(matcher->group(2, status));
    const std::optional<double> gainDb = finiteNumber(matcher->group(3, status));
    const std::optional<double> q = finiteNumber(matcher->group(4, status));
    // ICU calls do nothing once status holds a failure, so one check covers all four groups. A
    // capture such as "1.2.3" fits the pattern but is refused as a number.
    if (U_FAILURE(status) || !frequencyHz || !gainDb || !q) return std::nullopt;
    // A section with no positive frequency or Q cannot be designed: such a line is as unreadable as junk.
    if (*frequencyHz <= 0 || *q <= 0) return std::nullopt;
    const std::optional<ParametricFilterSpec::Shape> shape = shapeFor(token);
    if (!shape) return std::nullopt;
    return ParametricFilterSpec(*shape, *frequencyHz, bounded(*gainDb), *q);
}

}  // namespace

ImportedEQ parseParametric(std::string_view text, const std::string& modelName) {
    const std::string decoded = support::decodedByByteOrderMark(text);
    double preampDb = 0;
    std::vector<ParametricFilterSpec> filters;
    for (std::string_view rawLine : splitLines(decoded)) {
        if (rawLine.size() > static_cast<size_t>(INT32_MAX)) continue;  // beyond what ICU strings hold
        const std::string line = support::trimmedHorizontalWhitespace(rawLine);
        if (line.empty() || line.starts_with('#')) continue;
        // An unreadable preamp falls through to filterSpec, which rejects it for not starting with
        // "filter", so an earlier preamp value stands.
        if (line.starts_with("Preamp")) {
            if (std::optional<double> value = preampValue(line)) {
                preampDb = bounded(*value);
                continue;
            }
        }
        // Continues instead of stopping, so a preamp line after the last kept filter still counts.
        if (filters.size() == static_cast<size_t>(maxFilters)) continue;
        if (std::optional<ParametricFilterSpec> filter = filterSpec(line)) filters.push_back(*filter);
    }
    if (filters.empty()) throw ParseError::noFiltersFound();
    return ImportedEQ{support::validUtf8(modelName), preampDb, std::move(filters)};
}

}  // namespace sorvane::AutoEqParser
