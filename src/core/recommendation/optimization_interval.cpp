#include "core/recommendation/optimization_interval.h"

namespace sorvane {

std::string_view rawValue(OptimizationInterval interval) {
    switch (interval) {
        case OptimizationInterval::off:
            return "off";
        case OptimizationInterval::daily:
            return "daily";
        case OptimizationInterval::everyTwoDays:
            return "everyTwoDays";
        case OptimizationInterval::everyThreeDays:
            return "everyThreeDays";
    }
    return "off";
}

std::optional<int> days(OptimizationInterval interval) {
    switch (interval) {
        case OptimizationInterval::off:
            return std::nullopt;
        case OptimizationInterval::daily:
            return 1;
        case OptimizationInterval::everyTwoDays:
            return 2;
        case OptimizationInterval::everyThreeDays:
            return 3;
    }
    return std::nullopt;
}

std::string label(OptimizationInterval interval) {
    switch (interval) {
        case OptimizationInterval::off:
            return "MANUAL";
        case OptimizationInterval::daily:
            return "DAILY";
        case OptimizationInterval::everyTwoDays:
            return "2 DAYS";
        case OptimizationInterval::everyThreeDays:
            return "3 DAYS";
    }
    return "MANUAL";
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<OptimizationInterval> fromRawValue<OptimizationInterval>(std::string_view text) {
    return matchRawValue(allOptimizationIntervals, text);
}
}  // namespace sorvane::support
