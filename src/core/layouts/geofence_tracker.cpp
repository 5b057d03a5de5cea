// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/geofence_tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvane {
namespace {

// Keeps a list of circular regions and works out from each position fix which of them were entered
// or left. setPlaces builds the list, and update measures a usable fix against every region and
// changes the side stored there. The outcome therefore depends on earlier fixes as well as the
// current one.
constexpr double kEarthRadiusMeters = 6371008.8;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

}  // namespace

double GeofenceTracker::distanceMeters(double latitudeA, double longitudeA, double latitudeB, double longitudeB) {
    const double dLatitude = radians(latitudeB - latitudeA);
    const double dLongitude = radians(longitudeB - longitudeA);
    const double h = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(radians(latitudeA)) * std::cos(radians(latitudeB)) * std::sin(dLongitude / 2) *
                         std::sin(dLongitude / 2);
    // Rounding can push the root slightly above 1 for nearly opposite points, where asin would
    // return NaN.
    return 2.0 * kEarthRadiusMeters * std::asin(std::min(1.0, std::sqrt(h)));
}

void GeofenceTracker::setPlaces(const std::vector<SavedPlace>& places) {
    regions_.clear();
    for (const SavedPlace& place : places) {
        if (!SavedPlace::isValidCoordinate(place.latitude, place.longitude)) continue;
        regions_.push_back({place.id, place.latitude, place.longitude, SavedPlace::clampedRadius(place.radiusMeters)});
    }
}

std::vector<GeofenceTracker::Event> GeofenceTracker::update(const PositionFix& fix) {
    std::vector<Event> events;
    if (!fix.hasValidCoordinate()) return events;
    const double accuracy = fix.knownAccuracyMeters().value_or(0.0);
    if (accuracy > coarsestUsableAccuracyMeters) return events;
    // With a 100 m circle, an accuracy of 10 m puts the leaving distance at 150 m, and an accuracy
    // of 120 m puts it at 220 m.
    const double leaveMargin = std::max(hysteresisMeters, accuracy);
    for (Region& region : regions_) {
        const double distance = distanceMeters(region.latitude, region.longitude, fix.latitude, fix.longitude);
        // Between the radius and the radius plus the margin neither branch runs, so the side stays
        // as it was, even when it is still unknown.
        if (distance <= region.radiusMeters && region.side != Side::inside) {
            region.side = Side::inside;
            events.push_back({region.id, Transition::entered});
        } else if (distance > region.radiusMeters + leaveMargin && region.side != Side::outside) {
            region.side = Side::outside;
            events.push_back({region.id, Transition::left});
        }
    }
    return events;
}

}  // namespace sorvane
