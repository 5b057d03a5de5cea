#include "core/models/desk_layout.h"

#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

using support::Json;

std::vector<AppRoute> decodeRoutes(const Json& value) {
    if (!value.is_array()) throw support::JsonError("routes: expected an array");
    std::vector<AppRoute> routes;
    routes.reserve(value.size());
    for (const Json& element : value) routes.push_back(AppRoute::fromJson(element));
    return routes;
}

std::optional<support::Uuid> optionalUuid(const Json& object, std::string_view key) {
    const Json* value = support::presentKey(object, key);
    if (!value) return std::nullopt;
    return support::asUuid(*value, key);
}

void putOptionalUuid(support::OrderedJson& object, const char* key, const std::optional<support::Uuid>& value) {
    if (value) object[key] = value->toString();
}

}  // namespace

DeskLayout DeskLayout::fromJson(const Json& json, support::Date now) {
    support::requireObject(json, "layout");
    DeskLayout layout;
    layout.id = optionalUuid(json, "id").value_or(support::Uuid::random());
    layout.name = support::optionalString(json, "name").value_or("");
    layout.createdAt = support::optionalDate(json, "createdAt").value_or(now);
    if (const Json* routes = support::presentKey(json, "routes")) layout.routes = decodeRoutes(*routes);
    layout.selectedRouteID = optionalUuid(json, "selectedRouteID");
    layout.ownerPlaceID = optionalUuid(json, "ownerPlaceID");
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
    putOptionalUuid(json, "selectedRouteID", selectedRouteID);
    putOptionalUuid(json, "ownerPlaceID", ownerPlaceID);
    return json;
}

}  // namespace sorvane
