// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one sweep of the song memory kept and removed, by health.
#include <cstdint>

namespace sorvane {

struct SongMemorySweepReport {
    std::int64_t healthyKept = 0;
    std::int64_t brokenRemoved = 0;
    std::int64_t brokenKept = 0;
    std::int64_t incompleteRemoved = 0;
    std::int64_t incompleteSpared = 0;

    std::int64_t totalRemoved() const { return brokenRemoved + incompleteRemoved; }
    std::int64_t totalKept() const { return healthyKept + brokenKept + incompleteSpared; }

    friend bool operator==(const SongMemorySweepReport&, const SongMemorySweepReport&) = default;
};

}  // namespace sorvane
