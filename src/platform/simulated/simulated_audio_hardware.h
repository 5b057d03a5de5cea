// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A simulated audio hardware layer for tests: processes that produce known signals, output devices
// that record what they are sent, listeners fired on demand, real IO threads and fault injection.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_hardware.h"

namespace sorvane {

// Typical use:
//   SimulatedAudioHardware hw{true};                       // manual IO: the test runs the cycles
//   auto speakers = hw.addDevice({.uid = "spk", .name = "Speakers"});
//   auto app = hw.addProcess({.pid = 7, .bundleID = "org.example.App", .signal = mySignal});
//   hw.failCall(SimulatedAudioHardware::Call::startDevice, fourCharCode("nope"));   // a fault
//   ... start an engine ...; hw.runCaptureCycle(aggregate, 512); hw.runRenderCycle(speakers, 512);
//   hw.recording(speakers), hw.callLog(), hw.liveTaps() to check the outcome.
// Without manual IO every started aggregate device and output unit runs on its own thread,
// paced by its buffer size; waitForCycles() waits for them. Object ids start at 100.
class SimulatedAudioHardware final : public AudioHardware {
public:
    // Every operation of the layer, for fault injection and the call log.
    enum class Call {
        processObjectList,
        processPID,
        processBundleID,
        processIsRunningOutput,
        deviceList,
        defaultOutputDevice,
        translateUIDToDevice,
        deviceUID,
        objectName,
        deviceOutputStreams,
        streamVirtualFormat,
        bufferFrameSizeRange,
        setBufferFrameSize,
        bufferFrameSize,
        addPropertyListener,
        removePropertyListener,
        createProcessTap,
        destroyProcessTap,
        tapUID,
        tapFormat,
        createAggregateDevice,
        destroyAggregateDevice,
        createIOProc,
        destroyIOProc,
        startDevice,
        stopDevice,
        hasOutputUnitComponent,
        newOutputUnit,
        setOutputUnitEnableIO,
        setOutputUnitDevice,
        setOutputUnitMaximumFramesPerSlice,
        setOutputUnitStreamFormat,
        setOutputUnitRenderCallback,
        initializeOutputUnit,
        startOutputUnit,
        stopOutputUnit,
        uninitializeOutputUnit,
        disposeOutputUnit,
    };
    static const char* callName(Call call);

    // A signal: sample value of one channel at one frame (frames count from the tap's start).
    using Signal = std::function<float(std::uint64_t frame, std::uint32_t channel)>;

    struct ProcessSetup {
        std::int32_t pid = 0;
        std::optional<std::string> bundleID;  // none: the process reports no bundle identifier
        bool runningOutput = false;
        Signal signal;  // none: silence
    };

    struct DeviceSetup {
        std::string uid;
        std::string name;
        std::vector<std::uint32_t> outputStreamChannels{2};  // one entry per output stream; 0 = no channels
        double sampleRate = 48000;
        FrameSizeRange bufferFrameSizeRange{14, 4096};
        std::uint32_t bufferFrameSize = 512;
        std::size_t recordCapacityFrames = 1u << 18;  // frames the device records at most
    };

    // manualIO: started devices and units get no IO thread; the test runs cycles itself.
    explicit SimulatedAudioHardware(bool manualIO = false);
    ~SimulatedAudioHardware() override;

    // --- The simulated world --------------------------------------------------------------
    AudioObjectId addProcess(ProcessSetup setup);
    void removeProcess(AudioObjectId process);
    void setProcessRunningOutput(AudioObjectId process, bool running);
    // The name objectName reports for the process (none at first: success without a value).
    void setProcessName(AudioObjectId process, std::optional<std::string> name);
    AudioObjectId addDevice(DeviceSetup setup);  // the first device added becomes the default
    void removeDevice(AudioObjectId device);
    void setDefaultOutputDevice(AudioObjectId device);
    std::vector<AudioObjectId> streamsOf(AudioObjectId device) const;
    // Delivers a notification to every listener registered for (object, property).
    void notify(AudioObjectId object, HardwareProperty property);
    std::size_t listenerCount(AudioObjectId object, HardwareProperty property) const;

    // --- Fault injection --------------------------------------------------------------------
    // Makes `call` return `status` (on `object`, or on any object), `times` times or for ever (-1).
    // A status of 0 makes a call that can return nothing succeed with no value.
    static constexpr AudioObjectId kAnyObject = 0xFFFFFFFF;
    void failCall(Call call, HardwareStatus status, AudioObjectId object = kAnyObject, int times = -1);
    void clearFaults();

    // --- Inspection -------------------------------------------------------------------------
    // Every call made, in order: the call's name, then its object id when it has one ("destroyProcessTap 104").
    std::vector<std::string> callLog() const;
    void clearCallLog();
    std::vector<AudioObjectId> liveTaps() const;
    std::optional<ProcessTapDescription> tapDescription(AudioObjectId tap) const;
    std::optional<std::string> tapUIDOf(AudioObjectId tap) const;
    std::vector<AudioObjectId> liveAggregateDevices() const;
    std::optional<AggregateDeviceDescription> aggregateDescription(AudioObjectId device) const;
    std::size_t liveIOProcCount() const;
    std::size_t liveOutputUnitCount() const;
    bool isProcessMuted(AudioObjectId process) const;                               // a live muted tap lists it
    std::optional<AudioStreamFormat> outputUnitFormat(AudioObjectId device) const;  // of a unit bound to it
    std::uint32_t deviceBufferFrameSize(AudioObjectId device) const;
    // Interleaved samples rendered to the device so far, and their channel count.
    std::vector<float> recording(AudioObjectId device) const;
    std::uint32_t recordingChannels(AudioObjectId device) const;
    void clearRecording(AudioObjectId device);

    // --- Driving IO -------------------------------------------------------------------------
    // Waits until `cycles` more IO cycles ran on the device or aggregate device (IO threads);
    // false if that did not happen within 20 s.
    bool waitForCycles(AudioObjectId device, std::uint64_t cycles);
    // Manual IO: one capture cycle of `frames` generated frames on a started aggregate device.
    void runCaptureCycle(AudioObjectId aggregate, std::uint32_t frames);
    // Calls the started IO procedure of the aggregate device with this input on the calling
    // thread (nothing happens when none is started).
    void deliverInput(AudioObjectId aggregate, const AudioBufferList* input);
    // Manual IO: one render cycle of `frames` frames of every started unit bound to the device.
    void runRenderCycle(AudioObjectId device, std::uint32_t frames);
    // Called on the IO thread right before and after every IO procedure and render callback.
    void setCallbackProbe(std::function<void()> before, std::function<void()> after);
    // Capture cycles deliver one buffer per channel instead of one interleaved buffer.
    void setCaptureDeliversBufferPerChannel(bool perChannel);
    // What a render cycle's buffer holds before the callback writes it.
    static constexpr float kUnwrittenSample = -7.0f;

    // --- The layer ----------------------------------------------------------------------------
    HardwareResult<std::vector<AudioObjectId>> processObjectList() override;
    HardwareResult<std::int32_t> processPID(AudioObjectId process) override;
    HardwareResult<std::string> processBundleID(AudioObjectId process) override;
    HardwareResult<bool> processIsRunningOutput(AudioObjectId process) override;
    HardwareResult<std::vector<AudioObjectId>> deviceList() override;
    HardwareResult<AudioObjectId> defaultOutputDevice() override;
    HardwareResult<AudioObjectId> translateUIDToDevice(const std::string& uid) override;
    HardwareResult<std::string> deviceUID(AudioObjectId device) override;
    HardwareResult<std::string> objectName(AudioObjectId device) override;
    HardwareResult<std::vector<AudioObjectId>> deviceOutputStreams(AudioObjectId device) override;
    HardwareResult<AudioStreamFormat> streamVirtualFormat(AudioObjectId stream) override;
    HardwareResult<FrameSizeRange> bufferFrameSizeRange(AudioObjectId device) override;
    HardwareStatus setBufferFrameSize(AudioObjectId device, std::uint32_t frames) override;
    HardwareResult<std::uint32_t> bufferFrameSize(AudioObjectId device) override;
    HardwareStatus addPropertyListener(AudioObjectId object, HardwareProperty property, ListenerQueue queue,
                                       std::shared_ptr<const PropertyListener> listener) override;
    HardwareStatus removePropertyListener(AudioObjectId object, HardwareProperty property,
                                          const std::shared_ptr<const PropertyListener>& listener) override;
    HardwareResult<AudioObjectId> createProcessTap(const ProcessTapDescription& description) override;
    HardwareStatus destroyProcessTap(AudioObjectId tap) override;
    HardwareResult<std::string> tapUID(AudioObjectId tap) override;
    HardwareResult<AudioStreamFormat> tapFormat(AudioObjectId tap) override;
    HardwareResult<AudioObjectId> createAggregateDevice(const AggregateDeviceDescription& description) override;
    HardwareStatus destroyAggregateDevice(AudioObjectId device) override;
    HardwareResult<IOProcId> createIOProc(AudioObjectId device, IOProcedure procedure) override;
    HardwareStatus destroyIOProc(AudioObjectId device, IOProcId proc) override;
    HardwareStatus startDevice(AudioObjectId device, IOProcId proc) override;
    HardwareStatus stopDevice(AudioObjectId device, IOProcId proc) override;
    bool hasOutputUnitComponent() override;
    HardwareResult<OutputUnitId> newOutputUnit() override;
    HardwareStatus setOutputUnitEnableIO(OutputUnitId unit, AudioUnitScope scope, std::uint32_t element,
                                         bool enable) override;
    HardwareStatus setOutputUnitDevice(OutputUnitId unit, AudioObjectId device) override;
    HardwareStatus setOutputUnitMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames) override;
    HardwareStatus setOutputUnitStreamFormat(OutputUnitId unit, const AudioStreamFormat& format) override;
    HardwareStatus setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) override;
    HardwareStatus initializeOutputUnit(OutputUnitId unit) override;
    HardwareStatus startOutputUnit(OutputUnitId unit) override;
    HardwareStatus stopOutputUnit(OutputUnitId unit) override;
    HardwareStatus uninitializeOutputUnit(OutputUnitId unit) override;
    HardwareStatus disposeOutputUnit(OutputUnitId unit) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sorvane
