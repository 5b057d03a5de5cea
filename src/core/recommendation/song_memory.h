// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is remembered about one song for AI Tune: its band profile, the curve applied to it, a
// per-second timeline of band levels, its genre, play count, last play and expected duration.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/date.h"

namespace sorvane {

struct SongMemory {
    // One signed byte per band and second, second-major; a cell v stands for v × 0.5 dB.
    using Timeline = std::vector<std::int8_t>;

    static constexpr std::int8_t noDataSentinel = -128;
    static constexpr int bandsPerSecond = 10;

    std::vector<double> profileDb;
    std::vector<double> curveDb;
    std::optional<Timeline> timeline;
    std::optional<std::string> genre;
    std::int64_t playCount = 1;
    support::Date lastPlayedAt;
    std::optional<double> expectedDurationSeconds;

    // Whole seconds the timeline holds; 0 without one.
    std::int64_t timelineSeconds() const;

    // The ten band values of one second in dB; none when the second is missing or any band of it
    // holds no measurement.
    std::optional<std::vector<double>> timelineSlice(std::int64_t second) const;

    // Share of the expected seconds (at most 600 count) that the timeline covers completely; none
    // without a usable expected duration.
    std::optional<double> coverageFraction() const;

    bool isSufficientlyCovered() const;

    // Every key is optional; a missing or null key takes its default ("lastPlayedAt" the time of
    // decoding). A key of the wrong kind, an invalid Base64 timeline or a non-finite number throws
    // support::JsonError.
    static SongMemory fromJson(const nlohmann::json& json);
    static SongMemory fromJson(const nlohmann::json& json, support::Date decodedAt);

    // Absent optional fields are left out. Throws support::JsonError when a number is not finite.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const SongMemory&, const SongMemory&) = default;
};

}  // namespace sorvane
