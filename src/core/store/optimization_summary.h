// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the optimizer would find now: song records by health and the user's desk layouts.
#include <cstdint>

namespace sorvane {

struct OptimizationSummary {
    std::int64_t optimised = 0;
    std::int64_t learning = 0;
    std::int64_t brokenSongs = 0;
    std::int64_t brokenLayouts = 0;
    std::int64_t totalSongs = 0;
    std::int64_t totalLayouts = 0;

    bool hasWorkToDo() const { return brokenSongs > 0 || brokenLayouts > 0; }

    friend bool operator==(const OptimizationSummary&, const OptimizationSummary&) = default;
};

}  // namespace sorvane
