// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A minimal live route built straight on the audio hardware layer (tap, aggregate device, IO
// procedure, output unit) with a fixed gain; used by the PipeWire integration tests and tools.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/audio/audio_ring_buffer.h"
#include "platform/audio_hardware.h"

namespace sorvane::testing_tools {

class LayerRoute {
public:
    LayerRoute(AudioHardware& hardware, AudioObjectId process, std::string bundleID, AudioObjectId device, float gain);
    ~LayerRoute();
    LayerRoute(const LayerRoute&) = delete;
    LayerRoute& operator=(const LayerRoute&) = delete;

    // Builds and starts everything; on failure undoes what it made and returns the status.
    HardwareStatus start(std::uint32_t bufferFrames = 0);
    void stop();
    // What the last start failed to make; empty after a start that succeeded.
    std::string failedStep() const { return failedStep_ ? failedStep_ : ""; }

    AudioObjectId tap() const { return tap_; }
    AudioObjectId aggregate() const { return aggregate_; }
    IOProcId ioProc() const { return ioProc_; }
    std::uint64_t framesCaptured() const { return ring_.totalFramesWritten(); }
    std::uint64_t framesPlayed() const { return ring_.totalFramesRead(); }
    // Frames waiting in the ring between capture and output.
    std::int64_t bufferedFrames() const { return ring_.availableFramesToRead(); }

private:
    AudioHardware& hardware_;
    AudioObjectId process_;
    std::string bundleID_;
    AudioObjectId device_;
    float gain_;
    AudioRingBuffer ring_;
    AudioObjectId tap_ = 0;
    AudioObjectId aggregate_ = 0;
    IOProcId ioProc_ = 0;
    OutputUnitId unit_ = 0;
    const char* failedStep_ = nullptr;

    HardwareStatus failAt(const char* step, HardwareStatus status);
};

}  // namespace sorvane::testing_tools
