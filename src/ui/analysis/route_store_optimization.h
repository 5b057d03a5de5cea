// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The route store's optimization services that the optimizer uses; the route store implements it.
// Both run synchronously on the main thread and never fail.
#include <optional>

#include "core/store/optimization_report.h"
#include "core/store/optimization_summary.h"
#include "core/support/date.h"

namespace sorvane {

class RouteStoreOptimization {
public:
    virtual ~RouteStoreOptimization() = default;

    // Sweeps the song memory (broken records, incomplete ones last played before the cutoff, never
    // the songs being recorded now) and removes broken desk layouts.
    virtual OptimizationReport runOptimizationSweep(std::optional<support::Date> incompleteIdleCutoff) = 0;

    // Counts computed afresh on each call; changes nothing.
    virtual OptimizationSummary optimizationSummary() = 0;
};

}  // namespace sorvane
