#pragma once
// The audio hardware layer on PipeWire: processes are clients with output streams, devices are
// sinks, a tap is a private null sink that the process's streams are moved into, an aggregate
// device a capture stream on that sink's monitor and an output unit a playback stream.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/support/application_identity.h"
#include "platform/audio_hardware.h"
#include "platform/pipewire/pipewire_graph_snapshot.h"

namespace sorvane {

class PipeWireGraph;
class PipeWireStream;

class PipeWireAudioHardware final : public AudioHardware {
public:
    struct Options {
        // Bound on every wait for the server (connecting, creating objects, roundtrips).
        std::chrono::milliseconds timeout{2000};
        // Computes bundle identifiers; the default one reads the system's desktop files.
        std::shared_ptr<const ApplicationIdentity> identity;
    };

    // Listener queues are called on the PipeWire thread and must only hand the task over (never
    // block on the thread that calls this layer). IO procedures and render callbacks run on
    // PipeWire's real-time data thread.
    //
    // Connects to the session's PipeWire server. When none answers within the timeout the
    // object still exists, and every call fails with hardware_status::notRunning until a server
    // answers. A server that goes away empties the lists (listeners are told, as when every
    // process and device vanished); the layer connects again with growing pauses and lists anew.
    PipeWireAudioHardware();
    explicit PipeWireAudioHardware(Options options);
    ~PipeWireAudioHardware() override;
    PipeWireAudioHardware(const PipeWireAudioHardware&) = delete;
    PipeWireAudioHardware& operator=(const PipeWireAudioHardware&) = delete;

    // noError when connected; notRunning when no server answered or the connection was lost.
    HardwareStatus connectionStatus();

    HardwareResult<std::vector<AudioObjectId>> processObjectList() override;
    HardwareResult<std::int32_t> processPID(AudioObjectId process) override;
    HardwareResult<std::string> processBundleID(AudioObjectId process) override;
    HardwareResult<bool> processIsRunningOutput(AudioObjectId process) override;

    HardwareResult<std::vector<AudioObjectId>> deviceList() override;
    HardwareResult<AudioObjectId> defaultOutputDevice() override;
    HardwareResult<AudioObjectId> translateUIDToDevice(const std::string& uid) override;
    HardwareResult<std::string> deviceUID(AudioObjectId device) override;
    HardwareResult<std::string> objectName(AudioObjectId object) override;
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
    HardwareStatus setOutputUnitSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice) override;
    HardwareStatus setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) override;
    HardwareStatus initializeOutputUnit(OutputUnitId unit) override;
    HardwareStatus startOutputUnit(OutputUnitId unit) override;
    HardwareStatus stopOutputUnit(OutputUnitId unit) override;
    HardwareStatus uninitializeOutputUnit(OutputUnitId unit) override;
    HardwareStatus disposeOutputUnit(OutputUnitId unit) override;

private:
    using Snapshot = PipeWireGraphSnapshot;
    using ProcessRecord = Snapshot::Process;
    using DeviceRecord = Snapshot::Device;
    struct TapSink;
    struct MonitorCaptureStream;
    struct PlaybackStream;
    struct Registration;
    class Locked;
    class CallScope;

    void reconnectWhileLost();
    void adopt(std::unique_ptr<PipeWireGraph> fresh);
    void forgetLostGraphObjects();
    PlaybackStream* findUnit(const CallScope& scope, OutputUnitId unit);
    void onGraphChanged();
    Snapshot buildSnapshot();
    void notifyDifferences(const Snapshot& before, const Snapshot& after);
    void notify(AudioObjectId object, HardwareProperty property);
    void moveStreamsIntoTaps();
    void releaseTapStreams(TapSink& tap);
    const ProcessRecord* findProcess(AudioObjectId id) const;
    const DeviceRecord* findDevice(AudioObjectId id) const;
    const DeviceRecord* findDeviceByStream(AudioObjectId stream) const;
    std::string tapNodeName(const std::string& displayName) const;
    AudioObjectId idFor(std::map<std::uint64_t, AudioObjectId>& ids, std::uint64_t serial);
    std::uint32_t graphRate() const;
    std::string latencyProperty(std::uint32_t frames) const;
    void stopAggregate(MonitorCaptureStream& aggregate);
    MonitorCaptureStream* sourceOf(const PlaybackStream& unit);
    PlaybackStream* followerOf(const MonitorCaptureStream& aggregate);
    void releaseFollower(MonitorCaptureStream& aggregate);
    void stopUnit(PlaybackStream& unit);
    HardwareStatus teardownUnit(PlaybackStream& unit);

    Options options_;
    // Calls hold it shared for their duration; replacing graph_ holds it exclusively.
    std::shared_mutex generation_;
    std::unique_ptr<PipeWireGraph> graph_;

    // Guarded by the graph's loop lock.
    std::unique_ptr<Snapshot> snapshot_;
    std::map<std::uint64_t, AudioObjectId> processIds_;
    std::map<std::uint64_t, AudioObjectId> deviceIds_;
    std::map<std::uint64_t, AudioObjectId> streamIds_;
    AudioObjectId nextObjectId_ = 0x100;
    std::uint64_t nextHandle_ = 1;
    std::map<AudioObjectId, std::unique_ptr<TapSink>> taps_;
    std::map<AudioObjectId, std::unique_ptr<MonitorCaptureStream>> aggregates_;
    std::map<OutputUnitId, std::unique_ptr<PlaybackStream>> units_;
    std::map<AudioObjectId, std::uint32_t> bufferFrames_;
    std::map<std::uint32_t, std::map<std::string, std::string>> outputClients_;  // client id -> its stream's properties

    std::mutex registrationsMutex_;
    std::vector<Registration> registrations_;

    std::mutex reconnectMutex_;
    std::condition_variable reconnectWake_;
    bool serverLost_ = false;
    bool closing_ = false;
    std::thread reconnector_;
};

}  // namespace sorvane
