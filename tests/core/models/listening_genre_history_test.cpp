// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/listening_genre_history.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Tests a running tally of the genres and artists heard. Each call to record() trims the names,
// raises the counts and keeps the genre table within its cap; the dominant names and the suggested
// preset are then worked out from those counts. Some tests fill the public fields directly to
// reach states that would take too many calls. The mapping from genre names to presets and the
// JSON form are tested on their own.
std::string numbered(const char* prefix, int i) {
    char text[32];
    // Zero padding makes text order equal number order, g002 before g010, which the tie rule of
    // the cap depends on.
    std::snprintf(text, sizeof text, "%s%03d", prefix, i);
    return text;
}

TEST(ListeningGenreHistory, RecordTrimsAndIgnoresBlankGenres) {
    ListeningGenreHistory history;
    // A blank genre drops the whole call: the artist, the track count and the date stay untouched
    // as well.
    history.record("  \t\u00A0", "Someone", support::Date(5));  // no-break space counts as white space
    EXPECT_EQ(history, ListeningGenreHistory{});
    history.record("  Rock", "  Band ", support::Date(6));
    // A blank or missing artist does not drop the track. Three tracks are counted but only one
    // artist, and "Rock" and "rock" stay separate genres.
    history.record("Rock", "  ", support::Date(7));
    history.record("rock", std::nullopt, support::Date(8));
    EXPECT_EQ(history.trackCount, 3);
    EXPECT_EQ(history.genreCounts, (std::map<std::string, std::int64_t>{{"Rock", 2}, {"rock", 1}}));
    EXPECT_EQ(history.artistCounts, (std::map<std::string, std::int64_t>{{"Band", 1}}));
    EXPECT_EQ(history.lastUpdate, support::Date(8));
    EXPECT_EQ(history.dominantGenre(), "Rock");
    EXPECT_EQ(history.dominantArtist(), "Band");
}

TEST(ListeningGenreHistory, CapRemovesSmallestThenFirstInOrderNeverTheNewName) {
    struct Case {
        std::int64_t oldCount;
        std::string removed;
    };
    // With old counts from 2 up, the new "aaa" has the smallest count, 1. With old counts from 1
    // up, it ties with g000 and comes first in order. Either rule alone would remove "aaa", so it
    // has to be exempt.
    const Case cases[] = {{2, "g000"}, {1, "g000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE("old count " + std::to_string(c.oldCount));
        ListeningGenreHistory history;
        // Counts repeat as c, c + 1, c + 2, so g000, g003 and so on share the smallest. The name
        // g050 would have c + 2 and is lowered to c below.
        for (int i = 0; i < 100; ++i) history.genreCounts[numbered("g", i)] = c.oldCount + (i == 0 ? 0 : i % 3);
        history.genreCounts["g050"] = c.oldCount;  // equal smallest count, later in order
        history.record("aaa", std::nullopt, support::Date());
        EXPECT_EQ(history.genreCounts.size(), 100u);
        EXPECT_EQ(history.genreCounts.at("aaa"), 1);
        EXPECT_FALSE(history.genreCounts.contains(c.removed));
        EXPECT_TRUE(history.genreCounts.contains("g050"));
    }

    Json stored = {{"trackCount", 150}, {"genreCounts", Json::object()}};
    for (int i = 0; i < 150; ++i) stored["genreCounts"][numbered("g", i)] = 5;
    ListeningGenreHistory decoded = ListeningGenreHistory::fromJson(stored);
    // Decoding does not apply the cap. The next record() does, and removes fifty names at once
    // while the one just recorded stays and goes from 5 to 6.
    EXPECT_EQ(decoded.genreCounts.size(), 150u);
    decoded.record("g149", std::nullopt, support::Date());
    EXPECT_EQ(decoded.genreCounts.size(), 100u);
    EXPECT_EQ(decoded.genreCounts.at("g149"), 6);
}

TEST(ListeningGenreHistory, CountsSaturate) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    ListeningGenreHistory history;
    // Adding one to the largest signed value would be undefined behaviour, so the counts have to
    // stop there.
    history.trackCount = kMax;
    history.genreCounts["Jazz"] = kMax;
    history.artistCounts["Trio"] = kMax;
    history.record("Jazz", "Trio", support::Date(1));
    EXPECT_EQ(history.trackCount, kMax);
    EXPECT_EQ(history.genreCounts.at("Jazz"), kMax);
    EXPECT_EQ(history.artistCounts.at("Trio"), kMax);
}

TEST(ListeningGenreHistory, SuggestionFromTheTenthTrackUnlessDismissed) {
    ListeningGenreHistory history;
    // After nine tracks the leader is clear, 5 to 4, but there is still no suggestion. The tenth
    // makes it 6 to 4 and brings one.
    for (int i = 0; i < 9; ++i) history.record(i < 5 ? "Hip-Hop/Rap" : "Jazz", std::nullopt, support::Date(i));
    EXPECT_FALSE(history.suggestedPreset());
    history.record("Hip-Hop/Rap", std::nullopt, support::Date(10));
    EXPECT_EQ(history.suggestedPreset(), (ListeningGenreHistory::Suggestion{GenrePreset::hipHop, "Hip-Hop/Rap"}));
    // What is dismissed is the genre name as recorded, not the preset. The runner-up, Jazz, does
    // not take its place.
    history.dismissedGenres.insert("Hip-Hop/Rap");
    EXPECT_FALSE(history.suggestedPreset());
}

TEST(ListeningGenreHistory, GenreNamesMapToPresets) {
    struct Case {
        const char* genre;
        GenrePreset preset;
    };
    // Order matters where a name holds several known words: "Trap" contains "rap" but gives trap,
    // and "Pop Punk" gives rock, not pop. "Therapy" gives hipHop, as "rap" is inside it. Upper
    // case makes no difference, and unmatched names give flat.
    const Case cases[] = {
        {"Trap", GenrePreset::trap},
        {"Hip-Hop/Rap", GenrePreset::hipHop},
        {"Pop Punk", GenrePreset::rock},
        {"R&B/Soul", GenrePreset::pop},
        {"K-Pop", GenrePreset::pop},
        {"Drum & Bass", GenrePreset::flat},
        {"Vocal", GenrePreset::flat},
        {"Spoken Word", GenrePreset::vocal},
        {"Classical", GenrePreset::classical},
        {"Jazz", GenrePreset::reference},
        {"", GenrePreset::flat},
        {"Therapy", GenrePreset::hipHop},
        {"TECHNO", GenrePreset::edm},
        {"FOLK", GenrePreset::acoustic},
        {"PHONK", GenrePreset::trap},
    };
    for (const auto& c : cases) EXPECT_EQ(fromMusicAppGenre(c.genre), c.preset) << c.genre;
}

TEST(ListeningGenreHistory, JsonForm) {
    ListeningGenreHistory minimal =
        ListeningGenreHistory::fromJson(Json::parse(R"({"trackCount": 2, "genreCounts": {"Rock": 2}})"));
    EXPECT_TRUE(minimal.artistCounts.empty() && minimal.dismissedGenres.empty() && !minimal.lastUpdate);
    EXPECT_FALSE(minimal.toJson().contains("lastUpdate"));

    // The first document lacks a required key. The last two show that an optional key may be
    // missing, but must have the right type when present.
    for (const char* bad : {R"({"trackCount": 2})", R"({"trackCount": 2.5, "genreCounts": {}})",
                            R"({"trackCount": 2, "genreCounts": {"Rock": 1.5}})",
                            R"({"trackCount": 2, "genreCounts": {}, "artistCounts": "none"})",
                            R"({"trackCount": 2, "genreCounts": {}, "dismissedGenres": [1]})"}) {
        EXPECT_THROW(ListeningGenreHistory::fromJson(Json::parse(bad)), support::JsonError) << bad;
    }

    ListeningGenreHistory history = ListeningGenreHistory::fromJson(Json::parse(
        R"({"trackCount": 3, "genreCounts": {"Rock": 3}, "artistCounts": {"A": 1}, "lastUpdate": 12.5,
          "dismissedGenres": ["Rock", "Rock", "Pop"]})"));
    EXPECT_EQ(history.dismissedGenres.size(), 2u);
    // The repeated "Rock" is stored once and the names come out sorted, so the text does not
    // depend on the order they were given in.
    EXPECT_EQ(
        history.toJson().dump(),
        R"({"trackCount":3,"genreCounts":{"Rock":3},"artistCounts":{"A":1},"lastUpdate":12.5,"dismissedGenres":["Pop","Rock"]})");
    EXPECT_EQ(ListeningGenreHistory::fromJson(Json::parse(history.toJson().dump())), history);
}

}  // namespace
}  // namespace sorvane
