// SPDX-License-Identifier: GPL-3.0-or-later
// Exponential-decay peak follower fed on the render thread and read lock-free from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace sorvane {

class PeakMeter final {
public:
    PeakMeter(double decayMs, double sampleRate);

    // Render side.
    void update(double sample);
    void updateBlockPeak(double peak, std::int64_t frameCount);

    // Any thread.
    double currentPeak() const;
    double decayCoefficient() const { return decayCoefficient_; }

private:
    void raiseOrKeep(double decayed, double magnitude);

    double audioPeak_ = 0.0;
    std::atomic<std::uint64_t> publishedPeak_{0};
    const double decayCoefficient_;
    std::int64_t cachedDecayFrameCount_ = -1;
    double cachedBlockDecay_ = 1.0;
};

}  // namespace sorvane
