// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/desk_layout.h"

#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

using support::Json;

// Converts a desk layout to and from JSON. Reading checks for an object first, then fills a local
// layout key by key and hands each route to AppRoute; an exception from any step leaves before the
// layout is returned. Writing uses the same six keys, and the array keeps the route order both
// ways.
std::vector<AppRoute> decodeRoutes(const Json& value) {
    if (!value.is_array()) throw support::JsonError("routes: expected an array");
    std::vector<AppRoute> routes;
    routes.reserve(value.size());
    for (const Json& element : value) routes.push_back(AppRoute::fromJson(element));
    return routes;
}

}  // namespace

DeskLayout DeskLayout::fromJson(const Json& json, support::Date now) {
    support::requireObject(json, "layout");
    DeskLayout layout;
    // Without a stored id each read draws a new random one, so two reads of the same JSON give
    // layouts that compare unequal.
    layout.id = support::optionalUuid(json, "id").value_or(support::Uuid::random());
    layout.name = support::optionalString(json, "name").value_or("");
    layout.createdAt = support::optionalDate(json, "createdAt").value_or(now);
    if (const Json* routes = support::presentKey(json, "routes")) layout.routes = decodeRoutes(*routes);
    layout.selectedRouteID = support::optionalUuid(json, "selectedRouteID");
    layout.ownerPlaceID = support::optionalUuid(json, "ownerPlaceID");
    return layout;
}

support::OrderedJson DeskLayout::toJson() const {
    support::OrderedJson json = support::OrderedJson::object();
    json["id"] = id.toString();
    json["name"] = name;
    support::putDate(json, "createdAt", createdAt);
    support::OrderedJson routeArray = support::OrderedJson::array();
    for (const AppRoute& route : routes) routeArray.push_back(route.toJson());
    json["routes"] = std::move(routeArray);
    support::putOptionalUuid(json, "selectedRouteID", selectedRouteID);
    support::putOptionalUuid(json, "ownerPlaceID", ownerPlaceID);
    return json;
}

}  // namespace sorvane
