// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/capture_watchdog.h"

#include <algorithm>

namespace sorvane {

// Three timers driven by elapsed seconds decide when a capture or its route is restarted. Each
// tick must call shouldRecover first, because it alone runs the cooldown down; observeFlow then
// times the output side, and claimRecovery takes the same cooldown, so either kind of restart
// blocks the other.
bool CaptureWatchdog::shouldRecover(std::uint64_t framesWritten, double inputPeak, bool sourceActive, double elapsed) {
    cooldownRemaining_ = std::max(0.0, cooldownRemaining_ - elapsed);
    const std::uint64_t previousFrames = lastFramesWritten_;
    lastFramesWritten_ = framesWritten;
    const bool advancing = framesWritten != previousFrames && inputPeak >= silentInputPeak;
    if (!sourceActive || advancing) {
        staleSeconds_ = 0;
        return false;
    }
    staleSeconds_ += elapsed;
    // The clamp above stops at exactly 0.0, so the equality can hold. Stale time keeps growing
    // during the cooldown, so a lasting stall fires once it ends.
    if (staleSeconds_ >= stallSeconds && cooldownRemaining_ == 0) {
        staleSeconds_ = 0;
        silentFlowSeconds_ = 0;
        cooldownRemaining_ = cooldownSeconds;
        return true;
    }
    return false;
}

bool CaptureWatchdog::observeFlow(std::uint64_t framesRead, double elapsed) {
    const bool moved = framesRead != lastFramesRead_;
    lastFramesRead_ = framesRead;
    silentFlowSeconds_ = moved ? 0 : silentFlowSeconds_ + elapsed;
    return silentFlowSeconds_ < stallSeconds;
}

bool CaptureWatchdog::claimRecovery() {
    if (cooldownRemaining_ != 0) return false;
    cooldownRemaining_ = cooldownSeconds;
    staleSeconds_ = 0;
    silentFlowSeconds_ = 0;
    return true;
}

}  // namespace sorvane
