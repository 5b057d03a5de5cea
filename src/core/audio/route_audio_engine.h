// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real-time assembly of one live application route: a ring, the capture engine that fills it
// and the output renderer that plays it, started and stopped as a unit in a fixed order.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/audio/audio_output_renderer.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/audio/described_error.h"
#include "core/audio/process_tap_engine.h"
#include "core/audio/route_audio_format.h"
#include "core/audio/route_dsp_stage.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class AnalysisTap;
class RouteDSPChain;

class RouteAudioEngine final {
public:
    // Wraps the failing side's error: "capture(...)" or "render(...)".
    class StartError final : public DescribedError {
    public:
        explicit StartError(ProcessTapEngine::StartError capture);
        explicit StartError(AudioOutputRenderer::StartError render);
        bool isCapture() const { return std::holds_alternative<ProcessTapEngine::StartError>(inner_); }
        const ProcessTapEngine::StartError* capture() const {
            return std::get_if<ProcessTapEngine::StartError>(&inner_);
        }
        const AudioOutputRenderer::StartError* render() const {
            return std::get_if<AudioOutputRenderer::StartError>(&inner_);
        }

    private:
        std::variant<ProcessTapEngine::StartError, AudioOutputRenderer::StartError> inner_;
    };

    // A failure of a running route: "render(outputDeviceLost)" when its output device went away.
    class RunError final : public DescribedError {
    public:
        explicit RunError(std::string description) : DescribedError(std::move(description)) {}
    };
    using FailureHandler = std::function<void(const RunError&)>;

    // Builds the ring (routeFormat.channelCount x bufferFrameCapacity frames) and both sides;
    // starts nothing.
    RouteAudioEngine(AudioHardware& hardware, std::string bundleID, AudioObjectId processObjectID,
                     RouteAudioFormat routeFormat, std::shared_ptr<RouteDSPChain> dspChain,
                     std::int64_t bufferFrameCapacity, std::optional<std::uint32_t> preferredIOBufferFrames);
    RouteAudioEngine(const RouteAudioEngine&) = delete;
    RouteAudioEngine& operator=(const RouteAudioEngine&) = delete;

    // Capture first, then output at the capture rate; a failing output side stops capture.
    void start();
    // Output, then capture, then empties the ring.
    void stop();
    // Called at most once per start when the running route fails, on the thread the hardware
    // layer notifies on: it hands over, and the owner stops the route. Set before start().
    void setFailureHandler(FailureHandler handler);

    std::shared_ptr<AnalysisTap> analysisTap() const { return capture_.analysisTap; }
    void setAnalysisTap(std::shared_ptr<AnalysisTap> tap) { capture_.analysisTap = std::move(tap); }
    std::optional<double> captureSampleRate() const;
    std::optional<std::int64_t> captureChannelCount() const;

    const std::string& bundleID() const { return bundleID_; }
    AudioObjectId processObjectID() const { return processObjectID_; }
    AudioObjectId outputDeviceID() const { return outputDeviceID_; }
    const RouteAudioFormat& routeFormat() const { return routeFormat_; }
    const std::shared_ptr<RouteDSPChain>& dspChain() const { return dspChain_; }
    RouteDSPStage dspStage() const { return dspStage_; }
    const std::shared_ptr<AudioRingBuffer>& ringBuffer() const { return ringBuffer_; }
    const ProcessTapEngine& capture() const { return capture_; }
    const AudioOutputRenderer& renderer() const { return renderer_; }

private:
    const std::string bundleID_;
    const AudioObjectId processObjectID_;
    const AudioObjectId outputDeviceID_;
    const RouteAudioFormat routeFormat_;
    const std::shared_ptr<RouteDSPChain> dspChain_;
    const RouteDSPStage dspStage_;
    const std::shared_ptr<AudioRingBuffer> ringBuffer_;
    ProcessTapEngine capture_;
    AudioOutputRenderer renderer_;
};

}  // namespace sorvane
