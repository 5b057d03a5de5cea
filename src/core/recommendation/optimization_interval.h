// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How often the optimizer sweeps by itself: never, daily, every two or every three days.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

enum class OptimizationInterval {
    off,
    daily,
    everyTwoDays,
    everyThreeDays
};

inline constexpr std::array<OptimizationInterval, 4> allOptimizationIntervals{
    OptimizationInterval::off, OptimizationInterval::daily, OptimizationInterval::everyTwoDays,
    OptimizationInterval::everyThreeDays};

// "off", "daily", "everyTwoDays", "everyThreeDays"; also the interval's id.
std::string_view rawValue(OptimizationInterval interval);
// 1, 2 or 3; nothing for `off`.
std::optional<int> days(OptimizationInterval interval);
// "MANUAL", "DAILY", "2 DAYS", "3 DAYS".
std::string label(OptimizationInterval interval);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<OptimizationInterval> fromRawValue<OptimizationInterval>(std::string_view text);
}  // namespace sorvane::support
