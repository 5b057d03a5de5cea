// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/saved_place.h"

#include <algorithm>
#include <cmath>

#include "core/support/json_helpers.h"

namespace sorvane {

using support::Json;

// Checks a saved place's position, limits its radius and converts the place to and from JSON.
// Loading treats the two differently: a radius out of range is pulled to the nearest limit, while
// a bad coordinate rejects the place, since no nearby value would be the right spot. The limits
// themselves count as valid, so a latitude of 90 passes and 90.5 does not.
bool SavedPlace::isValidCoordinate(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
           std::abs(longitude) <= 180.0;
}

double SavedPlace::clampedRadius(double radiusMeters) {
    // The negated comparison is deliberate: each comparison with NaN is false, so `radiusMeters <
    // minimumRadiusMeters` would let it through. A radius of 5 becomes 10, and 250000 becomes
    // 100000 on the next line.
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
    // Both values are needed before the check, and it throws before the partly filled place can be
    // returned.
    if (!isValidCoordinate(place.latitude, place.longitude))
        throw support::JsonError("place: coordinate is off the globe");
    place.radiusMeters = clampedRadius(support::requireDouble(json, "radiusMeters"));
    place.linkedLayoutID = support::optionalUuid(json, "linkedLayoutID");
    place.autoDefaultLayoutID = support::optionalUuid(json, "autoDefaultLayoutID");
    return place;
}

support::OrderedJson SavedPlace::toJson() const {
    support::OrderedJson json = support::OrderedJson::object();
    json["id"] = id.toString();
    json["name"] = name;
    support::putDouble(json, "latitude", latitude);
    support::putDouble(json, "longitude", longitude);
    support::putDouble(json, "radiusMeters", radiusMeters);
    support::putOptionalUuid(json, "linkedLayoutID", linkedLayoutID);
    support::putOptionalUuid(json, "autoDefaultLayoutID", autoDefaultLayoutID);
    return json;
}

}  // namespace sorvane
