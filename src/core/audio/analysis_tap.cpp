// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/analysis_tap.h"

#include <algorithm>

namespace sorvane {

// Allocates monoScratch_ once, so write can fold a block of any length without allocating on the
// producing thread. enabled_ starts false, so blocks are dropped until setEnabled(true) is called.
AnalysisTap::AnalysisTap(std::int64_t frameCapacity)
    : ring_(1, frameCapacity), monoScratch_(std::make_unique<float[]>(kChunkFrames)) {}

void AnalysisTap::write(ConstInterleavedBlock interleaved) {
    const std::int64_t frameCount = interleaved.frameCount;
    const std::int64_t channelCount = interleaved.channelCount;
    if (!enabled_.load(std::memory_order_relaxed) || channelCount < 1) return;
    // A pause drops the audio as well as the count, so the queued sound and the song clock stop
    // together.
    if (clockPaused_.load(std::memory_order_relaxed)) return;
    // A negative count cannot come from a buffer size; it is treated as an empty block.
    if (frameCount <= 0) return;
    // Counts the whole block before it is queued, so the clock does not depend on how fast the
    // analyser empties the ring.
    framesObserved_.fetch_add(static_cast<std::uint64_t>(frameCount), std::memory_order_relaxed);

    const float reciprocal = 1.0f / static_cast<float>(channelCount);
    // Works in pieces that fit monoScratch_: 10000 frames go out as 4096, 4096 and 1808. Each mono
    // sample is the mean of its frame, so a stereo frame of 0.5 and -0.1 becomes 0.4 * 0.5 = 0.2.
    for (std::int64_t start = 0; start < frameCount; start += kChunkFrames) {
        std::int64_t chunk = std::min(kChunkFrames, frameCount - start);
        const float* frame = interleaved.frame(start);
        for (std::int64_t k = 0; k < chunk; ++k, frame += channelCount) {
            float sum = 0.0f;
            for (std::int64_t c = 0; c < channelCount; ++c) sum += frame[c];
            monoScratch_[static_cast<std::size_t>(k)] = sum * reciprocal;
        }
        ring_.write(monoScratch_.get(), chunk);
    }
}

void AnalysisTap::setEnabled(bool enabled) {
    enabled_.store(enabled, std::memory_order_relaxed);
}

bool AnalysisTap::isEnabled() const {
    return enabled_.load(std::memory_order_relaxed);
}

std::uint64_t AnalysisTap::framesObservedCount() const {
    return framesObserved_.load(std::memory_order_relaxed);
}

void AnalysisTap::resetFramesObserved() {
    framesObserved_.store(0, std::memory_order_relaxed);
    clockPaused_.store(false, std::memory_order_relaxed);
}

void AnalysisTap::setClockPaused(bool paused) {
    clockPaused_.store(paused, std::memory_order_relaxed);
}

bool AnalysisTap::isClockPaused() const {
    return clockPaused_.load(std::memory_order_relaxed);
}

std::int64_t AnalysisTap::read(float* destination, std::int64_t frameCount) {
    return ring_.read(destination, frameCount);
}

std::int64_t AnalysisTap::framesAvailable() const {
    return ring_.availableFramesToRead();
}

}  // namespace sorvane
