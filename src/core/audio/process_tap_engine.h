// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Captures one application's audio through a private, muted process tap inside a private
// aggregate device, and moves it chunk by chunk through analysis and the render chain into a ring.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "core/audio/described_error.h"
#include "core/audio/route_audio_format.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class AnalysisTap;
class AudioRingBuffer;
class RouteDSPChain;

class ProcessTapEngine final {
public:
    // Frames of one processing chunk; bounds the IO procedure's scratch.
    static constexpr std::int64_t kChunkFrames = 4096;

    // Its description: the case, the status in decimal and its four-character code,
    // "tapCreationFailed(-50 '????')".
    class StartError final : public DescribedError {
    public:
        enum class Case {
            tapCreationFailed,
            tapUIDQueryFailed,
            tapFormatQueryFailed,
            aggregateCreationFailed,
            ioProcCreationFailed,
            deviceStartFailed,
        };
        StartError(Case kind, HardwareStatus status);
        Case kind() const { return kind_; }
        HardwareStatus status() const { return status_; }

    private:
        Case kind_;
        HardwareStatus status_;
    };

    ProcessTapEngine(AudioHardware& hardware, AudioObjectId processObjectID, std::string bundleID,
                     RouteAudioFormat routeFormat, std::shared_ptr<AudioRingBuffer> ringBuffer);
    ~ProcessTapEngine();
    ProcessTapEngine(const ProcessTapEngine&) = delete;
    ProcessTapEngine& operator=(const ProcessTapEngine&) = delete;

    AudioObjectId processObjectID() const { return processObjectID_; }
    const std::string& bundleID() const { return bundleID_; }
    const RouteAudioFormat& routeFormat() const { return routeFormat_; }
    const std::shared_ptr<AudioRingBuffer>& ringBuffer() const { return ringBuffer_; }

    // Receives the unprocessed audio; read once by start.
    std::shared_ptr<AnalysisTap> analysisTap;
    // IO buffer size to ask of the aggregate device; none leaves it alone.
    std::optional<std::uint32_t> preferredIOBufferFrames;

    // Creates the tap, the aggregate device and the IO procedure and starts capture, running
    // dspChain (when given) on the capture thread. Returns the capture sample rate. While
    // running, returns the stored rate and does nothing else. Throws StartError.
    double start(std::shared_ptr<RouteDSPChain> dspChain);
    // Tears down whatever exists. Safe at any time, any number of times.
    void stop();

    // The tap's format, from the first start that read it (kept after stop).
    const std::optional<AudioStreamFormat>& captureFormat() const { return captureFormat_; }
    AudioObjectId aggregateDeviceID() const { return aggregateDeviceID_; }
    bool isRunning() const { return isRunning_; }

    // The IO procedure's body: interleaves the cycle's input into scratch (ring.channelCount() x
    // kChunkFrames floats) chunk by chunk, feeds the analysis tap, runs the chain, writes the ring.
    static void copy(const AudioBufferList* input, AudioRingBuffer& ring, float* scratch, RouteDSPChain* dspChain,
                     AnalysisTap* analysisTap);

private:
    [[noreturn]] void undoAndThrow(StartError::Case kind, HardwareStatus status);
    void destroyAggregateAndTap();

    AudioHardware& hardware_;
    const AudioObjectId processObjectID_;
    const std::string bundleID_;
    const RouteAudioFormat routeFormat_;
    const std::shared_ptr<AudioRingBuffer> ringBuffer_;
    std::optional<AudioStreamFormat> captureFormat_;
    AudioObjectId aggregateDeviceID_ = kAudioObjectUnknown;
    AudioObjectId tapID_ = kAudioObjectUnknown;
    std::optional<IOProcId> ioProcID_;
    bool isRunning_ = false;
    std::unique_ptr<float[]> interleaveScratch_;
};

}  // namespace sorvane
