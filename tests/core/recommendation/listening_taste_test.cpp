// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/listening_taste.h"

#include <gtest/gtest.h>

#include "core/recommendation/genre_preset_targets.h"

namespace sorvane {
namespace {

TEST(ListeningTaste, EffectiveCurveIsTheOverrideElseThePresetTarget) {
    // The movie taste reports the flat preset and yet has a shaped curve, so the curve must come
    // from the override and not from the preset.
    EXPECT_EQ(ListeningTaste::movie().effectiveCurve(), (std::vector<double>{3, 2, 0, 0, 0, 3, 4, 3, 2, 1}));
    EXPECT_EQ(ListeningTaste::movie().dominantPreset, GenrePreset::flat);
    EXPECT_EQ(ListeningTaste::movie().dominantGenre, "Movie / Video");
    EXPECT_EQ(ListeningTaste::movie().confidence, 1.0);
    EXPECT_EQ(ListeningTaste::none().effectiveCurve(), std::vector<double>(10, 0.0));
    EXPECT_EQ(ListeningTaste::none().confidence, 0.0);
    // Without an override the curve is the preset's target, the same ten numbers as the trap row
    // in the table test below; the confidence of 0.5 does not scale it.
    const ListeningTaste trap{GenrePreset::trap, "Phonk", std::nullopt, 0.5, std::nullopt};
    EXPECT_EQ(trap.effectiveCurve(), (std::vector<double>{7, 6, 3, -1, -1, 0, 1, 1, 3, 3}));
}

TEST(ListeningTaste, PresetTablesHoldTheirRows) {
    struct Row {
        GenrePreset preset;
        TenBandGains target;
        TenBandGains lean;
    };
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
        // The two tables are checked apart because they differ in strength: the target is the
        // preset's full curve, the lean a smaller push. For hip-hop at band 0 they hold 6 and 3.
        EXPECT_EQ(targetGainCurve(row.preset), row.target) << rawValue(row.preset);
        EXPECT_EQ(signatureLeanDb(row.preset), row.lean) << rawValue(row.preset);
    }
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// trackCount is set apart from the genre counts, so a history can hold more tracks than its genres
// add up to, as the 40-track case does with 11.
ListeningGenreHistory historyOf(std::int64_t tracks, std::map<std::string, std::int64_t> genres,
                                std::map<std::string, std::int64_t> artists = {}) {
    ListeningGenreHistory history;
    history.trackCount = tracks;
    history.genreCounts = std::move(genres);
    history.artistCounts = std::move(artists);
    return history;
}

TEST(ListeningTaste, FollowsTheHistoryFromItsTenthTrack) {
    struct Case {
        const char* what;
        ListeningGenreHistory history;
        ListeningTaste taste;
    };
    // Confidence is the top genre's share of trackCount, not of the counted genres, with a floor
    // of 0.35: 6 of 40 tracks is 0.15 and is raised to 0.35, whereas 6 of 11 would have stayed
    // above it. With 12 of 20 the share is 0.6 and stands. Nine tracks give no taste even when
    // they agree. An unknown genre keeps its name and share but maps to the flat preset.
    const Case cases[] = {
        {"nine tracks", historyOf(9, {{"Rock", 9}}), ListeningTaste::none()},
        {"no genres", historyOf(10, {}), ListeningTaste::none()},
        {"one genre",
         historyOf(10, {{"Hip-Hop/Rap", 10}}, {{"Someone", 4}}),
         {GenrePreset::hipHop, "Hip-Hop/Rap", "Someone", 1.0, std::nullopt}},
        {"share below the floor",
         historyOf(40, {{"Metal", 6}, {"Jazz", 5}}),
         {GenrePreset::rock, "Metal", std::nullopt, 0.35, std::nullopt}},
        {"share above the floor",
         historyOf(20, {{"Dance", 12}, {"Jazz", 8}}),
         {GenrePreset::edm, "Dance", std::nullopt, 0.6, std::nullopt}},
        {"unknown genre",
         historyOf(12, {{"Gregorian Chant", 12}}),
         {GenrePreset::flat, "Gregorian Chant", std::nullopt, 1.0, std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(ListeningTaste::from(c.history), c.taste) << c.what;
}

TEST(ListeningTaste, TakesTheSongPlayingNowAtFixedConfidence) {
    EXPECT_EQ(ListeningTaste::currentSong("Dance", std::nullopt),
              (ListeningTaste{GenrePreset::edm, "Dance", std::nullopt, 0.85, std::nullopt}));
    // The label is kept as given, leading space included, and a name holding both folk and rock
    // must resolve to acoustic, not rock.
    EXPECT_EQ(ListeningTaste::currentSong(" Folk Rock", std::string("Band")),
              (ListeningTaste{GenrePreset::acoustic, " Folk Rock", "Band", 0.85, std::nullopt}));
}

}  // namespace
}  // namespace sorvane
