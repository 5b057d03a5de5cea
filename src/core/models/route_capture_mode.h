// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a route's output was last opened: the device's multichannel stream or the stereo fallback.
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class RouteCaptureMode {
    multichannelStream,
    stereoFallback
};

inline constexpr std::array<RouteCaptureMode, 2> allRouteCaptureModes{RouteCaptureMode::multichannelStream,
                                                                      RouteCaptureMode::stereoFallback};

std::string_view rawValue(RouteCaptureMode value);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<RouteCaptureMode> fromRawValue<RouteCaptureMode>(std::string_view text);
}  // namespace sorvane::support
