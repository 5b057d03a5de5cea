// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/headphone_profile.h"

#include <gtest/gtest.h>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Tests how a headphone profile is read from JSON, written back and compared. The tests start from
// one small valid document and add, remove or replace keys in it, so a failure can be traced to
// the key that changed. Each call parses the text afresh, so no test sees another's changes.
Json minimalProfile() {
    return Json::parse(R"({"id": "hd-600", "modelName": "HD 600", "sourceProject": "AutoEq", "type": "parametric",
    "preampDb": -6, "filters": [{"shape": "lowShelf", "frequencyHz": 105, "gainDb": 5.5, "q": 0.7}],
    "isFeatured": false})");
}

TEST(HeadphoneProfile, OptionalKeysMayBeAbsentOrNull) {
    Json withNulls = minimalProfile();
    for (const char* key : {"measurementProvider", "sourceURL", "downloadTimestamp", "wearStyle"})
        withNulls[key] = nullptr;
    // An absent key and an explicit null must both decode to an empty optional, so the same checks
    // run on both documents.
    for (const Json& json : {minimalProfile(), withNulls}) {
        SCOPED_TRACE(json.dump());
        auto profile = HeadphoneProfile::fromJson(json);
        EXPECT_FALSE(profile.measurementProvider || profile.sourceURL || profile.downloadTimestamp ||
                     profile.wearStyle);
        EXPECT_EQ(profile.preampDb, -6.0);
        // The seven are the required keys of the minimal document. Empty optionals are left out of
        // the output, as writing them as null would give eleven.
        EXPECT_EQ(profile.toJson().size(), 7u);
        EXPECT_EQ(HeadphoneProfile::fromJson(Json::parse(profile.toJson().dump())), profile);
    }
}

TEST(HeadphoneProfile, FailsOnAnyStrictProblem) {
    struct Case {
        const char* key;
        Json value;
    };
    // A null value here is a marker to erase the key, not a value to store. The isFeatured case
    // therefore tests a missing required key.
    const Case cases[] = {
        {"isFeatured", Json()},
        {"id", 5},
        {"type", "Parametric"},
        {"type", "graphic"},
        {"wearStyle", "In-ear"},
        {"wearStyle", "headband"},
        {"preampDb", "-6"},
        {"downloadTimestamp", "2024"},
        {"filters", Json::array({1})},
        {"filters", Json::object()},
    };
    for (const auto& c : cases) {
        Json json = minimalProfile();
        if (c.value.is_null()) {
            json.erase(c.key);
        } else {
            json[c.key] = c.value;
        }
        EXPECT_THROW(HeadphoneProfile::fromJson(json), support::JsonError) << c.key << " " << c.value.dump();
    }
}

TEST(HeadphoneProfile, FullRoundTripAndEquality) {
    Json json = minimalProfile();
    // An empty filter list is valid, though the key itself is required.
    json["filters"] = Json::array();
    json["measurementProvider"] = "oratory";
    json["sourceURL"] = "https://example.org/p";
    json["downloadTimestamp"] = 0;
    json["wearStyle"] = "in-ear";
    auto profile = HeadphoneProfile::fromJson(json);
    EXPECT_TRUE(profile.filters.empty());
    EXPECT_EQ(profile.wearStyle, HeadphoneWearStyle::inEar);
    EXPECT_EQ(displayLabel(*profile.wearStyle), "IEM");
    // The stored number is not Unix time: 0 decodes to 978307200 Unix seconds, so the two scales
    // differ by that offset.
    EXPECT_EQ(profile.downloadTimestamp->unixSeconds(), 978307200.0);
    EXPECT_EQ(HeadphoneProfile::fromJson(Json::parse(profile.toJson().dump())), profile);

    HeadphoneProfile featured = profile;
    featured.isFeatured = true;
    EXPECT_NE(featured, profile);
    HeadphoneProfile withFilter = HeadphoneProfile::fromJson(minimalProfile());
    HeadphoneProfile otherQ = withFilter;
    // Equality reaches into the filters and has no tolerance, so 0.71 against 0.7 is enough to
    // differ.
    otherQ.filters[0].q = 0.71;
    EXPECT_NE(otherQ, withFilter);
}

}  // namespace
}  // namespace sorvane
