#include "core/store/capture_watchdog.h"

#include <algorithm>

namespace sorvane {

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
    if (staleSeconds_ >= stallSeconds && cooldownRemaining_ == 0) {
        staleSeconds_ = 0;
        cooldownRemaining_ = cooldownSeconds;
        return true;
    }
    return false;
}

}  // namespace sorvane
