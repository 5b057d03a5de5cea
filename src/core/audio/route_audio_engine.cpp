// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/route_audio_engine.h"

#include "core/audio/analysis_tap.h"
#include "core/audio/route_realtime_work_strategy.h"
#include "core/dsp/route_dsp_chain.h"

namespace sorvane {

// Runs a route's capture and output as a pair joined by one shared ring buffer. start() brings up
// capture first because the renderer needs its sample rate and aggregate device, and stop() goes
// the other way. Errors from either side are rethrown as one type that keeps the original and
// prefixes its text with the side's name.
RouteAudioEngine::StartError::StartError(ProcessTapEngine::StartError capture)
    : DescribedError("capture(" + capture.description() + ")"), inner_(capture) {}

RouteAudioEngine::StartError::StartError(AudioOutputRenderer::StartError render)
    : DescribedError("render(" + render.description() + ")"), inner_(render) {}

// Initialisation follows the declaration order: outputDeviceID_ is read before routeFormat is
// moved from, and the ring, capture_ and renderer_ are built from members already set. Reordering
// the fields would break this.
RouteAudioEngine::RouteAudioEngine(AudioHardware& hardware, std::string bundleID, AudioObjectId processObjectID,
                                   RouteAudioFormat routeFormat, std::shared_ptr<RouteDSPChain> dspChain,
                                   std::int64_t bufferFrameCapacity,
                                   std::optional<std::uint32_t> preferredIOBufferFrames)
    : bundleID_(std::move(bundleID)),
      processObjectID_(processObjectID),
      outputDeviceID_(routeFormat.outputDeviceID),
      routeFormat_(std::move(routeFormat)),
      dspChain_(std::move(dspChain)),
      dspStage_(RouteRealtimeWorkStrategy::defaultDSPStage),
      ringBuffer_(std::make_shared<AudioRingBuffer>(routeFormat_.channelCount, bufferFrameCapacity)),
      capture_(hardware, processObjectID_, bundleID_, routeFormat_, ringBuffer_),
      renderer_(hardware, outputDeviceID_, dspChain_, ringBuffer_, dspStage_) {
    capture_.preferredIOBufferFrames = preferredIOBufferFrames;
    renderer_.preferredIOBufferFrames = preferredIOBufferFrames;
}

void RouteAudioEngine::start() {
    double sampleRate = 0;
    try {
        // The chain goes to capture only when that stage runs it; otherwise null keeps it off the
        // capture thread.
        sampleRate = capture_.start(dspStage_ == RouteDSPStage::capture ? dspChain_ : nullptr);
    } catch (const ProcessTapEngine::StartError& error) {
        throw StartError(error);
    }
    // capture_.start() rebuilds a chain it is given; for the render stage this must happen here,
    // before the renderer starts using it.
    if (dspStage_ == RouteDSPStage::render) dspChain_->rebuild(sampleRate);
    // The aggregate device exists only after capture has started, and the renderer must have its
    // identifier before its own start.
    renderer_.sourceDeviceID = capture_.aggregateDeviceID();
    try {
        renderer_.start(sampleRate);
    } catch (const AudioOutputRenderer::StartError& error) {
        capture_.stop();
        throw StartError(error);
    }
}

void RouteAudioEngine::setFailureHandler(FailureHandler handler) {
    // An empty handler clears the callback, because wrapping it would make a lost device call an
    // empty function.
    if (!handler) {
        renderer_.onDeviceLost = nullptr;
        return;
    }
    renderer_.onDeviceLost = [handler = std::move(handler)] { handler(RunError("render(outputDeviceLost)")); };
}

void RouteAudioEngine::stop() {
    // The ring's reader stops first, then its writer, so the reset runs when neither side is using
    // it.
    renderer_.stop();
    capture_.stop();
    ringBuffer_->reset();
}

std::optional<double> RouteAudioEngine::captureSampleRate() const {
    // Empty until a start has read the tap's format; afterwards the value remains, even when
    // stopped.
    if (!capture_.captureFormat()) return std::nullopt;
    return capture_.captureFormat()->sampleRate;
}

std::optional<std::int64_t> RouteAudioEngine::captureChannelCount() const {
    if (!capture_.captureFormat()) return std::nullopt;
    return static_cast<std::int64_t>(capture_.captureFormat()->channelsPerFrame);
}

}  // namespace sorvane
