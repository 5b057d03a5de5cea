// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stream of position fixes of this machine (on Linux, GeoClue through Qt Positioning).
#include <functional>
#include <memory>

#include "core/layouts/position_fix.h"

namespace sorvane {

// A running stream of fixes; destroying it stops the updates and its handlers are never called again.
class PositionFeed {
public:
    virtual ~PositionFeed() = default;
};

class PositionSource {
public:
    struct Handlers {
        // The updates are set up; fixes may follow.
        std::function<void()> onStarted;
        std::function<void(const PositionFix&)> onFix;
        // No more fixes will come (no positioning service, access refused, or the service failed).
        std::function<void()> onEnded;
    };

    virtual ~PositionSource() = default;

    // Starts position updates. Handlers run later on the main thread, never from inside start(); a
    // handler may destroy the feed that called it.
    virtual std::unique_ptr<PositionFeed> start(Handlers handlers) = 0;
};

}  // namespace sorvane
