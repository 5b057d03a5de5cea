// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A place event source that records what it was asked to watch; the test reports arrivals itself
// through onArrive and onLeave.
#include <vector>

#include "core/layouts/place_event_source.h"

namespace sorvane::testing {

class FakePlaceEventSource final : public PlaceEventSource {
public:
    void startMonitoring(const std::vector<SavedPlace>& places) override { startRequests.push_back(places); }
    void stopMonitoring() override { ++stopCount; }

    std::vector<std::vector<SavedPlace>> startRequests;
    int stopCount = 0;
};

}  // namespace sorvane::testing
