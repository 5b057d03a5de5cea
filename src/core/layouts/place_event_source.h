// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where arrivals at and departures from saved places come from, so the location layout controller can
// run on any source: the geofence source on the machine, a scripted one in tests.
#include <functional>
#include <vector>

#include "core/models/saved_place.h"
#include "core/support/uuid.h"

namespace sorvane {

class PlaceEventSource {
public:
    using PlaceCallback = std::function<void(const support::Uuid& placeID)>;

    virtual ~PlaceEventSource() = default;

    // Called on the main thread with the place's identifier.
    PlaceCallback onArrive;
    PlaceCallback onLeave;

    // Watches exactly these places from now on; an empty list watches nothing.
    virtual void startMonitoring(const std::vector<SavedPlace>& places) = 0;
    virtual void stopMonitoring() = 0;
};

}  // namespace sorvane
