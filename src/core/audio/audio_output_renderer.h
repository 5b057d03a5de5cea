// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays one route's ring on one output device through an output unit, smoothing underruns
// (hold-and-decay, then a resume ramp) and every start and stop (5 ms master fade).
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/audio/audio_ring_buffer.h"
#include "core/audio/described_error.h"
#include "core/audio/route_dsp_stage.h"
#include "platform/audio_hardware.h"

namespace sorvane {

class RouteDSPChain;

class AudioOutputRenderer final {
public:
    // Largest block the render stage processes; also the unit's maximum frames per slice.
    static constexpr std::uint32_t kMaxFramesPerSlice = 4096;
    // Per-frame decay of the held value during an underrun (the float nearest 0.94).
    static constexpr float kHoldDecay = 0.94f;

    // Its description: "startFailed(-50)", or "auComponentNotFound".
    class StartError final : public DescribedError {
    public:
        enum class Case {
            auInstantiationFailed,
            enableIOFailed,
            setDeviceFailed,
            setRenderCallbackFailed,
            setStreamFormatFailed,
            initFailed,
            startFailed,
            auComponentNotFound,
        };
        StartError(Case kind, HardwareStatus status);
        Case kind() const { return kind_; }
        // The failing call's status; 0 for auComponentNotFound.
        HardwareStatus status() const { return status_; }

    private:
        Case kind_;
        HardwareStatus status_;
    };

    AudioOutputRenderer(AudioHardware& hardware, AudioObjectId outputDeviceID, std::shared_ptr<RouteDSPChain> dspChain,
                        std::shared_ptr<AudioRingBuffer> ringBuffer, RouteDSPStage dspStage);
    ~AudioOutputRenderer();
    AudioOutputRenderer(const AudioOutputRenderer&) = delete;
    AudioOutputRenderer& operator=(const AudioOutputRenderer&) = delete;

    AudioObjectId outputDeviceID() const { return outputDeviceID_; }
    const std::shared_ptr<RouteDSPChain>& dspChain() const { return dspChain_; }
    const std::shared_ptr<AudioRingBuffer>& ringBuffer() const { return ringBuffer_; }
    RouteDSPStage dspStage() const { return dspStage_; }

    // IO buffer size asked of the device at start; none leaves the device alone.
    std::optional<std::uint32_t> preferredIOBufferFrames;
    // The aggregate device whose capture fills the ring, told to the unit at start; none when unknown.
    std::optional<AudioObjectId> sourceDeviceID;
    // Called once when the output device goes away while the renderer runs, on the thread the
    // hardware layer notifies on: it only hands over, and the owner then calls stop().
    std::function<void()> onDeviceLost;

    // Builds, configures and starts the output unit at sampleRate. Does nothing while running.
    // Throws StartError; a failure after the unit exists leaves the renderer idle.
    void start(double sampleRate);
    // Fades out, stops and disposes of the unit, frees the buffers. Safe in any state.
    void stop();
    bool isRunning() const { return isRunning_; }

    // How stop() lets the fade-out play before stopping the unit; by default a 30 ms sleep.
    void setFadeOutWait(std::function<void()> wait) { fadeOutWait_ = std::move(wait); }

private:
    HardwareStatus render(std::uint32_t frameCount, AudioBufferList* ioData);
    void declick(float* buffer, std::int64_t frameCount, std::int64_t framesRead);
    void applyMasterFade(float* buffer, std::int64_t frameCount);
    [[noreturn]] void fail(StartError::Case kind, HardwareStatus status);
    void watchDevice();
    void unwatchDevice();

    AudioHardware& hardware_;
    const AudioObjectId outputDeviceID_;
    const std::shared_ptr<RouteDSPChain> dspChain_;
    const std::shared_ptr<AudioRingBuffer> ringBuffer_;
    const RouteDSPStage dspStage_;
    const std::int64_t channelCount_;
    std::optional<OutputUnitId> audioUnit_;
    bool isRunning_ = false;
    std::unique_ptr<float[]> ioScratch_;
    std::unique_ptr<float[]> lastSamples_;
    float fadeGain_ = 0.0f;
    float fadeStep_ = 1.0f / 240.0f;
    float resumeGain_ = 1.0f;
    float resumeStep_ = 1.0f / 144.0f;
    std::atomic<bool> fadeOutRequested_{false};
    std::function<void()> fadeOutWait_;
    struct DeviceWatch;
    std::shared_ptr<DeviceWatch> deviceWatch_;
    std::shared_ptr<const PropertyListener> deviceListener_;
};

}  // namespace sorvane
