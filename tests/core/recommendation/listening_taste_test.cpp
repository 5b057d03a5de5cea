#include "core/recommendation/listening_taste.h"

#include <gtest/gtest.h>

#include "core/recommendation/genre_preset_targets.h"

namespace sorvane {
namespace {

TEST(ListeningTaste, EffectiveCurveIsTheOverrideElseThePresetTarget) {
  EXPECT_EQ(ListeningTaste::movie().effectiveCurve(), (std::vector<double>{3, 2, 0, 0, 0, 3, 4, 3, 2, 1}));
  EXPECT_EQ(ListeningTaste::movie().dominantPreset, GenrePreset::flat);
  EXPECT_EQ(ListeningTaste::movie().dominantGenre, "Movie / Video");
  EXPECT_EQ(ListeningTaste::movie().confidence, 1.0);
  EXPECT_EQ(ListeningTaste::none().effectiveCurve(), std::vector<double>(10, 0.0));
  EXPECT_EQ(ListeningTaste::none().confidence, 0.0);
  const ListeningTaste trap{GenrePreset::trap, "Phonk", std::nullopt, 0.5, std::nullopt};
  EXPECT_EQ(trap.effectiveCurve(), (std::vector<double>{7, 6, 3, -1, -1, 0, 1, 1, 3, 3}));
}

TEST(ListeningTaste, PresetTablesHoldTheirRows) {
  struct Row { GenrePreset preset; TenBandGains target; TenBandGains lean; };
  const Row rows[] = {
      {GenrePreset::flat, {}, {}},
      {GenrePreset::reference, {}, {}},
      {GenrePreset::edm, {6, 5, 2, -1, -1, 0, 1, 2, 3, 4}, {3, 2, 1, 0, 0, 0, 0, 0, 1, 1}},
      {GenrePreset::hipHop, {6, 5, 3, 0, -1, 1, 1, 1, 2, 2}, {3, 3, 2, 0, 0, 1, 1, 0, 0, 0}},
      {GenrePreset::rock, {2, 3, 2, 1, 0, 1, 3, 4, 3, 2}, {0, 2, 1, 0, 0, 1, 2, 2, 0, 0}},
      {GenrePreset::pop, {3, 3, 1, 0, 0, 2, 3, 3, 2, 3}, {1, 1, 0, 0, 0, 2, 2, 1, 0, 0}},
      {GenrePreset::vocal, {-3, -2, 0, 1, 0, 4, 4, 2, 1, -1}, {0, 0, 0, 0, 0, 3, 3, 2, 0, 0}},
      {GenrePreset::acoustic, {1, 2, 1, 0, 0, 1, 2, 2, 2, 1}, {1, 1, 0, 0, 0, 1, 1, 1, 0, 0}},
      {GenrePreset::classical, {0, 1, 0, 0, 0, 0, 0, 1, 1, 1}, {}},
      {GenrePreset::trap, {7, 6, 3, -1, -1, 0, 1, 1, 3, 3}, {4, 3, 2, 0, 0, 0, 0, 0, 1, 1}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(targetGainCurve(row.preset), row.target) << rawValue(row.preset);
    EXPECT_EQ(signatureLeanDb(row.preset), row.lean) << rawValue(row.preset);
  }
}

}  // namespace
}  // namespace sorvane
