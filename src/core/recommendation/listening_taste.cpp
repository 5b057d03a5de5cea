// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/listening_taste.h"

#include <algorithm>

#include "core/recommendation/genre_preset_targets.h"

namespace sorvane {
namespace {

// Builds listening tastes from the song playing now, from history or from fixed values, and
// resolves the curve a taste stands for. The factories for a song and for history leave
// curveOverride empty, so effectiveCurve falls back to the preset's target; movie supplies its own
// curve.
constexpr double currentSongConfidence = 0.85;
constexpr double minimumHistoryConfidence = 0.35;

}  // namespace

std::vector<double> ListeningTaste::effectiveCurve() const {
    if (curveOverride) return *curveOverride;
    const auto& curve = targetGainCurve(dominantPreset);
    return {curve.begin(), curve.end()};
}

const ListeningTaste& ListeningTaste::none() {
    static const ListeningTaste taste{};
    return taste;
}

const ListeningTaste& ListeningTaste::movie() {
    static const ListeningTaste taste{GenrePreset::flat, "Movie / Video", std::nullopt, 1.0,
                                      std::vector<double>{3, 2, 0, 0, 0, 3, 4, 3, 2, 1}};
    return taste;
}

ListeningTaste ListeningTaste::currentSong(const std::string& genre, const std::optional<std::string>& artist) {
    return {fromMusicAppGenre(genre), genre, artist, currentSongConfidence, std::nullopt};
}

ListeningTaste ListeningTaste::from(const ListeningGenreHistory& history) {
    if (history.trackCount < ListeningGenreHistory::suggestThreshold) return none();
    const auto genre = history.dominantGenre();
    if (!genre) return none();
    const auto found = history.genreCounts.find(*genre);
    // A genre missing from the counts gives a share of 0, which the clamp lifts to 0.35.
    const double count = found == history.genreCounts.end() ? 0.0 : static_cast<double>(found->second);
    // With 12 tracks, 9 in the genre give 0.75, while 3 give 0.25 and end as 0.35.
    const double share = count / static_cast<double>(history.trackCount);
    return {fromMusicAppGenre(*genre), *genre, history.dominantArtist(),
            std::clamp(share, minimumHistoryConfidence, 1.0), std::nullopt};
}

}  // namespace sorvane
