// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the song memory and the user's desk layouts tidy: counts what there is, and removes broken
// songs, songs left incomplete and idle since a cutoff, and broken user layouts. A place's
// automatic default layout is never counted or removed.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/layouts/layout_store.h"
#include "core/models/desk_layout.h"
#include "core/recommendation/song_memory_audit_entry.h"
#include "core/recommendation/song_memory_store.h"
#include "core/store/optimization_report.h"
#include "core/store/optimization_summary.h"
#include "core/support/date.h"
#include "core/support/uuid.h"

namespace sorvane {

class OptimizationSweep {
public:
    OptimizationSweep() = delete;

    struct Result {
        OptimizationReport report;
        // The layouts removed, as deleting them one by one would: the caller clears the place links
        // to them, and the active layout when it is among them.
        std::vector<support::Uuid> removedLayoutIDs;
        bool removedActiveLayout = false;
    };

    // No routes, or a name that is empty once white space and line breaks are trimmed.
    static bool isBroken(const DeskLayout& layout);
    // The layouts no place owns, in their order.
    static std::vector<DeskLayout> userLayouts(const std::vector<DeskLayout>& layouts);

    static OptimizationSummary summary(const std::vector<SongMemoryAuditEntry>& audit,
                                       const std::vector<DeskLayout>& layouts);

    // Sweeps the song memory (never the `protecting` keys; incomplete songs only with a cutoff), then
    // removes every broken user layout with one write of the layout list. `now` dates the report.
    static Result run(SongMemoryStore& songs, LayoutStore& layouts, const std::set<std::string>& protecting,
                      std::optional<support::Date> incompleteIdleCutoff,
                      const std::optional<support::Uuid>& activeLayoutID, const std::function<support::Date()>& now);
};

}  // namespace sorvane
