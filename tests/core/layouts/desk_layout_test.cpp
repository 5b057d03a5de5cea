// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/desk_layout.h"

#include <gtest/gtest.h>

#include "core/support/json_error.h"

namespace sorvane {
namespace {

using Json = nlohmann::json;

// Stands in as the creation date when the JSON has none. It differs from the 86400 used in the
// round trip below, so a creation date lost there could not pass unnoticed.
const support::Date kNow(5000.0);

AppRoute route(const char* name) {
    return AppRoute(support::Uuid::random(), std::string("org.example.") + name, name, std::nullopt, std::nullopt);
}

TEST(DeskLayout, MissingAndNullKeysTakeDefaults) {
    const DeskLayout empty = DeskLayout::fromJson(Json::object(), kNow);
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.createdAt, kNow);
    EXPECT_TRUE(empty.routes.empty());
    EXPECT_FALSE(empty.selectedRouteID);
    EXPECT_FALSE(empty.ownerPlaceID);
    // Without a stored id each read makes a new one, so two layouts read from the same empty
    // object are not equal.
    EXPECT_NE(empty.id, DeskLayout::fromJson(Json::object(), kNow).id);

    // A null counts as a missing key, and a key the layout does not know is ignored.
    const DeskLayout nulls = DeskLayout::fromJson(
        {{"selectedRouteID", nullptr}, {"ownerPlaceID", nullptr}, {"name", nullptr}, {"extra", 1}}, kNow);
    EXPECT_FALSE(nulls.selectedRouteID);
    EXPECT_EQ(nulls.name, "");
}

TEST(DeskLayout, AWrongValueFailsTheWholeLayout) {
    // Put behind a sound route in the cases below: one bad route fails the layout as a whole and
    // is not just left out.
    Json badRoute = route("VLC").toJson();
    badRoute["gainDb"] = "loud";
    const Json cases[] = {
        {{"name", 5}},
        {{"id", "not-a-uuid"}},
        {{"createdAt", "yesterday"}},
        {{"routes", "none"}},
        {{"routes", Json::array({route("mpv").toJson(), badRoute})}},
        {{"selectedRouteID", 3}},
        Json::array(),
    };
    for (const Json& json : cases) EXPECT_THROW(DeskLayout::fromJson(json, kNow), support::JsonError) << json;
}

TEST(DeskLayout, WritesOptionalKeysOnlyWhenSetAndReadsItselfBack) {
    DeskLayout layout;
    layout.id = *support::Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    layout.name = "Evening";
    layout.createdAt = support::Date(86400.0);
    // Going through text gives the plain JSON type, where the order of keys does not matter. The
    // id was parsed from lower case and is written in upper case.
    const Json bare = Json::parse(layout.toJson().dump());
    EXPECT_EQ(bare, Json::parse(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Evening",)"
                                R"("createdAt":86400,"routes":[]})"));

    layout.routes = {route("VLC"), route("mpv")};
    layout.selectedRouteID = layout.routes[1].id;
    layout.ownerPlaceID = support::Uuid::random();
    // Equality covers the routes with their random ids, so these must be read back and not made
    // anew.
    EXPECT_EQ(DeskLayout::fromJson(Json::parse(layout.toJson().dump()), kNow), layout);
}

}  // namespace
}  // namespace sorvane
