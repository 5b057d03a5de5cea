// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The audio hardware layer on PipeWire: processes are clients with output streams, devices are
// sinks, a tap is a private null sink that the process's streams are moved into, an aggregate
// device a capture stream on that sink's monitor and an output unit a playback stream.
//
// This class is the facade: the connection (and reconnecting), the processes and devices of the
// graph with their object ids, and the property listeners. It hands the taps to
// PipeWireTapRouter and the aggregate devices, IO procedures and output units to
// PipeWireRouteStreams, each of which owns the state of what it makes.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/support/application_identity.h"
#include "platform/audio_hardware.h"
#include "platform/pipewire/pipewire_graph_snapshot.h"
#include "platform/pipewire/pipewire_own_objects.h"
#include "platform/pipewire/pipewire_route_streams.h"
#include "platform/pipewire/pipewire_tap_router.h"

namespace sorvane {

class PipeWireGraph;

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
    [[nodiscard]] HardwareStatus connectionStatus();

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
    [[nodiscard]] HardwareStatus setBufferFrameSize(AudioObjectId device, std::uint32_t frames) override;
    HardwareResult<std::uint32_t> bufferFrameSize(AudioObjectId device) override;

    [[nodiscard]] HardwareStatus addPropertyListener(AudioObjectId object, HardwareProperty property,
                                                     ListenerQueue queue,
                                                     std::shared_ptr<const PropertyListener> listener) override;
    [[nodiscard]] HardwareStatus
    removePropertyListener(AudioObjectId object, HardwareProperty property,
                           const std::shared_ptr<const PropertyListener>& listener) override;

    HardwareResult<AudioObjectId> createProcessTap(const ProcessTapDescription& description) override;
    [[nodiscard]] HardwareStatus destroyProcessTap(AudioObjectId tap) override;
    HardwareResult<std::string> tapUID(AudioObjectId tap) override;
    HardwareResult<AudioStreamFormat> tapFormat(AudioObjectId tap) override;

    HardwareResult<AudioObjectId> createAggregateDevice(const AggregateDeviceDescription& description) override;
    [[nodiscard]] HardwareStatus destroyAggregateDevice(AudioObjectId device) override;

    HardwareResult<IOProcId> createIOProc(AudioObjectId device, IOProcedure procedure) override;
    [[nodiscard]] HardwareStatus destroyIOProc(AudioObjectId device, IOProcId proc) override;
    [[nodiscard]] HardwareStatus startDevice(AudioObjectId device, IOProcId proc) override;
    [[nodiscard]] HardwareStatus stopDevice(AudioObjectId device, IOProcId proc) override;

    bool hasOutputUnitComponent() override;
    HardwareResult<OutputUnitId> newOutputUnit() override;
    [[nodiscard]] HardwareStatus setOutputUnitEnableIO(OutputUnitId unit, AudioUnitScope scope, std::uint32_t element,
                                                       bool enable) override;
    [[nodiscard]] HardwareStatus setOutputUnitDevice(OutputUnitId unit, AudioObjectId device) override;
    [[nodiscard]] HardwareStatus setOutputUnitMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames) override;
    [[nodiscard]] HardwareStatus setOutputUnitStreamFormat(OutputUnitId unit, const AudioStreamFormat& format) override;
    [[nodiscard]] HardwareStatus setOutputUnitSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice) override;
    [[nodiscard]] HardwareStatus setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) override;
    [[nodiscard]] HardwareStatus initializeOutputUnit(OutputUnitId unit) override;
    [[nodiscard]] HardwareStatus startOutputUnit(OutputUnitId unit) override;
    [[nodiscard]] HardwareStatus stopOutputUnit(OutputUnitId unit) override;
    [[nodiscard]] HardwareStatus uninitializeOutputUnit(OutputUnitId unit) override;
    [[nodiscard]] HardwareStatus disposeOutputUnit(OutputUnitId unit) override;

private:
    using Snapshot = PipeWireGraphSnapshot;
    using ProcessRecord = Snapshot::Process;
    using DeviceRecord = Snapshot::Device;
    struct Registration;
    class Locked;
    class CallScope;

    void reconnectWhileLost();
    void adopt(std::unique_ptr<PipeWireGraph> fresh);
    void forgetLostGraphObjects();
    template <typename Call>
    HardwareStatus withUnit(OutputUnitId unit, Call&& call);
    void onGraphChanged();
    Snapshot buildSnapshot();
    void notifyDifferences(const Snapshot& before, const Snapshot& after);
    void notify(AudioObjectId object, HardwareProperty property);
    bool hasIOBuffer(AudioObjectId device) const;
    AudioObjectId idFor(std::map<std::uint64_t, AudioObjectId>& ids, std::uint64_t serial);

    Options options_;
    // Calls hold it shared for their duration; replacing graph_ (and attaching the collaborators
    // to the new one) holds it exclusively.
    std::shared_mutex generation_;
    std::unique_ptr<PipeWireGraph> graph_;

    // Guarded by the graph's loop lock.
    std::unique_ptr<Snapshot> snapshot_;
    PipeWireObjectIds objectIds_;
    // The object ids of processes, devices and devices' streams, by the serial of the client or
    // sink node (its id when it has none); emptied with a lost graph, whose serials start again.
    std::map<std::uint64_t, AudioObjectId> processIds_;
    std::map<std::uint64_t, AudioObjectId> deviceIds_;
    std::map<std::uint64_t, AudioObjectId> streamIds_;
    std::map<std::uint32_t, std::map<std::string, std::string>> outputClients_;  // client id -> its stream's properties
    // The collaborators hold their own state, under the same loop lock, and are attached to each
    // new graph under the exclusive generation lock.
    PipeWireTapRouter taps_;       // the tap sinks and the streams moved into them
    PipeWireRouteStreams routes_;  // aggregate devices, IO procedures, output units, buffer sizes

    // Guards the listener registrations (never held while a listener's queue is called).
    std::mutex registrationsMutex_;
    std::vector<Registration> registrations_;

    std::mutex reconnectMutex_;
    std::condition_variable reconnectWake_;
    bool serverLost_ = false;
    bool closing_ = false;
    std::thread reconnector_;
};

}  // namespace sorvane
