// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/geofence_tracker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sorvane {
namespace {

using Transition = GeofenceTracker::Transition;

// Checks GeofenceTracker by feeding it position fixes and comparing the events each one returns.
// The places and most of the fixes share one base point, so a test can speak in metres north of
// it. The tracker keeps a side per place (unknown, inside or outside) between updates, so the
// fixes in a test form a sequence in which each result depends on the ones before. Coordinates,
// radii and accuracies that make no sense are mixed in to show that they yield no false events.
constexpr double kLatitude = 48.0;
constexpr double kLongitude = 11.0;
// Metres per degree of latitude on the mean-radius sphere.
constexpr double kMetersPerDegree = 6371008.8 * 3.14159265358979323846 / 180.0;

// Each call draws a new id, and the tests match events to places by that id. With the default
// radius of 150 m and the 50 m margin, a place is left only beyond 200 m.
SavedPlace placeAt(double latitude, double longitude, double radius = 150) {
    SavedPlace place;
    place.id = support::Uuid::random();
    place.latitude = latitude;
    place.longitude = longitude;
    place.radiusMeters = radius;
    return place;
}

// A fix `meters` north of the test place.
PositionFix fixNorth(double meters, std::optional<double> accuracy = 10.0) {
    // Moving along a meridian makes the great-circle distance equal to `meters`: 200 m is about
    // 0.0018 degrees of latitude.
    return {kLatitude + meters / kMetersPerDegree, kLongitude, accuracy};
}

TEST(GeofenceTracker, DistanceIsTheGreatCircleDistance) {
    EXPECT_NEAR(GeofenceTracker::distanceMeters(kLatitude, kLongitude, kLatitude + 1, kLongitude), kMetersPerDegree,
                0.01);
    EXPECT_NEAR(GeofenceTracker::distanceMeters(0, 0, 0, 90), kMetersPerDegree * 90, 0.1);
    // Across the antimeridian the gap is 0.2 degrees, about 22 km, and not the 359.8 degrees a
    // plain subtraction gives.
    EXPECT_NEAR(GeofenceTracker::distanceMeters(0, 179.9, 0, -179.9), kMetersPerDegree * 0.2, 0.01);
}

TEST(GeofenceTracker, EntersInsideTheCircleAndLeavesOnlyBeyondTheMargin) {
    const SavedPlace place = placeAt(kLatitude, kLongitude);
    GeofenceTracker tracker;
    tracker.setPlaces({place});
    const struct {
        PositionFix fix;
        std::vector<GeofenceTracker::Event> expected;
    } sequence[] = {
        {fixNorth(170), {}},                                 // edge band: side stays unknown
        {fixNorth(140), {{place.id, Transition::entered}}},  // inside
        {fixNorth(100), {}},                                 // still inside
        {fixNorth(195), {}},                                 // beyond the radius but within the hysteresis
        {fixNorth(250, 120.0), {}},                          // would leave, but the fix is only good to 120 m
        {fixNorth(201), {{place.id, Transition::left}}},     // beyond radius + 50 m
        {fixNorth(300), {}},                                 // already outside
        {fixNorth(0, std::nan("")), {{place.id, Transition::entered}}},  // unknown accuracy counts as exact
        {fixNorth(5000, 1500.0), {}},                                    // coarse fix is ignored
        {{std::nan(""), kLongitude, 5.0}, {}},                           // no coordinate
    };
    // One tracker runs through all rows, so reordering them changes what the later rows should
    // yield.
    for (std::size_t i = 0; i < std::size(sequence); ++i) {
        EXPECT_EQ(tracker.update(sequence[i].fix), sequence[i].expected) << "step " << i;
    }
}

TEST(GeofenceTracker, NewPlacesStartUnknownAndBadPlacesAreSkipped) {
    const SavedPlace near = placeAt(kLatitude, kLongitude);
    const SavedPlace far = placeAt(kLatitude + 1, kLongitude);
    GeofenceTracker tracker;
    tracker.setPlaces({near, far, placeAt(std::nan(""), 0)});
    EXPECT_EQ(tracker.placeCount(), 2u);
    // An unknown side that turns out to be outside is reported as left, even though the far place
    // was never entered.
    EXPECT_EQ(tracker.update(fixNorth(0)),
              (std::vector<GeofenceTracker::Event>{{near.id, Transition::entered}, {far.id, Transition::left}}));
    // Setting the places again forgets their sides, so the same fix enters the near place a second
    // time.
    tracker.setPlaces({near});
    EXPECT_EQ(tracker.update(fixNorth(0)), (std::vector<GeofenceTracker::Event>{{near.id, Transition::entered}}));
}

TEST(GeofenceTracker, ADamagedRadiusStillGivesAUsableCircle) {
    const SavedPlace zero = placeAt(kLatitude, kLongitude, 0);
    const SavedPlace huge = placeAt(kLatitude, kLongitude, 1e9);
    GeofenceTracker tracker;
    tracker.setPlaces({zero, huge});
    EXPECT_EQ(tracker.update(fixNorth(5)),
              (std::vector<GeofenceTracker::Event>{{zero.id, Transition::entered}, {huge.id, Transition::entered}}));
    // 100 m past the largest radius also clears the 50 m margin, so the radius of 1e9 must have
    // been cut down to the maximum.
    EXPECT_EQ(tracker.update(fixNorth(SavedPlace::maximumRadiusMeters + 100)),
              (std::vector<GeofenceTracker::Event>{{zero.id, Transition::left}, {huge.id, Transition::left}}));
}

}  // namespace
}  // namespace sorvane
