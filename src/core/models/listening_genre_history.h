// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small persisted record of the user's listening taste: tracks seen in music players, how often each
// genre and artist occurred, and the genre preset suggested from them.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/models/genre_preset.h"
#include "core/support/date.h"

namespace sorvane {

struct ListeningGenreHistory {
    static constexpr std::int64_t suggestThreshold = 10;
    static constexpr std::int64_t maxGenreEntries = 100;
    static constexpr std::int64_t maxArtistEntries = 200;

    struct Suggestion {
        GenrePreset preset;
        std::string source;  // the genre name the preset comes from
        friend bool operator==(const Suggestion&, const Suggestion&) = default;
    };

    std::int64_t trackCount = 0;
    std::map<std::string, std::int64_t> genreCounts;
    std::map<std::string, std::int64_t> artistCounts;
    std::optional<support::Date> lastUpdate;
    std::set<std::string> dismissedGenres;

    // Counts one track. A genre that is blank after trimming horizontal white space changes nothing.
    // Counts saturate at the largest signed 64-bit value.
    void record(std::string_view genre, std::optional<std::string_view> artist, support::Date at);

    std::optional<std::string> dominantGenre() const;
    std::optional<std::string> dominantArtist() const;
    // Present from the tenth track on, for the dominant genre unless it was dismissed.
    std::optional<Suggestion> suggestedPreset() const;

    // "trackCount" and "genreCounts" are required; counts must be integers. Throws support::JsonError.
    static ListeningGenreHistory fromJson(const nlohmann::json& json);
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const ListeningGenreHistory&, const ListeningGenreHistory&) = default;

private:
    static void enforceCap(std::map<std::string, std::int64_t>& counts, std::int64_t max, const std::string& keep);
};

}  // namespace sorvane
