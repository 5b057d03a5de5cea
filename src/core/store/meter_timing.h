// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The meter timer's rules: which period it runs at for what the user can see, when a running timer
// must be replaced, and how far one tick advances meters, glides and the watchdog.
#include <optional>

namespace sorvane::meter_timing {

struct Situation {
    bool glidePending = false;
    bool windowVisible = true;
    bool lowPowerMode = false;
    bool liveRouteHasAITune = false;
};

inline constexpr double glideInterval = 1.0 / 30.0;
inline constexpr double visibleInterval = 1.0 / 24.0;
inline constexpr double slowVisibleInterval = 1.0 / 15.0;
inline constexpr double hiddenAITuneInterval = 1.0 / 15.0;
inline constexpr double hiddenInterval = 0.1;
inline constexpr double retimeThreshold = 0.001;
inline constexpr double meterDecaySeconds = 0.15;

// The first rule that applies: a pending glide, then the visible window (slower in low-power
// mode), then a hidden window with AI Tune on a live route, else the slowest period.
double desiredInterval(const Situation& situation);
// Whether a timer must be (re)created to run at `wanted` seconds.
bool needsNewTimer(bool timerExists, double currentInterval, double wanted);
// Seconds one tick advances: the time since the previous tick (the interval for the first), capped
// at max(0.05, 1.5 x interval) so a stalled main thread never makes a jump.
double tickStep(std::optional<double> previousUptime, double uptime, double interval);
// The factor displayed levels fall by over `step` seconds (150 ms time constant).
double meterDecay(double step);

}  // namespace sorvane::meter_timing
