// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/app_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Checks how an AppRoute is written to JSON and read back, including records that are old, damaged
// or incomplete. Most tests take minimalRoute, change one key and compare the outcome with the
// decoded minimal record. Strict keys make fromJson throw JsonError, lenient ones fall back to
// their default, and arrays tied to the bands are brought to a fixed shape. In the other direction
// toJson keeps a fixed key order, leaves out keys that carry nothing and refuses numbers JSON
// cannot hold.
constexpr const char* kId = "0A1B2C3D-4E5F-4A6B-8C7D-8E9FA0B1C2D3";

// Band i gets 100 * (i + 1) Hz, so band 9 sits at 1000 Hz. That differs from its default of 16000
// Hz and lets a test tell stored bands from default ones.
Json bandsJson(std::size_t count) {
    Json bands = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        bands.push_back({{"id", i}, {"frequencyHz", 100 * (i + 1)}, {"gainDb", 1.0}, {"q", 1.0}});
    }
    return bands;
}

// Only the keys a record of the first version must hold.
Json minimalRoute() {
    // Lower case on purpose of the comparison with kId: reading accepts it, and toString gives
    // upper case.
    return {{"id", "0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3"},
            {"bundleID", "org.videolan.VLC"},
            {"displayName", "VLC"},
            {"gainDb", -3},
            {"isMuted", false},
            {"customEQBands", bandsJson(10)},
            {"customEQBypassed", false},
            {"outputTrimDb", 0},
            {"correctionBypassed", false},
            {"selectedGenre", "rock"}};
}

TEST(AppRoute, MinimalRecordTakesEveryDefault) {
    AppRoute route = AppRoute::fromJson(minimalRoute());
    EXPECT_EQ(route.id.toString(), kId);
    EXPECT_EQ(route.kind, RouteKind::appTap);
    EXPECT_EQ(route.health, RouteHealth::idle);
    EXPECT_EQ(route.effectiveOutputChannelCount, 2);
    EXPECT_EQ(route.effectiveOutputLayoutDescription, "Stereo");
    EXPECT_EQ(route.lastCaptureMode, RouteCaptureMode::stereoFallback);
    // These optionals must all be unset; the || chain tests whether they hold a value, not what
    // the value is.
    EXPECT_FALSE(route.importedProfileName || route.aiTuneScope || route.aiGenrePreference ||
                 route.correctionProfileSnapshot);
    EXPECT_TRUE(route.importedParametricFilters.empty());
    EXPECT_EQ(route.importedParametricPreampDb, 0.0);
    EXPECT_EQ(route.activationMode, RouteActivationMode::off);
    // Per-band arrays are filled to ten entries even when the key is missing, so they can be
    // indexed by band. Channel deltas stay empty instead, which stands for no deltas.
    EXPECT_EQ(route.aiTuneTweaksDb, std::vector<double>(10, 0.0));
    EXPECT_EQ(route.aiLockedBands, std::vector<bool>(10, false));
    EXPECT_TRUE(route.channelEQDeltasDb.empty());
    EXPECT_EQ(route.selectedGenre, GenrePreset::rock);
}

// The sixteen strict keys: a required one fails the record when missing, null or of the wrong kind;
// an optional one may be missing or null but fails the record when its value is wrong.
TEST(AppRoute, EveryStrictKeyFailsTheRecord) {
    struct Case {
        const char* key;
        bool required;
        std::vector<Json> wrongValues;
    };
    // Names of enum values must match in exact case, so "AppTap", "Rock" and "Idle" fail. Booleans
    // do not pass as numbers, nor 0 and 1 as booleans. One malformed band is enough to fail the
    // record.
    const Case cases[] = {
        {"id", true, {"not-a-uuid", 5, Json::array()}},
        {"kind", false, {"tap", "AppTap", 1}},
        {"bundleID", true, {5, true, Json::array()}},
        {"displayName", true, {5, Json::object()}},
        {"targetOutputDeviceID", false, {5, false}},
        {"targetOutputStreamIndex", false, {-1, 1.5, "1", true}},
        {"gainDb", true, {"0", true, Json::array()}},
        {"isMuted", true, {0, "false"}},
        {"customEQBands", true, {Json::array({1}), Json::array({{{"id", 0}}}), "bands", Json::object()}},
        {"customEQBypassed", true, {1, "true"}},
        {"outputTrimDb", true, {"0", false}},
        {"correctionProfileID", false, {5, Json::array()}},
        {"correctionBypassed", true, {"no", 0}},
        {"selectedGenre", true, {"Rock", "metalcore", 3}},
        {"health", false, {"sleeping", "Idle", 1}},
        {"importedProfileName", false, {5, false}},
    };
    const AppRoute minimal = AppRoute::fromJson(minimalRoute());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json json = minimalRoute();
        // Does nothing for the optional keys, which the minimal record does not hold; for required
        // keys it really removes the entry.
        json.erase(c.key);
        if (c.required) {
            EXPECT_THROW(AppRoute::fromJson(json), support::JsonError) << "missing";
        } else {
            EXPECT_EQ(AppRoute::fromJson(json), minimal) << "missing";
        }
        // Null is tested apart from a missing key because the two reach the decoder differently.
        // Each assignment replaces the one before, so a single object serves all the steps.
        json[c.key] = nullptr;
        if (c.required) {
            EXPECT_THROW(AppRoute::fromJson(json), support::JsonError) << "null";
        } else {
            EXPECT_EQ(AppRoute::fromJson(json), minimal) << "null";
        }
        for (const Json& wrong : c.wrongValues) {
            json[c.key] = wrong;
            EXPECT_THROW(AppRoute::fromJson(json), support::JsonError) << wrong.dump();
        }
    }
    // The top level has to be an object before any key is looked at.
    EXPECT_THROW(AppRoute::fromJson(Json::array()), support::JsonError);
}

TEST(AppRoute, LenientKeysTakeTheirDefault) {
    struct Case {
        const char* key;
        Json value;
    };
    // A single bad element discards its whole array: one filter of unknown shape leaves no
    // filters, and 1 and 0 are not taken as lock flags.
    const Case cases[] = {
        {"activationMode", "sometimes"},
        {"lastCaptureMode", 3},
        {"effectiveOutputChannelCount", "8"},
        {"effectiveOutputLayoutDescription", 7},
        {"correctionProfileSnapshot", Json::object()},
        {"importedParametricFilters", Json::array({{{"shape", "notch"}}})},
        {"importedParametricPreampDb", "loud"},
        {"aiTuneScope", "everything"},
        {"aiTuneTweaksDb", "none"},
        {"aiLockedBands", Json::array({1, 0})},
        {"aiGenrePreference", 1},
        {"channelEQDeltasDb", Json::array({"x"})},
    };
    const AppRoute minimal = AppRoute::fromJson(minimalRoute());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Json json = minimalRoute();
        json[c.key] = c.value;
        // Comparing the whole route shows that the bad value neither throws nor disturbs the other
        // keys.
        EXPECT_EQ(AppRoute::fromJson(json), minimal);
    }
}

TEST(AppRoute, DecodedArraysAreNormalised) {
    struct Case {
        const char* key;
        Json value;
    };
    // Per-band arrays of the wrong length are replaced by their defaults, neither padded nor cut.
    // Nine tweaks lose all nine values, and eleven locks end up as ten times false.
    const Case cases[] = {
        {"aiTuneTweaksDb", Json::array({1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"aiTuneTweaksDb", Json(std::vector<double>(11, 1.0))},
        {"aiLockedBands", Json(std::vector<bool>(11, true))},
    };
    for (const auto& c : cases) {
        Json json = minimalRoute();
        json[c.key] = c.value;
        EXPECT_EQ(AppRoute::fromJson(json), AppRoute::fromJson(minimalRoute())) << c.key;
    }

    Json json = minimalRoute();
    // With exactly ten entries the values are kept, and 20 is not limited while reading.
    json["aiTuneTweaksDb"] = {20, 0, 0, 0, 0, 0, 0, 0, 0, -20};
    // Channel rows follow a softer rule: a row of twelve is cut to its first ten values, while
    // empty and short rows stay as they are.
    json["channelEQDeltasDb"] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, Json::array(), {0.5}};
    AppRoute route = AppRoute::fromJson(json);
    EXPECT_EQ(route.aiTuneTweaksDb.front(), 20.0);
    EXPECT_EQ(route.channelEQDeltasDb, (std::vector<std::vector<double>>{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}, {0.5}}));

    // With 0 or 8 stored bands, band 9 is the default one at 16000 Hz. Twelve are cut to the first
    // ten, so band 9 is the stored one at 1000 Hz.
    for (std::size_t count : {0u, 8u, 12u}) {
        SCOPED_TRACE(std::to_string(count) + " stored bands");
        json["customEQBands"] = bandsJson(count);
        route = AppRoute::fromJson(json);
        ASSERT_EQ(route.customEQBands.size(), 10u);
        EXPECT_EQ(route.customEQBands[9].id, 9);
        EXPECT_EQ(route.customEQBands[9].frequencyHz, count >= 10 ? 1000.0 : 16000.0);
    }
}

TEST(AppRoute, ChannelCountIsClampedToASaneRange) {
    struct Case {
        Json stored;
        std::int64_t expected;
    };
    // The range is 1 to 64: 0 and -4 rise to 1, 65 and the huge count fall to 64. A fraction does
    // not fail the record; 2.5 gives 2, which is also the default.
    const Case cases[] = {{6, 6}, {0, 1}, {-4, 1}, {1000000000000, 64}, {65, 64}, {2.5, 2}};
    for (const auto& c : cases) {
        Json json = minimalRoute();
        json["effectiveOutputChannelCount"] = c.stored;
        EXPECT_EQ(AppRoute::fromJson(json).effectiveOutputChannelCount, c.expected) << c.stored;
    }
}

TEST(AppRoute, FreshRecordWritesOnlyTheAlwaysKeys) {
    AppRoute route(*support::Uuid::parse(kId), "vlc", "VLC", std::nullopt, std::nullopt);
    // Three values that do not survive saving: a preamp without any filters, a tweak list of the
    // wrong length, and a delta too small to count.
    route.importedParametricPreampDb = -3;
    route.aiTuneTweaksDb = {1, 2, 3, 4, 5};
    route.channelEQDeltasDb = {{0.0, 1e-10}};
    auto json = route.toJson();
    // Reading the keys in written order needs a JSON type that keeps insertion order; plain
    // nlohmann::json sorts its keys by name.
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "kind", "bundleID", "displayName", "gainDb", "isMuted", "customEQBands",
                                        "customEQBypassed", "outputTrimDb", "correctionBypassed", "selectedGenre",
                                        "health", "effectiveOutputChannelCount", "effectiveOutputLayoutDescription",
                                        "lastCaptureMode", "activationMode", "aiTuneTweaksDb"}));
    // The tweak list is written with its five values, and it is the reading side that replaces it
    // by ten zeros.
    AppRoute decoded = AppRoute::fromJson(Json::parse(json.dump()));
    EXPECT_EQ(decoded.importedParametricPreampDb, 0.0);
    EXPECT_EQ(decoded.aiTuneTweaksDb, std::vector<double>(10, 0.0));
    EXPECT_TRUE(decoded.channelEQDeltasDb.empty());
}

TEST(AppRoute, InvalidUtf8InOutsideTextIsReplacedSoItAlwaysSaves) {
    // Three kinds of damage: a byte that never occurs in UTF-8, a three-byte sequence cut after
    // two bytes, and a lone continuation byte. Each becomes one U+FFFD. The constructor does the
    // replacing, since dump() throws on invalid UTF-8 by default and the route could then not be
    // saved.
    const AppRoute route(*support::Uuid::parse(kId), "app\xFF", "Player \xE2\x88", std::string("sink\x80"),
                         std::nullopt);
    EXPECT_EQ(route.bundleID, "app\uFFFD");
    EXPECT_EQ(route.displayName, "Player \uFFFD");
    EXPECT_EQ(route.targetOutputDeviceID, "sink\uFFFD");
    std::string text;
    ASSERT_NO_THROW(text = route.toJson().dump());
    EXPECT_EQ(AppRoute::fromJson(Json::parse(text)).displayName, route.displayName);
}

TEST(AppRoute, FullRecordRoundTripsInCanonicalOrder) {
    AppRoute route(*support::Uuid::parse(kId), "org.mozilla.firefox", "Firefox", "alsa_output.usb", 1);
    route.kind = RouteKind::localPlayer;
    route.correctionProfileID = "hd-600";
    route.correctionProfileSnapshot =
        HeadphoneProfile("hd-600", "HD 600", "AutoEq", std::nullopt, HeadphoneProfile::ProfileType::parametric, -6, {},
                         std::nullopt, support::Date(1), HeadphoneWearStyle::overEar, false);
    route.health = RouteHealth::verified;
    route.effectiveOutputChannelCount = 6;
    route.importedProfileName = "Mine";
    route.importedParametricFilters = {ParametricFilterSpec(ParametricFilterSpec::Shape::highShelf, 8000, -2, 0.7)};
    route.importedParametricPreampDb = -2;
    route.activationMode = RouteActivationMode::automatic;
    route.aiTuneScope = RecommendationScope::taste;
    // One value other than the default in each list is enough to show that its position survives
    // the round trip.
    route.aiTuneTweaksDb[3] = 1.5;
    route.aiLockedBands[9] = true;
    route.aiGenrePreference = GenrePreset::hipHop;
    route.channelEQDeltasDb = {{0.5, -0.5}, {}};
    auto json = route.toJson();
    EXPECT_EQ(json["activationMode"], "auto");
    // end() lies past the last key, so each step back is taken before the key is read.
    auto last = json.end();
    EXPECT_EQ((--last).key(), "channelEQDeltasDb");
    EXPECT_EQ((--last).key(), "aiGenrePreference");
    EXPECT_EQ(AppRoute::fromJson(Json::parse(json.dump())), route);

    AppRoute paused = route;
    paused.health = RouteHealth::paused;
    EXPECT_NE(paused, route);
    // NaN differs from itself, so the route no longer equals itself. Writing must throw: the
    // library would dump NaN as null, and a null gainDb makes the stored record unreadable.
    route.gainDb = NAN;
    EXPECT_NE(route, route);
    EXPECT_THROW(route.toJson(), support::JsonError);
}

}  // namespace
}  // namespace sorvane
