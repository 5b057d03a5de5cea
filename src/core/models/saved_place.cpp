#include "core/models/saved_place.h"

#include <algorithm>
#include <cmath>

#include "core/support/json_helpers.h"

namespace sorvane {
namespace {

using support::Json;

std::optional<support::Uuid> optionalUuid(const Json& object, std::string_view key) {
    const Json* value = support::presentKey(object, key);
    if (!value) return std::nullopt;
    return support::asUuid(*value, key);
}

void putOptionalUuid(support::OrderedJson& object, const char* key, const std::optional<support::Uuid>& value) {
    if (value) object[key] = value->toString();
}

}  // namespace

bool SavedPlace::isValidCoordinate(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
           std::abs(longitude) <= 180.0;
}

double SavedPlace::clampedRadius(double radiusMeters) {
    if (!(radiusMeters >= minimumRadiusMeters)) return minimumRadiusMeters;  // also NaN
    return std::min(radiusMeters, maximumRadiusMeters);
}

SavedPlace SavedPlace::fromJson(const Json& json) {
    support::requireObject(json, "place");
    SavedPlace place;
    place.id = support::requireUuid(json, "id");
    place.name = support::requireString(json, "name");
    place.latitude = support::requireDouble(json, "latitude");
    place.longitude = support::requireDouble(json, "longitude");
    if (!isValidCoordinate(place.latitude, place.longitude))
        throw support::JsonError("place: coordinate is off the globe");
    place.radiusMeters = clampedRadius(support::requireDouble(json, "radiusMeters"));
    place.linkedLayoutID = optionalUuid(json, "linkedLayoutID");
    place.autoDefaultLayoutID = optionalUuid(json, "autoDefaultLayoutID");
    return place;
}

support::OrderedJson SavedPlace::toJson() const {
    support::OrderedJson json = support::OrderedJson::object();
    json["id"] = id.toString();
    json["name"] = name;
    support::putDouble(json, "latitude", latitude);
    support::putDouble(json, "longitude", longitude);
    support::putDouble(json, "radiusMeters", radiusMeters);
    putOptionalUuid(json, "linkedLayoutID", linkedLayoutID);
    putOptionalUuid(json, "autoDefaultLayoutID", autoDefaultLayoutID);
    return json;
}

}  // namespace sorvane
