// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/date.h"

#include "core/support/json_helpers.h"

namespace sorvane::support {

// Holds an instant as one double, and conversions into it all end in this constructor, where
// requireFinite throws on NaN or infinity. A sum in adding that overflows is therefore refused,
// not stored. Unix second 978307200 becomes 0.
Date::Date(double secondsSince2001) : seconds_(requireFinite(secondsSince2001, "date")) {}

Date Date::fromUnixSeconds(double unixSeconds) {
    return Date(unixSeconds - unixOffsetSeconds);
}

Date Date::fromSystemClock(std::chrono::system_clock::time_point point) {
    const std::chrono::duration<double> sinceUnixEpoch = point.time_since_epoch();
    return fromUnixSeconds(sinceUnixEpoch.count());
}

Date Date::now() {
    return fromSystemClock(std::chrono::system_clock::now());
}

std::chrono::system_clock::time_point Date::toSystemClock() const {
    const std::chrono::duration<double> sinceUnixEpoch(unixSeconds());
    // The cast truncates toward zero to the clock's tick, so finer fractions are lost.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceUnixEpoch));
}

Date Date::adding(double seconds) const {
    return Date(seconds_ + seconds);
}

}  // namespace sorvane::support
