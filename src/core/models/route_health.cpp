// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/route_health.h"

namespace sorvane {

// Converts a route's health to its raw text and back. The switch has no default, which lets
// compilers warn when a new state is left out; the return after it serves values outside the
// enumerators.
std::string_view rawValue(RouteHealth value) {
    switch (value) {
        case RouteHealth::idle:
            return "idle";
        case RouteHealth::active:
            return "active";
        case RouteHealth::lost:
            return "lost";
        case RouteHealth::verifying:
            return "verifying";
        case RouteHealth::verified:
            return "verified";
        case RouteHealth::attention:
            return "attention";
        case RouteHealth::paused:
            return "paused";
        case RouteHealth::blocked:
            return "blocked";
    }
    return "idle";
}

}  // namespace sorvane

namespace sorvane::support {
// The candidates come from allRouteHealths, and nothing makes the compiler notice a state absent
// from that array.
template <>
std::optional<RouteHealth> fromRawValue<RouteHealth>(std::string_view text) {
    return matchRawValue(allRouteHealths, text);
}
}  // namespace sorvane::support
