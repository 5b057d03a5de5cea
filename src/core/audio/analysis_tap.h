// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands a route's unprocessed source audio, folded to mono, from the producing thread to the
// band analyser without locks, and counts the frames it was given (the song clock).
#include <atomic>
#include <cstdint>
#include <memory>

#include "core/audio/audio_ring_buffer.h"
#include "core/dsp/interleaved_block.h"

namespace sorvane {

class AnalysisTap final {
public:
    static constexpr std::int64_t kChunkFrames = 4096;

    // frameCapacity: frames of the mono ring (at least 1); the analyser uses 32768.
    explicit AnalysisTap(std::int64_t frameCapacity);
    AnalysisTap(const AnalysisTap&) = delete;
    AnalysisTap& operator=(const AnalysisTap&) = delete;

    // Producer side (one thread at a time, real-time safe): folds the block's frames to mono and
    // queues them, while enabled and not paused.
    void write(ConstInterleavedBlock interleaved);

    void setEnabled(bool enabled);
    bool isEnabled() const;
    // Frames handed to write while enabled and not paused since the last reset.
    std::uint64_t framesObservedCount() const;
    // Zeroes the count, then ends a pause.
    void resetFramesObserved();
    void setClockPaused(bool paused);
    bool isClockPaused() const;

    // Consumer side, for the analyser only: the ring's read and its available frames.
    std::int64_t read(float* destination, std::int64_t frameCount);
    std::int64_t framesAvailable() const;

private:
    AudioRingBuffer ring_;
    std::unique_ptr<float[]> monoScratch_;
    std::atomic<bool> enabled_{false};
    std::atomic<std::uint64_t> framesObserved_{0};
    std::atomic<bool> clockPaused_{false};
};

}  // namespace sorvane
