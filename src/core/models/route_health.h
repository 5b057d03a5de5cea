// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current state of a route, as the route store last set it.
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class RouteHealth {
    idle,
    active,
    lost,
    verifying,
    verified,
    attention,
    paused,
    blocked
};

inline constexpr std::array<RouteHealth, 8> allRouteHealths{
    RouteHealth::idle,     RouteHealth::active,    RouteHealth::lost,   RouteHealth::verifying,
    RouteHealth::verified, RouteHealth::attention, RouteHealth::paused, RouteHealth::blocked};

std::string_view rawValue(RouteHealth value);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteHealth> fromRawValue<RouteHealth>(std::string_view text);
}  // namespace sorvane::support
