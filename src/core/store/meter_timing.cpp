// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/meter_timing.h"

#include <algorithm>
#include <cmath>

namespace sorvane::meter_timing {

// Pure functions choose the meter timer's period, decide whether to replace the timer, and turn
// uptimes into a bounded step that drives the decay.
double desiredInterval(const Situation& situation) {
    if (situation.glidePending) return glideInterval;
    if (situation.windowVisible) return situation.lowPowerMode ? slowVisibleInterval : visibleInterval;
    if (situation.liveRouteHasAITune) return hiddenAITuneInterval;
    return hiddenInterval;
}

bool needsNewTimer(bool timerExists, double currentInterval, double wanted) {
    return !timerExists || std::fabs(wanted - currentInterval) > retimeThreshold;
}

double tickStep(std::optional<double> previousUptime, double uptime, double interval) {
    // At a 0.1 s interval the cap is 0.15 s, so a two-second stall advances only 0.15 s; at 1/30 s
    // it is 0.05 s.
    const double cap = std::max(0.05, 1.5 * interval);
    const double raw = previousUptime ? uptime - *previousUptime : interval;
    return std::min(raw, cap);
}

double meterDecay(double step) {
    return std::exp(-step / meterDecaySeconds);
}

}  // namespace sorvane::meter_timing
