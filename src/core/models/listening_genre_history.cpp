// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/listening_genre_history.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "core/support/json_helpers.h"
#include "core/support/unicode_text.h"

namespace sorvane {
namespace {

using support::Json;
using Counts = std::map<std::string, std::int64_t>;

// Tallies genres and artists, keeps the tallies within their size limits, and derives the dominant
// names and a preset suggestion from them. record() is the counting path: it trims the names,
// raises the counts and then lets enforceCap() evict the weakest entries. The dominant and
// suggestion queries read the same maps without changing them. fromJson() and toJson() carry the
// whole state; loading applies no cap, so an oversized map shrinks only when record() next counts
// into it. Increments stop at the largest value because signed overflow is undefined.
std::int64_t saturatingIncrement(std::int64_t value) {
    return value == std::numeric_limits<std::int64_t>::max() ? value : value + 1;
}

// max_element returns the first of several equal maxima and the map iterates in key order, so a
// tie goes to the smaller key: {Jazz: 3, Rock: 3} gives Jazz. An empty map gives no value.
std::optional<std::string> keyWithLargestCount(const Counts& counts) {
    auto largest = std::max_element(counts.begin(), counts.end(),
                                    [](const auto& a, const auto& b) { return a.second < b.second; });
    if (largest == counts.end()) return std::nullopt;
    return largest->first;
}

// `what` only labels the error, so a bad count is reported under the name of the map it came from.
Counts asCounts(const Json& value, std::string_view what) {
    if (!value.is_object()) throw support::JsonError(std::string(what) + ": expected an object");
    Counts counts;
    for (auto it = value.begin(); it != value.end(); ++it) counts[it.key()] = support::asInt64(it.value(), what);
    return counts;
}

nlohmann::ordered_json countsToJson(const Counts& counts) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, count] : counts) object[name] = count;
    return object;
}

}  // namespace

void ListeningGenreHistory::record(std::string_view genre, std::optional<std::string_view> artist, support::Date at) {
    const std::string trimmedGenre = support::trimmedHorizontalWhitespace(genre);
    if (trimmedGenre.empty()) return;
    trackCount = saturatingIncrement(trackCount);
    // operator[] creates a missing entry as 0, so a new genre ends up at 1.
    genreCounts[trimmedGenre] = saturatingIncrement(genreCounts[trimmedGenre]);
    // The cap runs after the increment and is told which key to spare. Without that, a new name
    // with count 1 could be evicted at once from a full map and never build up a count.
    enforceCap(genreCounts, maxGenreEntries, trimmedGenre);
    if (artist) {
        const std::string trimmedArtist = support::trimmedHorizontalWhitespace(*artist);
        if (!trimmedArtist.empty()) {
            artistCounts[trimmedArtist] = saturatingIncrement(artistCounts[trimmedArtist]);
            // A blank or absent artist leaves the artist map alone, but the track and its genre
            // still count.
            enforceCap(artistCounts, maxArtistEntries, trimmedArtist);
        }
    }
    lastUpdate = at;
}

// Evicts the entries with the smallest counts until the map holds `max`, never touching `keep`.
// trackCount is not lowered, so it can exceed the sum of the remaining genre counts.
void ListeningGenreHistory::enforceCap(Counts& counts, std::int64_t max, const std::string& keep) {
    if (static_cast<std::int64_t>(counts.size()) <= max) return;
    // Removing the smallest entry one at a time equals removing the first entries of this order at once.
    struct Candidate {
        std::int64_t count;
        std::string normalizedKey;
        std::string key;
    };
    // The candidates own copies of the keys, so they stay valid while the map entries are erased.
    std::vector<Candidate> candidates;
    candidates.reserve(counts.size());
    for (const auto& [key, count] : counts) {
        if (key != keep) candidates.push_back({count, support::canonicallyNormalized(key), key});
    }
    // Byte order of UTF-8 text is the order of its Unicode scalar values.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Equal counts fall back to the normalized key, so the eviction order does not hinge on
        // how an accented letter was composed.
        return a.count != b.count ? a.count < b.count : a.normalizedKey < b.normalizedKey;
    });
    // The early return guarantees size > max here, so the subtraction cannot wrap: 101 entries
    // with a cap of 100 give 1. The second loop bound is needed because `keep` is counted in the
    // size but is not a candidate.
    std::size_t excess = counts.size() - static_cast<std::size_t>(max);
    for (std::size_t i = 0; i < excess && i < candidates.size(); ++i) counts.erase(candidates[i].key);
}

std::optional<std::string> ListeningGenreHistory::dominantGenre() const {
    return keyWithLargestCount(genreCounts);
}

std::optional<std::string> ListeningGenreHistory::dominantArtist() const {
    return keyWithLargestCount(artistCounts);
}

std::optional<ListeningGenreHistory::Suggestion> ListeningGenreHistory::suggestedPreset() const {
    if (trackCount < suggestThreshold) return std::nullopt;
    auto dominant = dominantGenre();
    // A dismissed favourite silences the suggestion altogether; the runner-up is not offered in
    // its place.
    if (!dominant || dismissedGenres.contains(*dominant)) return std::nullopt;
    return Suggestion{fromMusicAppGenre(*dominant), *dominant};
}

ListeningGenreHistory ListeningGenreHistory::fromJson(const nlohmann::json& json) {
    support::requireObject(json, "history");
    ListeningGenreHistory history;
    history.trackCount = support::requireInt64(json, "trackCount");
    history.genreCounts = asCounts(support::requireKey(json, "genreCounts"), "genreCounts");
    // An absent key leaves the map empty, so a history without artists still loads.
    if (const Json* artists = support::presentKey(json, "artistCounts"))
        history.artistCounts = asCounts(*artists, "artistCounts");
    history.lastUpdate = support::optionalDate(json, "lastUpdate");
    if (const Json* dismissed = support::presentKey(json, "dismissedGenres")) {
        if (!dismissed->is_array()) throw support::JsonError("dismissedGenres: expected an array");
        for (const Json& name : *dismissed) history.dismissedGenres.insert(support::asString(name, "dismissedGenres"));
    }
    return history;
}

nlohmann::ordered_json ListeningGenreHistory::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["trackCount"] = trackCount;
    json["genreCounts"] = countsToJson(genreCounts);
    json["artistCounts"] = countsToJson(artistCounts);
    support::putOptionalDate(json, "lastUpdate", lastUpdate);
    json["dismissedGenres"] = dismissedGenres;
    return json;
}

}  // namespace sorvane
