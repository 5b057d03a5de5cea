// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/song_memory.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

// Turns a song record into JSON and back, and measures how much of the song its timeline holds.
// The timeline is stored as the Base64 text of its raw cells, so a round trip returns the same
// bytes. Coverage is built in layers: timelineSlice accepts or refuses one second,
// coverageFraction counts the accepted ones against the expected length, and isSufficientlyCovered
// compares that share with a threshold. Decoding checks the kind of each value but not the number
// of bands or cells, so a decoded record can still have the wrong shape.
constexpr double cellStepDb = 0.5;
constexpr double maxCountedSeconds = 600.0;
constexpr double sufficientCoverage = 0.9;
constexpr std::string_view base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encoded(const SongMemory::Timeline& cells) {
    std::string text;
    // Each started group of three cells takes four characters: 10 cells need (10 + 2) / 3 * 4 =
    // 16.
    text.reserve((cells.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < cells.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, cells.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            group = (group << 8) | (j < count ? static_cast<std::uint8_t>(cells[i + j]) : 0u);
        }
        // A group of n cells fills n + 1 characters and '=' takes the rest, so a last group of one
        // cell ends in two '=' and one of two cells in a single '='.
        for (std::size_t j = 0; j < 4; ++j) {
            text.push_back(j <= count ? base64Alphabet[(group >> (18 - 6 * j)) & 0x3F] : '=');
        }
    }
    return text;
}

// Standard Base64 with padding; anything else (line breaks, missing padding) is refused.
SongMemory::Timeline base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) throw support::JsonError("timeline: not valid Base64");
    // Only up to two '=' at the very end count as padding; one anywhere else is not in the
    // alphabet and is refused below.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    SongMemory::Timeline cells;
    cells.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool isPadding = i >= text.size() - padding;
        const auto value = isPadding ? 0 : base64Alphabet.find(text[i]);
        if (value == std::string_view::npos) throw support::JsonError("timeline: not valid Base64");
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (i % 4 == 3) {
            for (int shift = 16; shift >= 0; shift -= 8)
                cells.push_back(static_cast<std::int8_t>((group >> shift) & 0xFF));
            group = 0;
        }
    }
    // Padding was decoded as zero bits, so the last group produced one surplus byte for each '='.
    cells.resize(cells.size() - padding);
    return cells;
}

}  // namespace

std::int64_t SongMemory::timelineSeconds() const {
    return timeline ? static_cast<std::int64_t>(timeline->size() / bandsPerSecond) : 0;
}

std::optional<std::vector<double>> SongMemory::timelineSlice(std::int64_t second) const {
    if (!timeline || second < 0 || second >= timelineSeconds()) return std::nullopt;
    std::vector<double> values;
    values.reserve(bandsPerSecond);
    const auto first = timeline->begin() + second * bandsPerSecond;
    for (auto cell = first; cell != first + bandsPerSecond; ++cell) {
        // A single unmeasured band voids the whole second, which is why coverage counts only
        // complete seconds.
        if (*cell == noDataSentinel) return std::nullopt;
        values.push_back(*cell * cellStepDb);
    }
    return values;
}

std::optional<double> SongMemory::coverageFraction() const {
    // Written as a negated comparison so that NaN is refused too.
    if (!expectedDurationSeconds || !(*expectedDurationSeconds > 0)) return std::nullopt;
    // Kept in floating point so that an infinite or huge duration cannot overflow a conversion.
    const double total = std::min(std::round(*expectedDurationSeconds), maxCountedSeconds);
    // A duration under half a second rounds to 0 and would become the divisor.
    if (total < 1) return std::nullopt;
    if (!timeline) return 0.0;
    // Seconds beyond the expected end are ignored, which keeps the share at 1 or less: with 200
    // expected seconds and 150 complete ones it is 0.75.
    const auto limit = std::min(static_cast<std::int64_t>(total), timelineSeconds());
    std::int64_t covered = 0;
    for (std::int64_t second = 0; second < limit; ++second) {
        if (timelineSlice(second)) ++covered;
    }
    return static_cast<double>(covered) / total;
}

bool SongMemory::isSufficientlyCovered() const {
    const auto coverage = coverageFraction();
    // A song whose length is unknown passes, since there is nothing to measure it against.
    return !coverage || *coverage >= sufficientCoverage;
}

SongMemory SongMemory::fromJson(const nlohmann::json& json) {
    return fromJson(json, support::Date::now());
}

SongMemory SongMemory::fromJson(const nlohmann::json& json, support::Date decodedAt) {
    using support::presentKey;
    support::requireObject(json, "song memory");
    SongMemory memory;
    memory.lastPlayedAt = decodedAt;
    if (const auto* value = presentKey(json, "profileDb"))
        memory.profileDb = support::asDoubleArray(*value, "profileDb");
    if (const auto* value = presentKey(json, "curveDb")) memory.curveDb = support::asDoubleArray(*value, "curveDb");
    if (const auto* value = presentKey(json, "timeline"))
        memory.timeline = base64Decoded(support::asString(*value, "timeline"));
    if (const auto* value = presentKey(json, "genre")) memory.genre = support::asString(*value, "genre");
    if (const auto* value = presentKey(json, "playCount")) memory.playCount = support::asInt64(*value, "playCount");
    if (const auto* value = presentKey(json, "lastPlayedAt"))
        memory.lastPlayedAt = support::asDate(*value, "lastPlayedAt");
    memory.expectedDurationSeconds = support::optionalDouble(json, "expectedDurationSeconds");
    return memory;
}

nlohmann::ordered_json SongMemory::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    support::putDoubleArray(json, "profileDb", profileDb);
    support::putDoubleArray(json, "curveDb", curveDb);
    if (timeline) json["timeline"] = base64Encoded(*timeline);
    support::putOptionalString(json, "genre", genre);
    json["playCount"] = playCount;
    support::putDate(json, "lastPlayedAt", lastPlayedAt);
    support::putOptionalDouble(json, "expectedDurationSeconds", expectedDurationSeconds);
    return json;
}

}  // namespace sorvane
