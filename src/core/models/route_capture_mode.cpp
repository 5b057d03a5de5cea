// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/route_capture_mode.h"

namespace sorvane {

// Converts a capture mode to its raw text and back. The reverse lookup takes its candidates from
// allRouteCaptureModes, so a new mode must be added both there and here. Values outside the
// enumerators read as "multichannelStream".
std::string_view rawValue(RouteCaptureMode value) {
    switch (value) {
        case RouteCaptureMode::multichannelStream:
            return "multichannelStream";
        case RouteCaptureMode::stereoFallback:
            return "stereoFallback";
    }
    return "multichannelStream";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteCaptureMode> fromRawValue<RouteCaptureMode>(std::string_view text) {
    return matchRawValue(allRouteCaptureModes, text);
}
}  // namespace sorvane::support
