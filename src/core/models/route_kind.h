// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a route captures: an application's output, or the built-in player deck.
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class RouteKind {
    appTap,
    localPlayer
};

inline constexpr std::array<RouteKind, 2> allRouteKinds{RouteKind::appTap, RouteKind::localPlayer};

std::string_view rawValue(RouteKind value);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteKind> fromRawValue<RouteKind>(std::string_view text);
}  // namespace sorvane::support
