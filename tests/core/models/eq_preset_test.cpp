// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/eq_preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Checks how an EQPreset is built, saved and read back. storedPreset is a valid record without any
// optional key, and the tests change single keys of it. Reading is strict for the basic keys and
// forgiving for the parametric ones, and it brings the gains to ten entries. The constructor mends
// only text: a wrong number of gains or a number that is not finite makes it throw.
Json storedPreset() {
    return {{"id", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"}, {"name", "Night"},          {"createdAt", 10},
            {"bandGains", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {"selectedGenre", "vocal"}, {"outputTrimDb", -3}};
}

TEST(EQPreset, StrictKeysFailParametricKeysNever) {
    struct Case {
        const char* key;
        Json value;
        bool fails;
    };
    // Marks a key to be removed. Null cannot serve for that, because null is itself one of the
    // values under test.
    const Json absent = Json::value_t::discarded;
    // A wrong correctionProfileID fails the record while null just means none. Parametric keys
    // never fail it: an unknown shape or a text in place of the list leaves the preset without
    // filters.
    const Case cases[] = {
        {"selectedGenre", "Vocal", true},
        {"createdAt", "yesterday", true},
        {"id", "E621E1F8", true},
        {"name", absent, true},
        {"outputTrimDb", nullptr, true},
        {"bandGains", {1, "2"}, true},
        {"correctionProfileID", 3, true},
        {"correctionProfileID", nullptr, false},
        {"parametricFilters", "none", false},
        {"parametricFilters", Json::array({{{"shape", "bell"}, {"frequencyHz", 1}, {"gainDb", 1}, {"q", 1}}}), false},
        {"parametricPreampDb", "loud", false},
    };
    for (const auto& c : cases) {
        Json json = storedPreset();
        // Must be asked first; the marker stands for an action and is not meant to be stored in
        // the record.
        if (c.value.is_discarded()) {
            json.erase(c.key);
        } else {
            json[c.key] = c.value;
        }
        if (c.fails) {
            EXPECT_THROW(EQPreset::fromJson(json), support::JsonError) << c.key;
        } else {
            EQPreset preset = EQPreset::fromJson(json);
            EXPECT_FALSE(preset.hasParametricFilters()) << c.key;
            EXPECT_FALSE(preset.correctionProfileID) << c.key;
        }
    }
}

TEST(EQPreset, BadFilterKeepsStoredPreamp) {
    Json json = storedPreset();
    json["parametricFilters"] = Json::array({{{"shape", "bell"}, {"frequencyHz", 1}, {"gainDb", 1}, {"q", 1}}});
    // The preamp is read on its own, so it outlives the loss of the filters it belonged to. Saving
    // such a preset drops it, as the round trip test below shows.
    json["parametricPreampDb"] = -4.5;
    EQPreset preset = EQPreset::fromJson(json);
    EXPECT_FALSE(preset.hasParametricFilters());
    EXPECT_EQ(preset.parametricPreampDb, -4.5);
}

TEST(EQPreset, RoundTripsWithUpperCaseIdAndTenGains) {
    EQPreset preset = EQPreset::fromJson(storedPreset());
    auto json = preset.toJson();
    // The id is stored in lower case and written in upper case.
    EXPECT_EQ(json["id"], "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // Exactly the six keys of storedPreset: an unset profile id, an empty filter list and its
    // preamp are not written.
    EXPECT_EQ(json.size(), 6u);
    EXPECT_EQ(EQPreset::fromJson(Json::parse(json.dump())), preset);

    preset.parametricFilters = {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, -2, 2)};
    preset.parametricPreampDb = -2;
    EXPECT_EQ(EQPreset::fromJson(Json::parse(preset.toJson().dump())), preset);

    // Without filters the preamp is left out when writing, so -4 comes back as 0.
    preset.parametricFilters.clear();
    preset.parametricPreampDb = -4;
    EXPECT_FALSE(preset.toJson().contains("parametricPreampDb"));
    EXPECT_EQ(EQPreset::fromJson(Json::parse(preset.toJson().dump())).parametricPreampDb, 0.0);

    // Twelve gains are cut to the first ten, so the last one is still 2. With 0 or 8 stored gains
    // the last one is 0.
    for (std::size_t count : {0u, 8u, 12u}) {
        SCOPED_TRACE(std::to_string(count) + " stored gains");
        Json stored = storedPreset();
        stored["bandGains"] = std::vector<double>(count, 2.0);
        auto gains = EQPreset::fromJson(stored).bandGains;
        ASSERT_EQ(gains.size(), 10u);
        EXPECT_EQ(gains[9], count >= 10 ? 2.0 : 0.0);
    }
}

TEST(EQPreset, ConstructorRefusesWrongCountAndNonFinite) {
    // Only the gains and the trim vary; the other arguments are valid, so a throw must come from
    // one of these two.
    auto make = [](std::vector<double> gains, double trim) {
        return EQPreset(support::Uuid::random(), "x", support::Date(), std::move(gains), GenrePreset::flat,
                        std::nullopt, trim, {}, 0);
    };
    // The valid base case, from which each line below departs in one respect.
    EXPECT_NO_THROW(make(std::vector<double>(10, 0.0), 0));
    EXPECT_THROW(make(std::vector<double>(9, 0.0), 0), std::invalid_argument);
    EXPECT_THROW(make(std::vector<double>(10, NAN), 0), std::invalid_argument);
    EXPECT_THROW(make(std::vector<double>(10, 0.0), INFINITY), std::invalid_argument);
}

// A preset named after an imported file whose name is not valid UTF-8 still saves and reads back.
TEST(EQPreset, InvalidUtf8InItsTextIsReplacedSoItAlwaysSaves) {
    // 0xFF never occurs in UTF-8, and 0xC3 announces a second byte that is not there. Both are
    // replaced on construction, before dump() could throw on them.
    const EQPreset preset(support::Uuid::random(), "Cans \xFF.txt", support::Date(), std::vector<double>(10, 0.0),
                          GenrePreset::flat, std::string("id\xC3"), 0, {}, 0);
    EXPECT_EQ(preset.name, "Cans \uFFFD.txt");
    EXPECT_EQ(preset.correctionProfileID, "id\uFFFD");
    std::string text;
    ASSERT_NO_THROW(text = preset.toJson().dump());
    EXPECT_EQ(EQPreset::fromJson(nlohmann::json::parse(text)).name, preset.name);
}

}  // namespace
}  // namespace sorvane
