// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/route_kind.h"

namespace sorvane {

// Converts a route kind to its raw text and back. The reverse lookup draws on allRouteKinds, so a
// new kind needs an entry there and a case here.
std::string_view rawValue(RouteKind value) {
    switch (value) {
        case RouteKind::appTap:
            return "appTap";
        case RouteKind::localPlayer:
            return "localPlayer";
    }
    return "appTap";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteKind> fromRawValue<RouteKind>(std::string_view text) {
    return matchRawValue(allRouteKinds, text);
}
}  // namespace sorvane::support
