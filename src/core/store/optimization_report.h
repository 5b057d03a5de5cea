// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outcome of one optimization sweep of the route store: the song memory sweep, the broken
// desk layouts removed and when it finished.
#include <cstdint>

#include "core/recommendation/song_memory_sweep_report.h"
#include "core/support/date.h"

namespace sorvane {

struct OptimizationReport {
    SongMemorySweepReport song;
    std::int64_t brokenLayoutsRemoved = 0;
    support::Date finishedAt;

    std::int64_t totalRemoved() const { return song.brokenRemoved + song.incompleteRemoved + brokenLayoutsRemoved; }

    friend bool operator==(const OptimizationReport&, const OptimizationReport&) = default;
};

}  // namespace sorvane
