// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_output_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "core/audio/io_buffer_policy.h"
#include "core/dsp/denormal_guard.h"
#include "core/dsp/route_dsp_chain.h"

namespace sorvane {

namespace {

// Configures an output unit step by step and then fills each block it asks for from the ring
// buffer. start() allocates the buffers and resets the gains before it registers render() as the
// callback; a step that fails once the unit exists goes through fail(), which tears everything
// down and throws. In render(), declick() covers missing frames, the DSP chain runs if this is its
// stage, and applyMasterFade() comes last. While the unit runs, the gains and lastSamples_ belong
// to the render callback, and stop() reaches it through the atomic fadeOutRequested_.
const char* caseName(AudioOutputRenderer::StartError::Case kind) {
    using Case = AudioOutputRenderer::StartError::Case;
    switch (kind) {
        case Case::auInstantiationFailed:
            return "auInstantiationFailed";
        case Case::enableIOFailed:
            return "enableIOFailed";
        case Case::setDeviceFailed:
            return "setDeviceFailed";
        case Case::setRenderCallbackFailed:
            return "setRenderCallbackFailed";
        case Case::setStreamFormatFailed:
            return "setStreamFormatFailed";
        case Case::initFailed:
            return "initFailed";
        case Case::startFailed:
            return "startFailed";
        case Case::auComponentNotFound:
            return "auComponentNotFound";
    }
    return "?";
}

}  // namespace

// Shared with the device listener, which may still be on its way when the renderer stops.
struct AudioOutputRenderer::DeviceWatch {
    // Whoever clears this first wins: either one notification reports the loss, or unwatchDevice()
    // silences those still to come.
    std::atomic<bool> armed{true};
    std::function<void()> onLost;
};

AudioOutputRenderer::StartError::StartError(Case kind, HardwareStatus status)
    : kind_(kind), status_(kind == Case::auComponentNotFound ? 0 : status) {
    description_ = caseName(kind);
    if (kind != Case::auComponentNotFound) description_.append("(").append(std::to_string(status_)).append(")");
}

// The channel count is read from the member because the ringBuffer parameter has already been
// moved from. The ring must not be null, and its channel count fixes the stream format and all
// buffer sizes.
AudioOutputRenderer::AudioOutputRenderer(AudioHardware& hardware, AudioObjectId outputDeviceID,
                                         std::shared_ptr<RouteDSPChain> dspChain,
                                         std::shared_ptr<AudioRingBuffer> ringBuffer, RouteDSPStage dspStage)
    : hardware_(hardware),
      outputDeviceID_(outputDeviceID),
      dspChain_(std::move(dspChain)),
      ringBuffer_(std::move(ringBuffer)),
      dspStage_(dspStage),
      channelCount_(ringBuffer_->channelCount()),
      fadeOutWait_([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }) {}

AudioOutputRenderer::~AudioOutputRenderer() {
    stop();
}

// stop() runs before the throw so the half-built unit is disposed of. isRunning_ is still false at
// this point, so there is no fade-out wait.
void AudioOutputRenderer::fail(StartError::Case kind, HardwareStatus status) {
    stop();
    throw StartError(kind, status);
}

void AudioOutputRenderer::start(double sampleRate) {
    using Case = StartError::Case;
    if (isRunning_) return;

    // Until audioUnit_ is set there is nothing to tear down, so these errors are thrown directly
    // instead of through fail().
    if (!hardware_.hasOutputUnitComponent()) throw StartError(Case::auComponentNotFound, 0);
    auto unit = hardware_.newOutputUnit();
    if (unit.status != hardware_status::noError) throw StartError(Case::auInstantiationFailed, unit.status);
    if (!unit.value) throw StartError(Case::auInstantiationFailed, 0);
    audioUnit_ = *unit.value;

    // Element 0 is the unit's output side and element 1 its input side; only playback is enabled.
    // Any non-zero status counts as failure.
    if (auto s = hardware_.setOutputUnitEnableIO(*audioUnit_, AudioUnitScope::output, 0, true))
        fail(Case::enableIOFailed, s);
    if (auto s = hardware_.setOutputUnitEnableIO(*audioUnit_, AudioUnitScope::input, 1, false))
        fail(Case::enableIOFailed, s);
    if (auto s = hardware_.setOutputUnitDevice(*audioUnit_, outputDeviceID_)) fail(Case::setDeviceFailed, s);
    // The source device, the buffer size and the slice limit are best effort: their outcome is not
    // checked and start() carries on.
    if (sourceDeviceID) (void)hardware_.setOutputUnitSourceDevice(*audioUnit_, *sourceDeviceID);
    if (preferredIOBufferFrames) IOBufferPolicy::apply(hardware_, *preferredIOBufferFrames, outputDeviceID_);
    (void)hardware_.setOutputUnitMaximumFramesPerSlice(*audioUnit_, kMaxFramesPerSlice);

    // A rate that is not a positive finite number is refused like a format the unit cannot take.
    if (!std::isfinite(sampleRate) || sampleRate <= 0) fail(Case::setStreamFormatFailed, hardware_status::paramError);
    const auto format = AudioStreamFormat::interleavedFloat32(sampleRate, static_cast<std::uint32_t>(channelCount_));
    if (auto s = hardware_.setOutputUnitStreamFormat(*audioUnit_, format)) fail(Case::setStreamFormatFailed, s);

    const auto samples = static_cast<std::size_t>(channelCount_);
    // Only the render stage needs a scratch block; the capture stage reads straight into the
    // unit's buffer.
    if (dspStage_ == RouteDSPStage::render) ioScratch_ = std::make_unique<float[]>(samples * kMaxFramesPerSlice);
    lastSamples_ = std::make_unique<float[]>(samples);
    // Starting from zero makes the first blocks fade in, while a resume gain of one means no
    // underrun is pending.
    fadeGain_ = 0.0f;
    resumeGain_ = 1.0f;
    // The steps are per frame: at 48000 Hz the master fade takes 240 frames (5 ms) and the resume
    // ramp 144 frames (3 ms).
    fadeStep_ = static_cast<float>(1.0 / (sampleRate * 0.005));
    resumeStep_ = static_cast<float>(1.0 / (sampleRate * 0.003));
    fadeOutRequested_.store(false, std::memory_order_relaxed);

    // The callback holds a bare this, so the unit must be disposed of before the renderer's
    // members go; the destructor ensures that by calling stop().
    auto callback = [this](std::uint32_t frameCount, AudioBufferList* ioData) { return render(frameCount, ioData); };
    if (auto s = hardware_.setOutputUnitRenderCallback(*audioUnit_, callback)) fail(Case::setRenderCallbackFailed, s);
    if (auto s = hardware_.initializeOutputUnit(*audioUnit_)) fail(Case::initFailed, s);
    if (auto s = hardware_.startOutputUnit(*audioUnit_)) fail(Case::startFailed, s);
    isRunning_ = true;
    watchDevice();
}

void AudioOutputRenderer::watchDevice() {
    if (!onDeviceLost) return;
    auto watch = std::make_shared<DeviceWatch>();
    watch->onLost = onDeviceLost;
    // The listener owns the shared watch and not the renderer, so a late notification still finds
    // valid memory after the renderer is gone.
    auto listener = std::make_shared<const PropertyListener>([watch](AudioObjectId, HardwareProperty) {
        if (watch->armed.exchange(false)) watch->onLost();
    });
    auto inline_ = [](std::function<void()> task) { task(); };
    if (hardware_.addPropertyListener(outputDeviceID_, HardwareProperty::deviceIsAlive, inline_, listener) !=
        hardware_status::noError) {
        return;
    }
    // These are kept only after a successful registration, so a null deviceWatch_ tells
    // unwatchDevice() that there is nothing to remove.
    deviceWatch_ = std::move(watch);
    deviceListener_ = std::move(listener);
}

void AudioOutputRenderer::unwatchDevice() {
    if (!deviceWatch_) return;
    // Disarming comes before removal, so a notification that arrives in between does nothing.
    deviceWatch_->armed.store(false);
    (void)hardware_.removePropertyListener(outputDeviceID_, HardwareProperty::deviceIsAlive, deviceListener_);
    deviceWatch_.reset();
    deviceListener_.reset();
}

void AudioOutputRenderer::stop() {
    unwatchDevice();
    if (audioUnit_) {
        if (isRunning_) {
            // The unit must keep running during the wait, because the fade-out is produced by
            // further render() calls.
            fadeOutRequested_.store(true, std::memory_order_relaxed);
            if (fadeOutWait_) fadeOutWait_();
            (void)hardware_.stopOutputUnit(*audioUnit_);
        }
        (void)hardware_.uninitializeOutputUnit(*audioUnit_);
        (void)hardware_.disposeOutputUnit(*audioUnit_);
        audioUnit_.reset();
    }
    // The buffers are freed after the unit is disposed of, since render() reads and writes them.
    ioScratch_.reset();
    lastSamples_.reset();
    fadeOutRequested_.store(false, std::memory_order_relaxed);
    isRunning_ = false;
}

// Runs on the unit's render thread. Unusable buffers are left untouched and still return noError.
HardwareStatus AudioOutputRenderer::render(std::uint32_t frameCount, AudioBufferList* ioData) {
    if (!ioData) return hardware_status::noError;
    // Flush-to-zero is a per-thread processor mode, so it is set on the thread that does the
    // arithmetic; decaying tails would otherwise reach slow denormal values.
    DenormalGuard::enableFlushToZero();
    if (ioData->numberBuffers == 0 || !ioData->buffers || !ioData->buffers[0].data) return hardware_status::noError;
    const auto frames = static_cast<std::int64_t>(frameCount);
    const std::int64_t samples = frames * channelCount_;
    // A buffer smaller than the block it is asked for is left alone rather than overrun.
    if (static_cast<std::uint64_t>(ioData->buffers[0].dataByteSize) < static_cast<std::uint64_t>(samples) * 4)
        return hardware_status::noError;
    auto* output = static_cast<float*>(ioData->buffers[0].data);

    if (dspStage_ == RouteDSPStage::capture) {
        std::int64_t framesRead = ringBuffer_->read(output, frames);
        declick(output, frames, framesRead);
        applyMasterFade(output, frames);
        return hardware_status::noError;
    }
    // A block larger than the scratch buffer is answered with silence, and no frames are taken
    // from the ring.
    if (!ioScratch_ || frameCount > kMaxFramesPerSlice) {
        std::fill(output, output + samples, 0.0f);
        return hardware_status::noError;
    }
    float* scratch = ioScratch_.get();
    std::int64_t framesRead = ringBuffer_->read(scratch, frames);
    // Gaps are smoothed before the chain so it sees no sudden jump; the master fade follows the
    // chain so that its output fades too.
    declick(scratch, frames, framesRead);
    dspChain_->processInterleaved({scratch, frames, channelCount_});
    std::memcpy(output, scratch, static_cast<std::size_t>(samples) * sizeof(float));
    applyMasterFade(output, frames);
    return hardware_status::noError;
}

// Replaces the zeros that the ring's read() puts in place of missing frames with a decaying hold,
// and ramps real audio back in afterwards.
void AudioOutputRenderer::declick(float* buffer, std::int64_t frameCount, std::int64_t framesRead) {
    if (!lastSamples_ || frameCount == 0) return;
    const std::int64_t C = channelCount_;
    // The gain is a member, so a ramp that does not finish in this block continues in the next.
    if (framesRead >= 1 && resumeGain_ < 1.0f) {
        for (std::int64_t f = 0; f < framesRead; ++f) {
            resumeGain_ = std::min(resumeGain_ + resumeStep_, 1.0f);
            for (std::int64_t c = 0; c < C; ++c) buffer[f * C + c] *= resumeGain_;
        }
    }
    if (framesRead < frameCount) {
        for (std::int64_t c = 0; c < C; ++c) {
            // The hold starts from the last frame read, or from the end of the previous block if
            // nothing was read. A last sample of 0.5 is followed by 0.47, then about 0.442.
            float v = framesRead >= 1 ? buffer[(framesRead - 1) * C + c] : lastSamples_[static_cast<std::size_t>(c)];
            for (std::int64_t f = framesRead; f < frameCount; ++f) {
                v *= kHoldDecay;
                buffer[f * C + c] = v;
            }
        }
        resumeGain_ = 0.0f;
    }
    // Saved after the hold as well, so an underrun spanning several blocks keeps decaying instead
    // of starting over.
    for (std::int64_t c = 0; c < C; ++c) lastSamples_[static_cast<std::size_t>(c)] = buffer[(frameCount - 1) * C + c];
}

void AudioOutputRenderer::applyMasterFade(float* buffer, std::int64_t frameCount) {
    const float target = fadeOutRequested_.load(std::memory_order_relaxed) ? 0.0f : 1.0f;
    // At full gain the samples pass unchanged.
    if (target == 1.0f && fadeGain_ == 1.0f) return;
    const std::int64_t C = channelCount_;
    if (target == 0.0f && fadeGain_ == 0.0f) {
        std::fill(buffer, buffer + frameCount * C, 0.0f);
        return;
    }
    float gain = fadeGain_;
    for (std::int64_t f = 0; f < frameCount; ++f) {
        // Clamping to the target stops rounding from overshooting and lands on exactly 0 or 1,
        // which the equality tests above depend on.
        gain = gain < target ? std::min(gain + fadeStep_, target) : std::max(gain - fadeStep_, target);
        for (std::int64_t c = 0; c < C; ++c) buffer[f * C + c] *= gain;
    }
    fadeGain_ = gain;
}

}  // namespace sorvane
