// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/saved_place.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Parses a valid stored place after changing one key at a time, so that a failure can only come
// from that key. Missing keys, coordinates off the globe and malformed links make fromJson throw,
// whereas a radius out of range is pulled to the nearest limit. The last test goes the other way
// and writes a place out again.
Json storedPlace() {
    return {{"id", "e621e1f8-c36c-495a-93fc-0c247a3e6e5f"},
            {"name", "Studio"},
            {"latitude", 52.52},
            {"longitude", 13.405},
            {"radiusMeters", 150}};
}

TEST(SavedPlace, RequiredKeysAndCoordinatesOnTheGlobe) {
    // Marks a key to be erased. Null can't serve for this, because a null latitude is a case of
    // its own.
    const Json absent = Json::value_t::discarded;
    const struct {
        const char* key;
        Json value;
    } failing[] = {
        {"id", absent},
        {"name", absent},
        {"radiusMeters", absent},
        {"latitude", nullptr},
        {"latitude", std::numeric_limits<double>::infinity()},
        {"latitude", 90.5},
        {"longitude", -181},
        {"longitude", "east"},
        {"linkedLayoutID", "nope"},
    };
    for (const auto& c : failing) {
        Json json = storedPlace();
        if (c.value.is_discarded()) {
            json.erase(c.key);
        } else {
            // Set in the Json value directly, so infinity arrives as a number; written out as text
            // it would become null.
            json[c.key] = c.value;
        }
        EXPECT_THROW(SavedPlace::fromJson(json), support::JsonError) << c.key << " " << c.value;
    }
}

TEST(SavedPlace, RadiusIsBroughtIntoRange) {
    const struct {
        double stored;
        double expected;
    } cases[] = {{0, SavedPlace::minimumRadiusMeters},
                 {-5, SavedPlace::minimumRadiusMeters},
                 {1e9, SavedPlace::maximumRadiusMeters},
                 {150, 150}};
    for (const auto& c : cases) {
        Json json = storedPlace();
        json["radiusMeters"] = c.stored;
        EXPECT_EQ(SavedPlace::fromJson(json).radiusMeters, c.expected) << c.stored;
    }
    // NaN compares false with both limits, so a plain clamp would let it through.
    EXPECT_EQ(SavedPlace::clampedRadius(std::nan("")), SavedPlace::minimumRadiusMeters);
}

TEST(SavedPlace, LinksAreWrittenOnlyWhenSet) {
    SavedPlace place = SavedPlace::fromJson(storedPlace());
    EXPECT_FALSE(place.toJson().contains("linkedLayoutID"));
    EXPECT_FALSE(place.toJson().contains("autoDefaultLayoutID"));
    place.linkedLayoutID = support::Uuid::random();
    place.autoDefaultLayoutID = support::Uuid::random();
    EXPECT_EQ(SavedPlace::fromJson(Json::parse(place.toJson().dump())), place);
}

}  // namespace
}  // namespace sorvane
