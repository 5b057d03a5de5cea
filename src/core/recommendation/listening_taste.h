// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What AI Tune knows of the listener's taste on one route: a dominant genre preset, the genre and
// artist it came from, how sure it is, and an optional curve that replaces the preset's own.
#include <optional>
#include <string>
#include <vector>

#include "core/models/genre_preset.h"
#include "core/models/listening_genre_history.h"

namespace sorvane {

struct ListeningTaste {
    GenrePreset dominantPreset = GenrePreset::flat;
    std::optional<std::string> dominantGenre;
    std::optional<std::string> dominantArtist;
    double confidence = 0.0;  // 0…1
    std::optional<std::vector<double>> curveOverride;

    // The override when present, else the preset's target curve.
    std::vector<double> effectiveCurve() const;

    // No taste: flat, confidence 0.
    static const ListeningTaste& none();
    // Films and video: a dialogue-forward curve at full confidence.
    static const ListeningTaste& movie();

    // The taste of the song playing now: the preset its genre maps to, at confidence 0.85.
    static ListeningTaste currentSong(const std::string& genre, const std::optional<std::string>& artist);

    // The taste the listening history shows from its tenth track on: its dominant genre and artist,
    // with the dominant genre's share of the tracks as confidence, kept within 0.35…1.
    static ListeningTaste from(const ListeningGenreHistory& history);

    friend bool operator==(const ListeningTaste&, const ListeningTaste&) = default;
};

}  // namespace sorvane
