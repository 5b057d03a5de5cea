// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/peak_meter.h"

#include <bit>
#include <cmath>

namespace sorvane {

// Tracks a peak that jumps up at once and otherwise decays by a fixed factor per sample, to 1/e
// after decayMs. Both update paths end in raiseOrKeep, which publishes the value's bits atomically
// for currentPeak.
PeakMeter::PeakMeter(double decayMs, double sampleRate)
    : decayCoefficient_(std::exp(-1.0 / (decayMs * sampleRate / 1000.0))) {}

void PeakMeter::raiseOrKeep(double decayed, double magnitude) {
    audioPeak_ = magnitude <= decayed ? decayed : magnitude;
    publishedPeak_.store(std::bit_cast<std::uint64_t>(audioPeak_), std::memory_order_release);
}

void PeakMeter::update(double sample) {
    raiseOrKeep(audioPeak_ * decayCoefficient_, std::fabs(sample));
}

void PeakMeter::updateBlockPeak(double peak, std::int64_t frameCount) {
    if (frameCount < 1) return;
    // One power equals frameCount single-sample decays; caching it skips std::pow while the block
    // size stays the same.
    if (frameCount != cachedDecayFrameCount_) {
        cachedDecayFrameCount_ = frameCount;
        cachedBlockDecay_ = std::pow(decayCoefficient_, static_cast<double>(frameCount));
    }
    raiseOrKeep(audioPeak_ * cachedBlockDecay_, std::fabs(peak));
}

double PeakMeter::currentPeak() const {
    return std::bit_cast<double>(publishedPeak_.load(std::memory_order_acquire));
}

}  // namespace sorvane
