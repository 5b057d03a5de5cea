// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/optimization_sweep.h"

#include <algorithm>

#include "core/support/unicode_text.h"

namespace sorvane {

// Counts and removes unusable saved data, with one test for a broken layout shared by the summary
// and the sweep, so both judge layouts alike. Layouts that have an owner place are filtered out
// first and are neither counted nor removed. The sweep cleans the song store, then the layouts,
// and reports both together.
bool OptimizationSweep::isBroken(const DeskLayout& layout) {
    return layout.routes.empty() || support::trimmedWhitespaceAndNewlines(layout.name).empty();
}

std::vector<DeskLayout> OptimizationSweep::userLayouts(const std::vector<DeskLayout>& layouts) {
    std::vector<DeskLayout> own;
    std::copy_if(layouts.begin(), layouts.end(), std::back_inserter(own),
                 [](const DeskLayout& layout) { return !layout.ownerPlaceID; });
    return own;
}

// Changes nothing. The song total covers the whole audit, whereas the layout total covers the
// user's own layouts only.
OptimizationSummary OptimizationSweep::summary(const std::vector<SongMemoryAuditEntry>& audit,
                                               const std::vector<DeskLayout>& layouts) {
    OptimizationSummary summary;
    for (const SongMemoryAuditEntry& entry : audit) {
        switch (entry.health) {
            case SongMemoryHealth::healthy:
                ++summary.optimised;
                break;
            case SongMemoryHealth::incomplete:
                ++summary.learning;
                break;
            case SongMemoryHealth::broken:
                ++summary.brokenSongs;
                break;
        }
    }
    summary.totalSongs = static_cast<std::int64_t>(audit.size());
    const std::vector<DeskLayout> own = userLayouts(layouts);
    summary.brokenLayouts = std::count_if(own.begin(), own.end(), isBroken);
    summary.totalLayouts = static_cast<std::int64_t>(own.size());
    return summary;
}

OptimizationSweep::Result OptimizationSweep::run(SongMemoryStore& songs, LayoutStore& layouts,
                                                 const std::set<std::string>& protecting,
                                                 std::optional<support::Date> incompleteIdleCutoff,
                                                 const std::optional<support::Uuid>& activeLayoutID,
                                                 const std::function<support::Date()>& now) {
    Result result;
    result.report.song = songs.sweep(true, incompleteIdleCutoff, protecting);
    // The ids are gathered first and removed in one call after the loop. They also supply the
    // removed count and the check on the active layout.
    for (const DeskLayout& layout : userLayouts(layouts.layouts())) {
        if (isBroken(layout)) result.removedLayoutIDs.push_back(layout.id);
    }
    if (!result.removedLayoutIDs.empty()) layouts.remove(result.removedLayoutIDs);
    result.report.brokenLayoutsRemoved = static_cast<std::int64_t>(result.removedLayoutIDs.size());
    // Stays false when no layout is active or the active one survived, so true means that the
    // caller's active id now names a removed layout.
    result.removedActiveLayout =
        activeLayoutID && std::find(result.removedLayoutIDs.begin(), result.removedLayoutIDs.end(), *activeLayoutID) !=
                              result.removedLayoutIDs.end();
    // The clock is read last, after both stores have been swept, so the time marks the end of the
    // work and not its start.
    result.report.finishedAt = now();
    return result;
}

}  // namespace sorvane
