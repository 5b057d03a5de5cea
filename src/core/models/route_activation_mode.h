// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A route's activation switch as the user set it: off, automatic or on. `automatic` stands for the
// case whose raw value is "auto" (a C++ keyword).
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class RouteActivationMode {
    off,
    automatic,
    on
};

inline constexpr std::array<RouteActivationMode, 3> allRouteActivationModes{
    RouteActivationMode::off, RouteActivationMode::automatic, RouteActivationMode::on};

std::string_view rawValue(RouteActivationMode value);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteActivationMode> fromRawValue<RouteActivationMode>(std::string_view text);
}  // namespace sorvane::support
