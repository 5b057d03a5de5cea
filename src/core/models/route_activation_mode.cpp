// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/route_activation_mode.h"

namespace sorvane {

// Converts a route's activation mode to its raw text and back. The reverse lookup works from
// allRouteActivationModes, so a new mode belongs in that array as well as in this switch. Values
// outside the enumerators read as "off".
std::string_view rawValue(RouteActivationMode value) {
    switch (value) {
        case RouteActivationMode::off:
            return "off";
        case RouteActivationMode::automatic:
            return "auto";
        case RouteActivationMode::on:
            return "on";
    }
    return "off";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteActivationMode> fromRawValue<RouteActivationMode>(std::string_view text) {
    return matchRawValue(allRouteActivationModes, text);
}
}  // namespace sorvane::support
