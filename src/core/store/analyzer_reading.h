// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What AI Tune reads of a route's prominence analyser at one step: its latest snapshot and how far
// into the song its clock is.
#include "core/recommendation/prominence_snapshot.h"

namespace sorvane {

struct AnalyzerReading {
    ProminenceSnapshot snapshot;
    double songClockSeconds = 0.0;
};

}  // namespace sorvane
