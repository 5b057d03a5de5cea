// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/genre_preset.h"

#include <gtest/gtest.h>

#include "core/models/recommendation_scope.h"
#include "core/models/ten_band_layout.h"

namespace sorvane {
namespace {

// Tests the text forms of two enumerations, genre presets and recommendation scopes, and the ten Q
// values that belong to each preset. Raw values must convert back to the same case and match
// exactly, while display names and short labels are output only.
TEST(GenrePreset, RawValuesAreExactCaseNames) {
    EXPECT_EQ(allGenrePresets.front(), GenrePreset::flat);
    EXPECT_EQ(allGenrePresets.back(), GenrePreset::trap);
    for (GenrePreset preset : allGenrePresets) EXPECT_EQ(support::fromRawValue<GenrePreset>(rawValue(preset)), preset);
    EXPECT_EQ(rawValue(GenrePreset::hipHop), "hipHop");
    // "Trap / Phonk" is what displayName() gives for trap, yet it must not be read back as a raw
    // value. Case, hyphens and a leading space matter too.
    for (const char* text : {"Flat", "hip-hop", "Hip-Hop", "hiphop", " flat", "Trap / Phonk", ""}) {
        EXPECT_FALSE(support::fromRawValue<GenrePreset>(text)) << text;
    }
}

TEST(GenrePreset, Names) {
    EXPECT_EQ(displayName(GenrePreset::trap), "Trap / Phonk");
    EXPECT_EQ(displayName(GenrePreset::edm), "EDM");
    EXPECT_EQ(shortLabel(GenrePreset::trap), "TRAP / PHONK");
    EXPECT_EQ(shortLabel(GenrePreset::hipHop), "HIP-HOP");
}

TEST(GenrePreset, QVectors) {
    for (GenrePreset preset : allGenrePresets) EXPECT_EQ(qVector(preset).size(), 10u);
    // The comparison is exact: flat uses the full double for the square root of 2, while pop uses
    // the rounded 1.414, a different number.
    EXPECT_EQ(qVector(GenrePreset::flat), std::vector<double>(10, 1.4142135623730951));
    EXPECT_EQ(TenBandLayout::octaveCleanQ, TenBandLayout::defaultQ);
    EXPECT_EQ(qVector(GenrePreset::pop)[0], 1.414);
    EXPECT_EQ(qVector(GenrePreset::vocal)[4], 2.0);
    EXPECT_EQ(qVector(GenrePreset::rock)[5], 1.5);
    EXPECT_EQ(qVector(GenrePreset::rock)[6], 1.5);
    EXPECT_EQ(qVector(GenrePreset::classical)[3], 0.707);
    // This is a copy, and writing to it must not change what later calls return.
    auto copy = qVector(GenrePreset::edm);
    copy[0] = 9;
    EXPECT_EQ(qVector(GenrePreset::edm)[0], 0.7);
}

TEST(RecommendationScope, RawValues) {
    EXPECT_EQ(support::fromRawValue<RecommendationScope>("taste"), RecommendationScope::taste);
    EXPECT_EQ(rawValue(RecommendationScope::song), "song");
    EXPECT_FALSE(support::fromRawValue<RecommendationScope>("Song"));
}

}  // namespace
}  // namespace sorvane
