// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/optimization_interval.h"

#include "core/support/translatable_text.h"

namespace sorvane {

// Maps each interval to its stored name, its length in days and its display label, and turns a
// stored name back into an interval.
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
    // Reached only by a value outside the enumerators, which is treated as off, as in the two
    // functions below.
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
            // The macro only marks the text for translation extraction and returns it unchanged;
            // translating it under this context is left to the caller.
            return QT_TRANSLATE_NOOP("OptimizerConsole", "MANUAL");
        case OptimizationInterval::daily:
            return QT_TRANSLATE_NOOP("OptimizerConsole", "DAILY");
        case OptimizationInterval::everyTwoDays:
            return QT_TRANSLATE_NOOP("OptimizerConsole", "2 DAYS");
        case OptimizationInterval::everyThreeDays:
            return QT_TRANSLATE_NOOP("OptimizerConsole", "3 DAYS");
    }
    return QT_TRANSLATE_NOOP("OptimizerConsole", "MANUAL");
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<OptimizationInterval> fromRawValue<OptimizationInterval>(std::string_view text) {
    // The lookup runs over allOptimizationIntervals, so a new interval must be added to that array
    // as well as to the switches.
    return matchRawValue(allOptimizationIntervals, text);
}
}  // namespace sorvane::support
