#include "core/models/route_kind.h"

namespace sorvane {

std::string_view rawValue(RouteKind value) {
  switch (value) {
    case RouteKind::appTap: return "appTap";
    case RouteKind::localPlayer: return "localPlayer";
  }
  return "appTap";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteKind> fromRawValue<RouteKind>(std::string_view text) {
  for (RouteKind value : allRouteKinds) {
    if (rawValue(value) == text) return value;
  }
  return std::nullopt;
}
}  // namespace sorvane::support
