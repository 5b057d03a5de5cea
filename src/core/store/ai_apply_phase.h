// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where AI Tune stands on one route: applying its targets directly while the song analysis gathers
// evidence, moving towards them in a fixed number of steps, or following them with a threshold.
#include <utility>
#include <vector>

namespace sorvane {

struct AIApplyPhase {
    enum class Kind {
        settling,
        ramping,
        tracking
    };

    Kind kind = Kind::settling;
    // Ramping only: the gains when the ramp began, the gains it ends on (one per band, dB) and the
    // number of steps taken so far.
    std::vector<double> start;
    std::vector<double> target;
    int step = 0;

    static AIApplyPhase settling() { return {}; }
    static AIApplyPhase ramping(std::vector<double> start, std::vector<double> target, int step) {
        return {Kind::ramping, std::move(start), std::move(target), step};
    }
    static AIApplyPhase tracking() { return {Kind::tracking, {}, {}, 0}; }

    friend bool operator==(const AIApplyPhase&, const AIApplyPhase&) = default;
};

}  // namespace sorvane
