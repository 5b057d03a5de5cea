// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches one live application capture between meter ticks and asks for a restart when the
// application reports output but the capture's ring stops advancing, or its input stays below
// -100 dBFS, for three seconds; after asking it waits 30 s before it may ask again. It also tells
// whether audio flows end to end: the output takes frames from the ring only while both capture
// and render run, whatever the application plays, so a route whose output has taken nothing for
// three seconds is silent, and it is restarted under the same cooldown.
#include <cstdint>

namespace sorvane {

class CaptureWatchdog {
public:
    static constexpr double silentInputPeak = 0.00001;
    static constexpr double stallSeconds = 2.999999999;
    static constexpr double cooldownSeconds = 30.0;

    // One check with the ring's total written frames, the capture's input peak, whether the
    // application reports output and the seconds since the last check. True: restart the capture.
    bool shouldRecover(std::uint64_t framesWritten, double inputPeak, bool sourceActive, double elapsed);

    // One check, after shouldRecover in the same tick, with the frames the output has taken from
    // the ring so far. False once none were taken for the stall time.
    bool observeFlow(std::uint64_t framesRead, double elapsed);
    // For a route whose audio does not flow: true (and the cooldown starts) when a restart may be
    // made now; the restarted route gets the whole stall time again before it is judged.
    bool claimRecovery();

    double staleSeconds() const { return staleSeconds_; }
    double cooldownRemaining() const { return cooldownRemaining_; }

private:
    std::uint64_t lastFramesWritten_ = 0;
    double staleSeconds_ = 0;
    double cooldownRemaining_ = 0;
    std::uint64_t lastFramesRead_ = 0;
    double silentFlowSeconds_ = 0;
};

}  // namespace sorvane
