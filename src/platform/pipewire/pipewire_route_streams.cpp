// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_route_streams.h"

#include <pipewire/pipewire.h>

#include <algorithm>
#include <cmath>

#include "platform/pipewire/pipewire_graph.h"
#include "platform/pipewire/pipewire_own_objects.h"
#include "platform/pipewire/pipewire_stream.h"
#include "platform/pipewire/pipewire_tap_router.h"

namespace sorvane {

namespace {

// One clock group per route: its capture and playback streams. Tap sinks join no group; taps of
// different routes in one group crash the server.
constexpr const char* kRouteGroupPrefix = "com.sorvane.route.";
// The longest a switch-off waits for the session manager to relink the application's streams.
constexpr std::chrono::milliseconds kRelinkWait{250};
// The cycles the processed path keeps playing after a released stream is linked to its output again.
constexpr std::uint64_t kHandBackCycles = 1;
// The longest a started route waits for its output's clock to run its streams (see
// routeWhenStreaming) before it takes its application all the same.
constexpr std::chrono::milliseconds kOutputClockWait{1000};

}  // namespace

// An aggregate device: the capture stream on a tap sink's monitor, whose callback runs the IO procedure.
struct PipeWireRouteStreams::MonitorCaptureStream {
    AudioObjectId id = 0;
    AudioObjectId tap = 0;
    std::string group;          // shared with the unit that plays it, and with nothing else
    OutputUnitId follower = 0;  // the unit whose stream runs right after each capture cycle
    std::map<IOProcId, std::unique_ptr<IOProcedure>> procedures;
    std::unique_ptr<PipeWireStream> stream;
    IOProcId running = 0;
};

// An output unit: the playback stream to a device, whose callback runs the render callback.
struct PipeWireRouteStreams::PlaybackStream {
    OutputUnitId id = 0;
    AudioObjectId device = 0;
    std::optional<AudioStreamFormat> format;
    std::uint32_t maximumFrames = 4096;
    std::unique_ptr<RenderCallback> callback;
    std::unique_ptr<PipeWireStream> stream;
    bool running = false;
    AudioObjectId source = 0;    // the aggregate device whose capture the unit plays
    bool triggered = false;      // the stream runs only when the source's capture stream runs it
    bool awaitsRouting = false;  // started, and its application not moved into the tap yet
    std::chrono::steady_clock::time_point startedAt;
};

PipeWireRouteStreams::PipeWireRouteStreams(PipeWireTapRouter& taps, PipeWireObjectIds& ids,
                                           std::chrono::milliseconds timeout)
    : taps_(taps), ids_(ids), timeout_(timeout) {}

PipeWireRouteStreams::~PipeWireRouteStreams() = default;

void PipeWireRouteStreams::attach(PipeWireGraph& graph) {
    graph_ = &graph;
}

void PipeWireRouteStreams::forgetLostStreams() {
    for (auto& [id, aggregate] : aggregates_) {
        aggregate->stream->setFollower(nullptr);
        aggregate->stream->setCaptureProcedure(nullptr);
    }
    for (auto& [id, unit] : units_) {
        if (unit->stream) unit->stream->setRenderCallback(nullptr);
    }
    units_.clear();
    aggregates_.clear();
    bufferFrames_.clear();
}

void PipeWireRouteStreams::destroyAll() {
    for (auto& [id, unit] : units_) teardownUnit(*unit);
    units_.clear();
    for (auto& [id, aggregate] : aggregates_) {
        stopAggregate(*aggregate);
        aggregate->stream.reset();
    }
    aggregates_.clear();
}

HardwareResult<std::unique_ptr<PipeWireStream>>
PipeWireRouteStreams::createStream(const PipeWireStream::Config& config) {
    auto stream = PipeWireStream::create(*graph_, config, timeout_);
    // A stream the server refused once is asked for again; a server that is gone is not.
    if (!stream.ok() && stream.status != hardware_status::notRunning) {
        stream = PipeWireStream::create(*graph_, config, timeout_);
    }
    return stream;
}

bool PipeWireRouteStreams::isPlayableFormat(const AudioStreamFormat& format) {
    const std::uint32_t channels = format.channelsPerFrame;
    return format.formatId == AudioStreamFormat::kLinearPCM &&
           (format.formatFlags & AudioStreamFormat::kFormatFlagIsFloat) != 0 &&
           (format.formatFlags & AudioStreamFormat::kFormatFlagIsNonInterleaved) == 0 && format.bitsPerChannel == 32 &&
           channels >= 1 && channels <= 64 && format.bytesPerFrame == 4 * channels &&
           std::isfinite(format.sampleRate) && format.sampleRate >= 1000 && format.sampleRate <= 768000;
}

std::vector<std::string> PipeWireRouteStreams::playbackPositions(std::uint32_t channels,
                                                                 const std::vector<std::string>& devicePositions) {
    if (devicePositions.size() == channels) return devicePositions;
    if (channels == 2) return {"FL", "FR"};
    if (channels == 1) return {"MONO"};
    return {};
}

// --- Aggregate devices --------------------------------------------------------------------------

bool PipeWireRouteStreams::hasAggregate(AudioObjectId device) const {
    return aggregates_.count(device) != 0;
}

HardwareResult<AudioObjectId> PipeWireRouteStreams::createAggregate(const AggregateDeviceDescription& description) {
    using Result = HardwareResult<AudioObjectId>;
    if (description.taps.size() != 1) return Result::failure(hardware_status::unsupportedOperation);
    const PipeWireTapRouter::TapSink* tap = taps_.findByUid(description.taps.front().uid);
    if (tap == nullptr) return Result::failure(hardware_status::badObject);

    auto aggregate = std::make_unique<MonitorCaptureStream>();
    aggregate->id = ids_.next();
    aggregate->tap = tap->id;
    aggregate->group = kRouteGroupPrefix + tap->uid;
    PipeWireStream::Config config;
    config.ownConnection = true;
    config.direction = PipeWireStream::Direction::capture;
    config.channels = tap->channels;
    config.rate = graph_->rate();
    config.positions = tap->positions;
    config.props = {
        {PW_KEY_NODE_NAME, pipewire_own_nodes::kMonitorCapturePrefix + tap->uid},
        {PW_KEY_NODE_DESCRIPTION, description.name},
        {PW_KEY_MEDIA_NAME, description.name},
        {PW_KEY_TARGET_OBJECT, std::to_string(tap->serial)},
        {PW_KEY_STREAM_CAPTURE_SINK, "true"},
        {PW_KEY_NODE_GROUP, aggregate->group},
        {PW_KEY_NODE_DONT_RECONNECT, "true"},
        {"state.restore-target", "false"},
        {"state.restore-props", "false"},
        {pipewire_own_nodes::kSuspendTimeoutKey, "0"},
    };
    if (auto latency = taps_.latencyOf(tap->id)) config.props[PW_KEY_NODE_LATENCY] = *latency;
    auto stream = createStream(config);
    if (!stream.ok()) return Result::failure(stream.status);
    aggregate->stream = std::move(*stream.value);
    AudioObjectId id = aggregate->id;
    aggregates_[id] = std::move(aggregate);
    return Result::success(id);
}

// A capture stream whose follower plays keeps running (without procedure): it is what runs the follower.
void PipeWireRouteStreams::stopAggregate(MonitorCaptureStream& aggregate) {
    if (aggregate.running == 0) return;
    PlaybackStream* follower = followerOf(aggregate);
    // Pausing a stream we stop anyway: a failure leaves nothing to undo.
    if (follower == nullptr || !follower->running) static_cast<void>(aggregate.stream->setActive(false));
    aggregate.stream->setCaptureProcedure(nullptr);
    aggregate.running = 0;
}

PipeWireRouteStreams::MonitorCaptureStream* PipeWireRouteStreams::captureOf(const PlaybackStream& unit) {
    auto it = aggregates_.find(unit.source);
    return it == aggregates_.end() ? nullptr : it->second.get();
}

PipeWireRouteStreams::MonitorCaptureStream* PipeWireRouteStreams::sourceOf(const PlaybackStream& unit) {
    MonitorCaptureStream* capture = captureOf(unit);
    return capture == nullptr || capture->follower != unit.id ? nullptr : capture;
}

PipeWireRouteStreams::PlaybackStream* PipeWireRouteStreams::followerOf(const MonitorCaptureStream& aggregate) {
    auto it = units_.find(aggregate.follower);
    return it == units_.end() ? nullptr : it->second.get();
}

HardwareStatus PipeWireRouteStreams::destroyAggregate(AudioObjectId device) {
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    // Nothing runs the follower once its source is gone: it stops rather than stall the output device.
    if (PlaybackStream* follower = followerOf(*it->second)) stopUnit(*follower);
    stopAggregate(*it->second);
    it->second->stream.reset();
    aggregates_.erase(it);
    bufferFrames_.erase(device);
    return hardware_status::noError;
}

// --- IO procedures ------------------------------------------------------------------------------

HardwareResult<IOProcId> PipeWireRouteStreams::createIOProc(AudioObjectId device, IOProcedure procedure) {
    IOProcId id = nextHandle_++;
    aggregates_.at(device)->procedures[id] = std::make_unique<IOProcedure>(std::move(procedure));
    return HardwareResult<IOProcId>::success(id);
}

HardwareStatus PipeWireRouteStreams::destroyIOProc(AudioObjectId device, IOProcId proc) {
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    MonitorCaptureStream& aggregate = *it->second;
    if (aggregate.procedures.count(proc) == 0) return hardware_status::badObject;
    if (aggregate.running == proc) stopAggregate(aggregate);
    aggregate.procedures.erase(proc);
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::startDevice(AudioObjectId device, IOProcId proc) {
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    MonitorCaptureStream& aggregate = *it->second;
    auto procedure = aggregate.procedures.find(proc);
    if (procedure == aggregate.procedures.end()) return hardware_status::badObject;
    if (aggregate.running == proc) return hardware_status::noError;
    if (aggregate.running != 0) return hardware_status::illegalOperation;
    if (taps_.find(aggregate.tap) == nullptr) return hardware_status::badDevice;
    aggregate.stream->setCaptureProcedure(procedure->second.get());
    HardwareStatus status = aggregate.stream->setActive(true);
    if (status != hardware_status::noError) {
        aggregate.stream->setCaptureProcedure(nullptr);
        return status;
    }
    aggregate.running = proc;
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::stopDevice(AudioObjectId device, IOProcId proc) {
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    if (it->second->procedures.count(proc) == 0) return hardware_status::badObject;
    if (it->second->running == proc) stopAggregate(*it->second);
    return hardware_status::noError;
}

// --- IO buffer size -----------------------------------------------------------------------------

void PipeWireRouteStreams::setBufferFrames(AudioObjectId device, std::uint32_t frames) {
    bufferFrames_[device] = frames;
}

std::optional<std::uint32_t> PipeWireRouteStreams::bufferFrames(AudioObjectId device) const {
    auto it = bufferFrames_.find(device);
    if (it == bufferFrames_.end()) return std::nullopt;
    return it->second;
}

// --- Output units -------------------------------------------------------------------------------

bool PipeWireRouteStreams::hasUnit(OutputUnitId unit) const {
    return units_.count(unit) != 0;
}

PipeWireRouteStreams::PlaybackStream& PipeWireRouteStreams::unitRecord(OutputUnitId unit) {
    return *units_.at(unit);
}

template <class Field>
HardwareStatus PipeWireRouteStreams::setBeforeStream(PlaybackStream& unit, Field PlaybackStream::*setting,
                                                     std::type_identity_t<Field> value) {
    if (unit.stream) return hardware_status::illegalOperation;
    unit.*setting = std::move(value);
    return hardware_status::noError;
}

OutputUnitId PipeWireRouteStreams::newUnit() {
    auto unit = std::make_unique<PlaybackStream>();
    unit->id = nextHandle_++;
    OutputUnitId id = unit->id;
    units_[id] = std::move(unit);
    return id;
}

// A unit only plays: its output side is on and its input side off, and neither changes.
HardwareStatus PipeWireRouteStreams::setEnableIO(OutputUnitId /*unit*/, AudioUnitScope scope, std::uint32_t element,
                                                 bool enable) {
    bool outputSide = scope == AudioUnitScope::output && element == 0;
    bool inputSide = scope == AudioUnitScope::input && element == 1;
    if (!outputSide && !inputSide) return hardware_status::paramError;
    if (outputSide != enable) return hardware_status::unsupportedOperation;  // output only, never input
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::setDevice(OutputUnitId unit, AudioObjectId device,
                                               const PipeWireGraphSnapshot& snapshot) {
    PlaybackStream& record = unitRecord(unit);
    if (!graph_->isConnected()) return hardware_status::notRunning;
    if (snapshot.device(device) == nullptr) return hardware_status::badDevice;
    return setBeforeStream(record, &PlaybackStream::device, device);
}

HardwareStatus PipeWireRouteStreams::setMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames) {
    PlaybackStream& record = unitRecord(unit);
    if (frames == 0) return hardware_status::paramError;
    record.maximumFrames = frames;
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::setStreamFormat(OutputUnitId unit, const AudioStreamFormat& format) {
    PlaybackStream& record = unitRecord(unit);
    if (!isPlayableFormat(format)) return hardware_status::paramError;
    return setBeforeStream(record, &PlaybackStream::format, format);
}

HardwareStatus PipeWireRouteStreams::setSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice) {
    PlaybackStream& record = unitRecord(unit);
    if (!hasAggregate(aggregateDevice)) return hardware_status::badDevice;
    return setBeforeStream(record, &PlaybackStream::source, aggregateDevice);
}

HardwareStatus PipeWireRouteStreams::setRenderCallback(OutputUnitId unit, RenderCallback callback) {
    PlaybackStream& record = unitRecord(unit);
    if (record.running) return hardware_status::illegalOperation;
    record.callback = callback ? std::make_unique<RenderCallback>(std::move(callback)) : nullptr;
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::initialize(OutputUnitId unit, const PipeWireGraphSnapshot& snapshot) {
    PlaybackStream& record = unitRecord(unit);
    if (!graph_->isConnected()) return hardware_status::notRunning;
    if (record.stream) return hardware_status::noError;
    if (!record.format) return hardware_status::paramError;
    const PipeWireGraphSnapshot::Device* device = snapshot.device(record.device);
    if (device == nullptr) return hardware_status::badDevice;

    PipeWireStream::Config config;
    config.ownConnection = true;
    config.direction = PipeWireStream::Direction::playback;
    config.channels = record.format->channelsPerFrame;
    config.rate = static_cast<std::uint32_t>(std::lround(record.format->sampleRate));
    config.positions = playbackPositions(config.channels, device->positions);
    config.props = {
        {PW_KEY_NODE_NAME, pipewire_own_nodes::kPlaybackPrefix + std::to_string(record.id)},
        {PW_KEY_NODE_DESCRIPTION, "Zephra Output"},
        {PW_KEY_MEDIA_NAME, "Zephra Output"},
        {PW_KEY_TARGET_OBJECT, device->name},
        {PW_KEY_NODE_DONT_RECONNECT, "true"},
        {"state.restore-target", "false"},
        {"state.restore-props", "false"},
        {pipewire_own_nodes::kSuspendTimeoutKey, "0"},
    };
    // Played right after its source's capture in every cycle, the ring between them adds no
    // quantum: otherwise the graph may run the output first and it plays the previous cycle.
    auto source = aggregates_.find(record.source);
    if (source != aggregates_.end()) {
        config.props[PW_KEY_NODE_GROUP] = source->second->group;
        if (auto latency = taps_.latencyOf(source->second->tap)) config.props[PW_KEY_NODE_LATENCY] = *latency;
    }
    config.triggered = source != aggregates_.end() && followerOf(*source->second) == nullptr;
    if (config.triggered) source->second->stream->holdUntilFollowerRuns(true);
    auto stream = createStream(config);
    if (!stream.ok()) {
        if (config.triggered) source->second->stream->holdUntilFollowerRuns(false);
        return stream.status;
    }
    record.stream = std::move(*stream.value);
    record.triggered = config.triggered;
    if (record.triggered) source->second->follower = record.id;
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::start(OutputUnitId unit, const PipeWireGraphSnapshot& snapshot) {
    PlaybackStream& record = unitRecord(unit);
    if (!graph_->isConnected()) return hardware_status::notRunning;
    if (!record.stream) return hardware_status::illegalOperation;
    if (record.running) return hardware_status::noError;
    if (snapshot.device(record.device) == nullptr) return hardware_status::badDevice;
    MonitorCaptureStream* source = record.triggered ? sourceOf(record) : nullptr;
    if (record.triggered && source == nullptr) return hardware_status::badDevice;  // nothing would run it
    if (source != nullptr) {
        if (source->running == 0 && source->stream->setActive(true) != hardware_status::noError) {
            return hardware_status::illegalOperation;
        }
        source->stream->setFollower(record.stream.get());
    }
    record.stream->setRenderCallback(record.callback.get());
    record.stream->setSilenced(false);
    HardwareStatus status = record.stream->setActive(true);
    if (status != hardware_status::noError) {
        record.stream->setRenderCallback(nullptr);
        if (source != nullptr) releaseFollower(*source);
        return status;
    }
    record.running = true;
    record.awaitsRouting = true;
    record.startedAt = std::chrono::steady_clock::now();
    // Event driven, never waited for here: the states change on the loop thread.
    auto route = [this, id = record.id] { routeWhenStreaming(id); };
    record.stream->setStateHandler(route);
    if (MonitorCaptureStream* capture = captureOf(record)) capture->stream->setStateHandler(route);
    routeWhenStreaming(record.id);
    return hardware_status::noError;
}

// The application keeps playing straight to its output until the processed path is linked and
// streams in the output's clock group; only then is it moved into the tap, so the switch-on leaves
// no gap and no stream of the application is moved into a graph that is still being set up.
void PipeWireRouteStreams::routeWhenStreaming(OutputUnitId unitId) {
    auto it = units_.find(unitId);
    if (it == units_.end() || !it->second->running || !it->second->stream) return;
    MonitorCaptureStream* capture = captureOf(*it->second);
    if (capture == nullptr || !capture->stream || !it->second->stream->isStreaming() ||
        !capture->stream->isStreaming() || !playsIntoAnOutput(*it->second) ||
        awaitsOutputClock(*it->second, *capture)) {
        return;
    }
    // Silent while the application still plays straight to its output and the tap already hears it.
    it->second->stream->setSilenced(true);
    PipeWireStream* playback = it->second->stream.get();
    it->second->awaitsRouting = false;
    taps_.startRouting(capture->tap, [playback] { return playback->cyclesPlayed(); });
    it->second->stream->setSilenced(taps_.isHandingOver(capture->tap));
}

// Whether the unit's stream is linked to an output device. Its clock group (and with it the tap's)
// streams as soon as anything drives it, the tap included: only once linked does the output drive
// it, and a stream moved into the tap earlier would run at whatever quantum the tap alone asks.
bool PipeWireRouteStreams::playsIntoAnOutput(const PlaybackStream& unit) const {
    const std::string name = pipewire_own_nodes::kPlaybackPrefix + std::to_string(unit.id);
    return std::any_of(graph_->links().begin(), graph_->links().end(), [&](const auto& entry) {
        const PipeWireGraph::Link& link = entry.second;
        auto output = graph_->nodes().find(link.outputNode);
        auto input = graph_->nodes().find(link.inputNode);
        if (output == graph_->nodes().end() || input == graph_->nodes().end()) return false;
        auto outputName = output->second->props.find(PW_KEY_NODE_NAME);
        auto inputName = input->second->props.find(PW_KEY_NODE_NAME);
        return outputName != output->second->props.end() && outputName->second == name &&
               input->second->mediaClass == "Audio/Sink" &&
               !taps_.isTapSink(link.inputNode, inputName != input->second->props.end() ? inputName->second : "");
    });
}

// The route's streams stream as soon as anything drives their clock group, the tap included, and
// the session manager's link to the output may exist before the server runs it. Until that link
// runs, the output's group does not hold the route: an application moved into its tap then would
// leave the output's group with none of the route's streams in it, and the others there would run
// at the quantum only they ask. So the application moves once the output's clock runs the route
// (its driver is not the tap), or once kOutputClockWait is over, for an output that never drives
// while the tap can.
bool PipeWireRouteStreams::awaitsOutputClock(const PlaybackStream& unit, const MonitorCaptureStream& capture) {
    const PipeWireTapRouter::TapSink* tap = taps_.find(capture.tap);
    const std::optional<std::uint32_t> driver = unit.stream->driverId();
    if (tap == nullptr || (driver && *driver != tap->nodeId)) return false;
    const auto waited = std::chrono::steady_clock::now() - unit.startedAt;
    if (waited >= kOutputClockWait) return false;
    graph_->wakeAfter(std::chrono::ceil<std::chrono::milliseconds>(kOutputClockWait - waited));
    return true;
}

void PipeWireRouteStreams::followHandOvers() {
    for (auto& [id, unit] : units_) {
        MonitorCaptureStream* capture = unit->running && unit->stream ? captureOf(*unit) : nullptr;
        const PipeWireTapRouter::TapSink* tap = capture != nullptr ? taps_.find(capture->tap) : nullptr;
        if (tap != nullptr && tap->routing) unit->stream->setSilenced(taps_.isHandingOver(capture->tap));
        // The link to its output may come after the streaming.
        if (unit->awaitsRouting) routeWhenStreaming(id);
    }
}

void PipeWireRouteStreams::stopRunningUnitsOfLostOutputs(const PipeWireGraphSnapshot& snapshot) {
    for (auto& [id, unit] : units_) {
        if (!unit->running || snapshot.device(unit->device) != nullptr) continue;
        if (MonitorCaptureStream* source = unit->triggered ? sourceOf(*unit) : nullptr) {
            source->stream->setFollower(nullptr);
        }
    }
}

// The processed path keeps playing until the server runs the released streams with their outputs
// again (the session manager's new link exists and is prepared: until then only the tap's clock
// reaches them, and without the route the tap would drive them alone, at their own latency), and
// for kHandBackCycles more cycles while the new links start to carry them; then it falls silent.
// Bounded: a stream that is never relinked within kRelinkWait only leaves a gap.
void PipeWireRouteStreams::awaitRelink(PlaybackStream& unit, AudioObjectId tapId,
                                       const std::set<std::uint32_t>& released) {
    const PipeWireTapRouter::TapSink* tap = taps_.find(tapId);
    if (!released.empty() && tap != nullptr && graph_->isConnected() && !graph_->isLoopThread()) {
        const bool relinked = graph_->waitFor(
            [&] {
                return std::all_of(released.begin(), released.end(), [&](std::uint32_t nodeId) {
                    return graph_->nodes().count(nodeId) == 0 ||
                           taps_.playsElsewhere(nodeId, *tap, PipeWireTapRouter::LinkReadiness::Prepared);
                });
            },
            kRelinkWait);
        const std::uint64_t until = unit.stream->cyclesPlayed() + kHandBackCycles;
        const auto deadline = std::chrono::steady_clock::now() + kRelinkWait;
        while (relinked && unit.stream->cyclesPlayed() < until && std::chrono::steady_clock::now() < deadline) {
            static_cast<void>(graph_->waitFor([] { return false; }, std::chrono::milliseconds(1)));
        }
    }
    unit.stream->setSilenced(true);
}

void PipeWireRouteStreams::stopUnit(PlaybackStream& unit) {
    if (!unit.running) return;
    unit.awaitsRouting = false;
    unit.stream->setStateHandler(nullptr);
    if (MonitorCaptureStream* capture = captureOf(unit)) {
        if (capture->stream) capture->stream->setStateHandler(nullptr);
        awaitRelink(unit, capture->tap, taps_.stopRouting(capture->tap));
    }
    // Pausing a stream we stop anyway: a failure leaves nothing to undo.
    static_cast<void>(unit.stream->setActive(false));
    MonitorCaptureStream* source = unit.triggered ? sourceOf(unit) : nullptr;
    MonitorCaptureStream* capture = captureOf(unit);
    if (source != nullptr || (capture != nullptr && taps_.hasBridges(capture->tap))) {
        // The server takes the stream out of the graph on the roundtrip; until then the graph
        // still waits for it in every cycle, so the capture keeps running it. A roundtrip that
        // times out only shortens that wait.
        static_cast<void>(graph_->roundtrip(timeout_));
    }
    if (source != nullptr) releaseFollower(*source);
    // Only now do the bridges go: the output drops a cycle when the route leaves the graph after
    // its application already left the tap.
    if (capture != nullptr) taps_.dropBridges(capture->tap);
    unit.stream->setRenderCallback(nullptr);
    unit.running = false;
}

// Stops running the follower, and pauses the capture stream when it only ran for the follower.
void PipeWireRouteStreams::releaseFollower(MonitorCaptureStream& aggregate) {
    aggregate.stream->setFollower(nullptr);
    if (aggregate.running == 0) static_cast<void>(aggregate.stream->setActive(false));
}

HardwareStatus PipeWireRouteStreams::stop(OutputUnitId unit) {
    stopUnit(unitRecord(unit));
    return hardware_status::noError;
}

void PipeWireRouteStreams::teardownUnit(PlaybackStream& unit) {
    stopUnit(unit);
    if (MonitorCaptureStream* source = unit.triggered ? sourceOf(unit) : nullptr) {
        source->stream->holdUntilFollowerRuns(false);
        source->follower = 0;
    }
    unit.triggered = false;
    unit.stream.reset();
}

HardwareStatus PipeWireRouteStreams::uninitialize(OutputUnitId unit) {
    teardownUnit(unitRecord(unit));
    return hardware_status::noError;
}

HardwareStatus PipeWireRouteStreams::dispose(OutputUnitId unit) {
    teardownUnit(unitRecord(unit));
    units_.erase(unit);
    return hardware_status::noError;
}

}  // namespace sorvane
