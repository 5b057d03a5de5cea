// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The streams of the PipeWire layer's routes: aggregate devices, each a monitor capture stream on a
// tap sink whose process callback runs an IO procedure, and output units, each a playback stream
// to an output device whose process callback runs a render callback. A unit whose source is an
// aggregate device is its follower: one clock group, and the capture stream runs the playback
// stream right after each of its own cycles. The tapped application is moved into the tap once
// both streams of its route stream, and sent back when the unit stops.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/audio_hardware.h"
#include "platform/pipewire/pipewire_graph_snapshot.h"
#include "platform/pipewire/pipewire_stream.h"

namespace sorvane {

class PipeWireGraph;
class PipeWireObjectIds;
class PipeWireTapRouter;

class PipeWireRouteStreams {
public:
    // Every call below is made with the graph's loop lock held; it guards the streams, their
    // procedures and callbacks, and the requested buffer sizes. Capture streams are made on the
    // sinks of `taps`; `ids` numbers the aggregate devices; `timeout` bounds every wait for the server.
    PipeWireRouteStreams(PipeWireTapRouter& taps, PipeWireObjectIds& ids, std::chrono::milliseconds timeout);
    ~PipeWireRouteStreams();
    PipeWireRouteStreams(const PipeWireRouteStreams&) = delete;
    PipeWireRouteStreams& operator=(const PipeWireRouteStreams&) = delete;

    // The graph the streams are made on from now on (the layer holds the generation exclusively).
    void attach(PipeWireGraph& graph);
    // The graph was lost: no callback runs again, and every stream, handle and buffer size is forgotten.
    void forgetLostStreams();
    // At shutdown: tears every output unit down, then stops and destroys every capture stream.
    void destroyAll();

    // After a graph change (loop thread): every playing route is silent exactly while its
    // application is still handed over into its tap.
    void followHandOvers();
    // After a graph change (loop thread): a capture no longer runs a unit whose output device is
    // gone. The session manager destroys such a stream soon after, and its buffers are freed on
    // this thread: a capture cycle running it then on the data thread writes into freed memory.
    void stopRunningUnitsOfLostOutputs(const PipeWireGraphSnapshot& snapshot);

    // --- Aggregate devices and IO procedures ------------------------------------------------
    bool hasAggregate(AudioObjectId device) const;
    // A capture stream on the monitor of the one tap sink the description names (connected graph).
    HardwareResult<AudioObjectId> createAggregate(const AggregateDeviceDescription& description);
    [[nodiscard]] HardwareStatus destroyAggregate(AudioObjectId device);
    // The device must be an aggregate device (hasAggregate).
    HardwareResult<IOProcId> createIOProc(AudioObjectId device, IOProcedure procedure);
    [[nodiscard]] HardwareStatus destroyIOProc(AudioObjectId device, IOProcId proc);
    [[nodiscard]] HardwareStatus startDevice(AudioObjectId device, IOProcId proc);
    [[nodiscard]] HardwareStatus stopDevice(AudioObjectId device, IOProcId proc);

    // --- IO buffer size ---------------------------------------------------------------------
    // Remembers `frames` for a device (an output device or an aggregate device), and nothing more:
    // a route's streams ask the graph for the latency its application's streams ask for (none when
    // they ask none), so the route runs at its application's quantum. A route asking for less made
    // that quantum fall while it played and rise again when it stopped, and PipeWire 0.3.65's
    // converter wedges or crashes a player whose quantum rises and falls within about one cycle.
    void setBufferFrames(AudioObjectId device, std::uint32_t frames);
    // The frames asked for the device; none when nobody asked.
    std::optional<std::uint32_t> bufferFrames(AudioObjectId device) const;

    // --- Output units -----------------------------------------------------------------------
    bool hasUnit(OutputUnitId unit) const;
    OutputUnitId newUnit();
    // The calls below take a unit that exists (hasUnit); devices are looked up in `snapshot`.
    [[nodiscard]] HardwareStatus setEnableIO(OutputUnitId unit, AudioUnitScope scope, std::uint32_t element,
                                             bool enable);
    [[nodiscard]] HardwareStatus setDevice(OutputUnitId unit, AudioObjectId device,
                                           const PipeWireGraphSnapshot& snapshot);
    [[nodiscard]] HardwareStatus setMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames);
    [[nodiscard]] HardwareStatus setStreamFormat(OutputUnitId unit, const AudioStreamFormat& format);
    [[nodiscard]] HardwareStatus setSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice);
    [[nodiscard]] HardwareStatus setRenderCallback(OutputUnitId unit, RenderCallback callback);
    [[nodiscard]] HardwareStatus initialize(OutputUnitId unit, const PipeWireGraphSnapshot& snapshot);
    [[nodiscard]] HardwareStatus start(OutputUnitId unit, const PipeWireGraphSnapshot& snapshot);
    [[nodiscard]] HardwareStatus stop(OutputUnitId unit);
    [[nodiscard]] HardwareStatus uninitialize(OutputUnitId unit);
    [[nodiscard]] HardwareStatus dispose(OutputUnitId unit);

    // What a playback stream accepts: packed, interleaved 32-bit float linear PCM of 1 to 64
    // channels at 1 kHz to 768 kHz.
    static bool isPlayableFormat(const AudioStreamFormat& format);
    // The channel positions of a playback stream of `channels` channels to a device with
    // `devicePositions`: the device's when they match in number, else stereo or mono, else none.
    static std::vector<std::string> playbackPositions(std::uint32_t channels,
                                                      const std::vector<std::string>& devicePositions);

private:
    struct MonitorCaptureStream;
    struct PlaybackStream;

    PlaybackStream& unitRecord(OutputUnitId unit);
    // PipeWireStream::create on the attached graph, tried a second time when the first fails.
    HardwareResult<std::unique_ptr<PipeWireStream>> createStream(const PipeWireStream::Config& config);
    // Stores a setting of a unit's stream, refused once the stream is made from its settings.
    template <class Field>
    static HardwareStatus setBeforeStream(PlaybackStream& unit, Field PlaybackStream::*setting,
                                          std::type_identity_t<Field> value);
    void stopAggregate(MonitorCaptureStream& aggregate);
    // The aggregate the unit plays from; sourceOf only while the unit is its follower.
    MonitorCaptureStream* captureOf(const PlaybackStream& unit);
    MonitorCaptureStream* sourceOf(const PlaybackStream& unit);
    PlaybackStream* followerOf(const MonitorCaptureStream& aggregate);
    void releaseFollower(MonitorCaptureStream& aggregate);
    void routeWhenStreaming(OutputUnitId unit);
    bool playsIntoAnOutput(const PlaybackStream& unit) const;
    bool awaitsOutputClock(const PlaybackStream& unit, const MonitorCaptureStream& capture);
    void awaitRelink(PlaybackStream& unit, AudioObjectId tap, const std::set<std::uint32_t>& released);
    void stopUnit(PlaybackStream& unit);
    void teardownUnit(PlaybackStream& unit);

    PipeWireTapRouter& taps_;
    PipeWireObjectIds& ids_;
    std::chrono::milliseconds timeout_;
    PipeWireGraph* graph_ = nullptr;
    std::uint64_t nextHandle_ = 1;  // IO procedure ids and output unit ids
    std::map<AudioObjectId, std::unique_ptr<MonitorCaptureStream>> aggregates_;
    std::map<OutputUnitId, std::unique_ptr<PlaybackStream>> units_;
    std::map<AudioObjectId, std::uint32_t> bufferFrames_;  // device (output or aggregate) -> frames asked for
};

}  // namespace sorvane
