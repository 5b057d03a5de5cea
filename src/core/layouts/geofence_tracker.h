// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns position fixes into arrivals at and departures from circular places. A place is entered when
// a fix falls inside its circle and left only when a fix lies beyond the circle by a margin (the
// larger of the hysteresis and the fix's accuracy), so a fix wobbling at the edge does not flap.
// Fixes too coarse to tell 150 m circles apart are ignored.
#include <functional>
#include <vector>

#include "core/layouts/position_fix.h"
#include "core/models/saved_place.h"
#include "core/support/uuid.h"

namespace sorvane {

class GeofenceTracker {
public:
    // Extra distance beyond the radius before a place counts as left.
    static constexpr double hysteresisMeters = 50.0;
    // Fixes with a known accuracy worse than this (network-guessed positions) change nothing.
    static constexpr double coarsestUsableAccuracyMeters = 1000.0;

    enum class Transition {
        entered,
        left
    };
    struct Event {
        support::Uuid placeID;
        Transition transition;
        friend bool operator==(const Event&, const Event&) = default;
    };

    // Great-circle distance in metres between two coordinates in degrees (haversine, mean Earth radius).
    static double distanceMeters(double latitudeA, double longitudeA, double latitudeB, double longitudeB);

    // Replaces the watched places; each starts with its side unknown, so the next usable fix reports
    // every place it is clearly inside or outside of.
    void setPlaces(const std::vector<SavedPlace>& places);
    void clear() { regions_.clear(); }
    std::size_t placeCount() const { return regions_.size(); }

    // The transitions this fix causes, in place order. A fix with an invalid coordinate or a coarse
    // known accuracy gives none; an unknown accuracy counts as exact.
    std::vector<Event> update(const PositionFix& fix);

private:
    enum class Side {
        unknown,
        inside,
        outside
    };
    struct Region {
        support::Uuid id;
        double latitude;
        double longitude;
        double radiusMeters;
        Side side = Side::unknown;
    };

    std::vector<Region> regions_;
};

}  // namespace sorvane
