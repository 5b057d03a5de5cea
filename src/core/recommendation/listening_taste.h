#pragma once
// What AI Tune knows of the listener's taste on one route: a dominant genre preset, the genre and
// artist it came from, how sure it is, and an optional curve that replaces the preset's own.
#include <optional>
#include <string>
#include <vector>

#include "core/models/genre_preset.h"

namespace sorvane {

struct ListeningGenreHistory;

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

  friend bool operator==(const ListeningTaste&, const ListeningTaste&) = default;
};

}  // namespace sorvane
