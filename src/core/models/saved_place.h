// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A place the user saved: a named circle on the map, optionally tied to a desk layout the user chose
// and to the place's automatic default layout.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/support/uuid.h"

namespace sorvane {

struct SavedPlace {
    // Radius of every place the controller creates.
    static constexpr double defaultRadiusMeters = 150.0;
    // A stored radius outside this range is brought into it, so one damaged value can neither make a
    // circle nobody can enter nor one that covers the planet.
    static constexpr double minimumRadiusMeters = 10.0;
    static constexpr double maximumRadiusMeters = 100000.0;

    support::Uuid id;
    std::string name;
    double latitude = 0.0;
    double longitude = 0.0;
    double radiusMeters = defaultRadiusMeters;
    std::optional<support::Uuid> linkedLayoutID;
    std::optional<support::Uuid> autoDefaultLayoutID;

    // Whether latitude and longitude are finite degrees on the globe.
    static bool isValidCoordinate(double latitude, double longitude);
    // The radius brought into minimum…maximumRadiusMeters.
    static double clampedRadius(double radiusMeters);

    // "id", "name", "latitude", "longitude" and "radiusMeters" are required; a coordinate off the globe
    // or not finite throws support::JsonError like a missing key; the radius is clamped.
    static SavedPlace fromJson(const nlohmann::json& json);
    // The two links only when set.
    nlohmann::ordered_json toJson() const;

    friend bool operator==(const SavedPlace&, const SavedPlace&) = default;
};

}  // namespace sorvane
