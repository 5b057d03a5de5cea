// The optimizer's view of the store: counts of the song memory and the user's layouts, and the sweep
// that removes broken songs, stale incomplete ones and broken layouts.
#include "core/store/optimization_sweep.h"
#include "ui/store/route_store.h"

namespace sorvane {

OptimizationSummary RouteStore::optimizationSummary() {
    return OptimizationSweep::summary(songMemories().audit(), layoutStore_->layouts());
}

// The songs some route is recording now are protected; every removed layout is forgotten as a
// deletion would forget it, so no place or the layout bar is left pointing at it.
OptimizationReport RouteStore::runOptimizationSweep(std::optional<support::Date> incompleteIdleCutoff) {
    std::set<std::string> learning;
    for (const auto& [id, context] : activeSongContexts_) learning.insert(context.key);
    const auto result = OptimizationSweep::run(songMemories(), *layoutStore_, learning, incompleteIdleCutoff,
                                               activeLayoutID_, env_.now);
    for (const support::Uuid& id : result.removedLayoutIDs) forgetLayout(id);
    return result.report;
}

}  // namespace sorvane
