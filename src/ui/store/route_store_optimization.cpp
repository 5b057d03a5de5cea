// SPDX-License-Identifier: GPL-3.0-or-later
// The optimizer's view of the store: counts of the song memory and the user's layouts, and the sweep
// that removes broken songs, stale incomplete ones and broken layouts.
#include "core/store/optimization_sweep.h"
#include "ui/store/route_store.h"

namespace sorvane {

OptimizationSummary RouteStore::optimizationSummary() {
    return OptimizationSweep::summary(aiTune_.songMemories().audit(), deskLayouts_->layoutStore().layouts());
}

// The songs some route is recording now are protected; every removed layout is forgotten as a
// deletion would forget it, so no place or the layout bar is left pointing at it.
OptimizationReport RouteStore::runOptimizationSweep(std::optional<support::Date> incompleteIdleCutoff) {
    std::set<std::string> learning;
    for (const auto& [id, context] : aiTune_.activeSongContexts()) learning.insert(context.key);
    const auto result = OptimizationSweep::run(aiTune_.songMemories(), deskLayouts_->layoutStore(), learning,
                                               incompleteIdleCutoff, deskLayouts_->activeLayoutID(), env_.now);
    for (const support::Uuid& id : result.removedLayoutIDs) deskLayouts_->forget(id);
    return result.report;
}

}  // namespace sorvane
