#include "core/recommendation/listening_taste.h"

#include "core/recommendation/genre_preset_targets.h"

namespace sorvane {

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

}  // namespace sorvane
