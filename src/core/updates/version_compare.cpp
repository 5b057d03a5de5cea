// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/version_compare.h"

#include <charconv>
#include <string>
#include <vector>

namespace sorvane {
namespace {

// Orders dotted versions by walking their components from left to right until one pair differs.
// The components are views into the caller's text, which must stay alive while they are in use.
// isNewer falls back on this ordering only when at least one build number is unknown.
std::vector<std::string_view> components(std::string_view version) {
    std::vector<std::string_view> parts;
    while (!version.empty()) {
        std::size_t dot = version.find('.');
        std::string_view part = version.substr(0, dot);
        if (!part.empty()) parts.push_back(part);
        if (dot == std::string_view::npos) break;
        version.remove_prefix(dot + 1);
    }
    return parts;
}

}  // namespace

std::optional<std::int64_t> VersionCompare::parseInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars rejects a leading "+" and stops without an error at the first non-digit, so the
    // sign is stripped and the rest checked beforehand. "12b" and a lone "-" give no value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    // The minus is put back before converting so that -9223372036854775808 parses; its digits
    // alone would overflow.
    std::string digits = negative ? "-" + std::string(text) : std::string(text);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

VersionCompare::Order VersionCompare::compare(std::string_view first, std::string_view second) {
    std::vector<std::string_view> left = components(first);
    std::vector<std::string_view> right = components(second);
    std::size_t count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view a = i < left.size() ? left[i] : "0";
        std::string_view b = i < right.size() ? right[i] : "0";
        std::optional<std::int64_t> numberA = parseInteger(a);
        std::optional<std::int64_t> numberB = parseInteger(b);
        if (numberA && numberB) {
            if (*numberA != *numberB) return *numberA < *numberB ? Order::ascending : Order::descending;
            // Numerically equal components such as "01" and "1" must skip the text comparison
            // below, which would call them different.
            continue;
        }
        // Text order goes by character: "10" against "9b" is ascending because '1' sorts before
        // '9'.
        if (a != b) return a < b ? Order::ascending : Order::descending;
    }
    return Order::same;
}

bool VersionCompare::isNewer(std::string_view feedShort, std::optional<std::int64_t> feedBuild,
                             std::string_view currentShort, std::optional<std::int64_t> currentBuild) {
    // Equal builds are not newer, even when the feed's short version is higher.
    if (feedBuild && currentBuild) return *feedBuild > *currentBuild;
    return compare(feedShort, currentShort) == Order::descending;
}

}  // namespace sorvane
