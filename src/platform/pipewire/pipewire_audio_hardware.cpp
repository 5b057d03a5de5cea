// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_audio_hardware.h"

#include <pipewire/pipewire.h>

#include <algorithm>
#include <iterator>

#include "platform/pipewire/pipewire_graph.h"
#include "platform/pipewire/pipewire_properties.h"

namespace sorvane {

namespace {

using Properties = PipeWireGraph::Properties;
using pipewire_properties::clientPid;
using pipewire_properties::jsonName;
using pipewire_properties::kDefaultSinkKey;
using pipewire_properties::lookup;
using pipewire_properties::parseInteger;

// "[ FL FR ]", "FL,FR" or "FL FR" into channel names.
std::vector<std::string> parsePositions(const std::string& text) {
    // Each separator closes the name read so far, and one that follows another closes nothing, so
    // no empty names appear. In "[ FL FR ]" the bracket and the space before FL find an empty name
    // and add nothing, and the result is FL and FR.
    std::vector<std::string> names;
    std::string current;
    for (char c : text) {
        if (c == '[' || c == ']' || c == ',' || c == ' ' || c == '"') {
            if (!current.empty()) names.push_back(std::move(current));
            // The move leaves the string in an unspecified state, so it is emptied by hand before
            // the next name is collected.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // "FL,FR" has no separator after FR, so the last name is still pending when the loop ends.
    if (!current.empty()) names.push_back(std::move(current));
    return names;
}

}  // namespace

// One accepted addPropertyListener call. Nothing merges duplicates: the same listener registered
// twice for one object and property is queued twice per change, and each removal takes away one
// registration. The listener is shared so that a queued call can keep it alive after its
// registration is gone.
struct PipeWireAudioHardware::Registration {
    AudioObjectId object = 0;
    HardwareProperty property{};
    ListenerQueue queue;
    std::shared_ptr<const PropertyListener> listener;
};

// Holds the layer for one call: the graph generation (shared: a reconnect waits until the call
// is over) and the graph's loop lock.
class PipeWireAudioHardware::CallScope {
public:
    // Members are initialised in declaration order, so graph_ is read after the shared lock is
    // taken, and adopt, which locks exclusively, cannot replace the graph in between. The order is
    // the same everywhere: the generation first, then the loop lock. The pointer is null until a
    // first connection has succeeded.
    explicit CallScope(PipeWireAudioHardware& layer) : generation_(layer.generation_), graph_(layer.graph_.get()) {
        if (graph_ != nullptr) graph_->lock();
    }
    // The body runs before the members are destroyed, so the loop is unlocked while the shared
    // lock still keeps the graph alive. The other way round, adopt could free the graph that is
    // about to be unlocked.
    ~CallScope() {
        if (graph_ != nullptr) graph_->unlock();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

    // A lost graph stays in place until adopt replaces it, so this can be true while connected()
    // is false. Calls that stop or destroy something ask for this one and so still work after a
    // loss; calls that read the model or create something ask for connected().
    bool hasGraph() const { return graph_ != nullptr; }
    bool connected() const { return graph_ != nullptr && graph_->isConnected(); }
    // What a call on an object that is not there answers.
    HardwareStatus missingObjectStatus() const {
        return hasGraph() ? hardware_status::badObject : hardware_status::notRunning;
    }

private:
    std::shared_lock<std::shared_mutex> generation_;
    PipeWireGraph* graph_;
};

// Holds the graph's loop lock for one call.
class PipeWireAudioHardware::Locked {
public:
    // For the places that already hold generation_ exclusively, adopt and the destructor. A
    // CallScope there would lock the same mutex a second time on the same thread.
    explicit Locked(PipeWireGraph& graph) : graph_(graph) { graph_.lock(); }
    ~Locked() { graph_.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    PipeWireGraph& graph_;
};

PipeWireAudioHardware::PipeWireAudioHardware() : PipeWireAudioHardware(Options{}) {}

PipeWireAudioHardware::PipeWireAudioHardware(Options options)
    : options_(std::move(options)),
      snapshot_(std::make_unique<Snapshot>()),
      taps_(objectIds_, options_.timeout),
      routes_(taps_, objectIds_, options_.timeout) {
    // processBundleID and objectName use the identity without a null check, so it is filled in
    // before anything else can run.
    if (!options_.identity) options_.identity = std::make_shared<ApplicationIdentity>();
    auto connected = PipeWireGraph::connect(options_.timeout);
    if (connected.ok()) {
        adopt(std::move(*connected.value));
        taps_.awaitJanitor();
    } else {
        // Set without reconnectMutex_ because the reconnect thread does not exist yet and, with no
        // graph, no change handler can run. The thread finds the flag on its first check and tries
        // again straight away.
        serverLost_ = true;
    }
    // Started last, since from here on another thread may call adopt and touch the other members.
    reconnector_ = std::thread([this] { reconnectWhileLost(); });
}

PipeWireAudioHardware::~PipeWireAudioHardware() {
    {
        // The flag changes under the mutex so that the thread cannot check it, miss the change and
        // then sleep through the wake-up below.
        std::lock_guard<std::mutex> guard(reconnectMutex_);
        closing_ = true;
    }
    reconnectWake_.notify_all();
    // Joined before generation_ is taken: the thread may be inside adopt, waiting for that same
    // lock, and joining while holding it would never end. An attempt to connect that is under way
    // is waited for.
    reconnector_.join();
    std::unique_lock<std::shared_mutex> generation(generation_);
    if (!graph_) return;
    Locked lock(*graph_);
    // The handler goes first, under the loop lock, so that the removals below do not set off
    // onGraphChanged on an object that is being taken apart. The routes were built with a
    // reference to the taps and are therefore destroyed before them.
    graph_->setChangeHandler(nullptr);
    routes_.destroyAll();
    taps_.destroyAll();
    // Best effort: what the server has not handled yet goes with our client.
    if (graph_->isConnected()) static_cast<void>(graph_->roundtrip(options_.timeout));
}

HardwareStatus PipeWireAudioHardware::connectionStatus() {
    CallScope scope(*this);
    return scope.connected() ? hardware_status::noError : hardware_status::notRunning;
}

// --- Connection ---------------------------------------------------------------------------------

// Runs on its own thread: while the server is gone, connects again after 0.1 s, 0.2 s, ... (at
// most 3.2 s apart), and adopts the first graph that answers.
void PipeWireAudioHardware::reconnectWhileLost() {
    constexpr auto kFirstDelay = std::chrono::milliseconds(100);
    constexpr auto kLongestDelay = std::chrono::milliseconds(3200);
    auto delay = kFirstDelay;
    std::unique_lock<std::mutex> guard(reconnectMutex_);
    while (true) {
        // After a failed attempt serverLost_ is still true, so the loop passes straight through
        // here; it sleeps only once a connection has been adopted.
        reconnectWake_.wait(guard, [this] { return closing_ || serverLost_; });
        if (closing_) return;
        // Connecting can take a while, and both onGraphChanged and the destructor need this mutex
        // in the meantime.
        guard.unlock();
        auto connected = PipeWireGraph::connect(options_.timeout);
        guard.lock();
        // The destructor may have begun during the attempt. A graph that did connect is then
        // dropped with the local result instead of being adopted.
        if (closing_) return;
        if (!connected.ok()) {
            // Waited only after a failure, so the first attempt follows the loss at once. The
            // pauses then run 100, 200, 400, 800, 1600 and 3200 ms and stay at 3200; closing_ cuts
            // any of them short.
            reconnectWake_.wait_for(guard, delay, [this] { return closing_; });
            delay = std::min(delay * 2, kLongestDelay);
            continue;
        }
        // Cleared before the adoption, not after it: if the new server is lost as soon as its
        // handler is installed, onGraphChanged sets the flag again, and a later reset would wipe
        // that out and end the retries.
        serverLost_ = false;
        delay = kFirstDelay;
        // adopt takes the generation and loop locks, while onGraphChanged takes this mutex and
        // works on state the loop lock guards. Holding the mutex across adopt would let the two
        // wait for each other.
        guard.unlock();
        adopt(std::move(*connected.value));
        guard.lock();
    }
}

// Makes `fresh` the graph every call works on. What lived on the previous (lost) graph is gone on
// the server too: its handles name nothing from now on, and its streams run no callback again.
void PipeWireAudioHardware::adopt(std::unique_ptr<PipeWireGraph> fresh) {
    // Waits until every CallScope has ended and keeps new ones out, because each scope holds a
    // plain pointer to the current graph.
    std::unique_lock<std::shared_mutex> generation(generation_);
    if (graph_) {
        // This lock refers to the old graph, so its block has to end before the assignment below
        // frees that graph.
        Locked lock(*graph_);
        graph_->setChangeHandler(nullptr);
        forgetLostGraphObjects();
    }
    graph_ = std::move(fresh);
    Locked lock(*graph_);
    // Both are attached before the snapshot is built, because buildSnapshot asks taps_ about moves
    // and tap sinks. The change handler comes after the snapshot, so its first run has a model of
    // this graph to compare with.
    taps_.attach(*graph_);
    routes_.attach(*graph_);
    Snapshot previous = std::move(*snapshot_);
    *snapshot_ = buildSnapshot();
    graph_->setChangeHandler([this] { onGraphChanged(); });
    // The id maps were emptied for a replaced graph, so even a device that came back has a new
    // object id; listeners hear of the change as a difference between the two models.
    notifyDifferences(previous, *snapshot_);
}

void PipeWireAudioHardware::forgetLostGraphObjects() {
    routes_.forgetLostStreams();
    taps_.forgetLostTaps();
    // Keyed by client id, which a new server hands out afresh. A leftover entry would turn an
    // unrelated client with the same id into a process with another application's properties.
    outputClients_.clear();
    // A restarted server counts its serials from the start again.
    processIds_.clear();
    // objectIds_ is not reset along with the maps, so the handles given out for the lost graph are
    // not handed out a second time by a restarted count.
    deviceIds_.clear();
    streamIds_.clear();
}

// Runs `call` on an existing output unit; a missing unit (or graph) answers as a missing object.
template <typename Call>
HardwareStatus PipeWireAudioHardware::withUnit(OutputUnitId unit, Call&& call) {
    // The scope lasts until `call` has returned, so the lambdas below run under both locks and may
    // use routes_ and snapshot_ directly. Only a graph is required, not a live connection, which
    // lets a unit be stopped or disposed of after the server is lost.
    CallScope scope(*this);
    if (!scope.hasGraph() || !routes_.hasUnit(unit)) return scope.missingObjectStatus();
    return call();
}

// --- Model --------------------------------------------------------------------------------------

// Output devices and aggregate devices have an IO buffer size.
bool PipeWireAudioHardware::hasIOBuffer(AudioObjectId device) const {
    return snapshot_->device(device) != nullptr || routes_.hasAggregate(device);
}

AudioObjectId PipeWireAudioHardware::idFor(std::map<std::uint64_t, AudioObjectId>& ids, std::uint64_t serial) {
    // A new id is drawn only when the serial was not in the map; the 0 is a placeholder that is
    // overwritten at once. A known serial keeps its id from snapshot to snapshot, which is what
    // lets two snapshots be compared and a caller's handle stay valid.
    auto [it, inserted] = ids.try_emplace(serial, 0);
    if (inserted) it->second = objectIds_.next();
    return it->second;
}

PipeWireAudioHardware::Snapshot PipeWireAudioHardware::buildSnapshot() {
    Snapshot snapshot;
    snapshot.connected = graph_->isConnected();
    // A lost connection gives a model without processes or devices, so the comparison with the
    // previous one reports them as gone.
    if (!snapshot.connected) return snapshot;
    // Comes before isMoving is asked below, so the running state of the processes rests on moves
    // brought up to date for this snapshot.
    taps_.updateMoves(std::chrono::steady_clock::now());

    std::map<std::uint32_t, std::vector<const PipeWireGraph::Node*>> streamsByClient;
    for (const auto& [id, node] : graph_->nodes()) {
        // Only once its info (with the client's full properties) is in: identity never changes later.
        // Our own streams (each on a connection of its own) are never an application's.
        if (node->mediaClass == "Stream/Output/Audio" && node->clientId != 0 && node->infoSeen &&
            !pipewire_own_nodes::isOwn(node->props)) {
            streamsByClient[node->clientId].push_back(node.get());
        }
    }
    // A client that has had an output stream stays a process while it is connected, with the
    // properties of its streams: a player that closes its stream on pause is paused, not gone.
    for (auto it = outputClients_.begin(); it != outputClients_.end();) {
        // erase returns the next element, so the loop goes on without touching the removed one.
        it = graph_->clients().count(it->first) == 0 ? outputClients_.erase(it) : std::next(it);
    }
    for (const auto& [clientId, nodes] : streamsByClient) {
        // With several streams the first one found supplies the properties. They are refreshed
        // while the client has a stream and keep their last value once it has none.
        if (graph_->clients().count(clientId) != 0) outputClients_[clientId] = nodes.front()->props;
    }
    for (const auto& [clientId, client] : graph_->clients()) {
        auto streamProps = outputClients_.find(clientId);
        if (streamProps == outputClients_.end()) continue;
        ProcessRecord process;
        // The server reuses ids but not serials. If client 42 with serial 310 leaves and another
        // application gets id 42 with serial 355, it becomes a new process object. The id stands
        // in only when no serial is known.
        process.id = idFor(processIds_, client->serial != 0 ? client->serial : clientId);
        process.clientId = clientId;
        process.props = client->props;
        // Where both have a key, the stream's value wins. The pid below is read from the client's
        // own properties, so a stream cannot change it.
        for (const auto& [key, value] : streamProps->second) process.props[key] = value;
        process.pid = clientPid(client->props);
        if (auto streams = streamsByClient.find(clientId); streams != streamsByClient.end()) {
            for (const auto* node : streams->second) {
                // A missing property counts as not corked. One uncorked stream that runs or is
                // being moved is enough: a corked stream next to a playing one leaves the process
                // running, while a corked stream alone does not, even during a move.
                bool corked = lookup(node->props, "pulse.corked").value_or("false") == "true";
                // A stream being moved into a tap keeps playing for its application.
                if ((node->running || taps_.isMoving(node->id)) && !corked) process.running = true;
            }
        }
        snapshot.processes.push_back(std::move(process));
    }

    std::optional<std::string> defaultName;
    // The metadata names the default sink instead of giving its id, so it is matched by name
    // below. If that name belongs to no listed device, such as a tap sink, defaultDevice keeps its
    // initial value and defaultOutputDevice still answers with success.
    if (auto value = graph_->defaultMetadata(0, kDefaultSinkKey)) defaultName = jsonName(*value);
    for (const auto& [id, node] : graph_->nodes()) {
        if (node->mediaClass != "Audio/Sink") continue;
        auto name = lookup(node->props, PW_KEY_NODE_NAME);
        // The name serves as the device's UID, so a sink without one is left out. Tap sinks are
        // left out as well, or the layer would offer its own sinks as outputs.
        if (!name || taps_.isTapSink(id, *name) || !pipewire_properties::isOutputDevice(node->props)) continue;
        DeviceRecord device;
        device.id = idFor(deviceIds_, node->serial != 0 ? node->serial : id);
        // The device and its single stream come from the same serial but from separate maps, so
        // they get different object ids and a lookup can tell them apart.
        device.streamId = idFor(streamIds_, node->serial != 0 ? node->serial : id);
        device.nodeId = id;
        device.serial = node->serial;
        device.name = *name;
        device.description = lookup(node->props, PW_KEY_NODE_DESCRIPTION)
                                 .value_or(lookup(node->props, PW_KEY_NODE_NICK).value_or(*name));
        if (auto positions = lookup(node->props, "audio.position")) device.positions = parsePositions(*positions);
        auto channels = parseInteger(lookup(node->props, PW_KEY_AUDIO_CHANNELS));
        // A count outside 1 to 64 is ignored and the positions are counted instead: "0" with
        // "FL,FR" gives 2 channels.
        if (channels && *channels > 0 && *channels <= 64) {
            device.channels = static_cast<std::uint32_t>(*channels);
        } else if (!device.positions.empty()) {
            device.channels = static_cast<std::uint32_t>(device.positions.size());
        }
        // Positions are kept only when there is one per channel: a count of 2 with "FL,FR,LFE"
        // keeps the 2 channels and drops the names.
        if (device.positions.size() != device.channels) device.positions.clear();
        if (defaultName && *defaultName == device.name) snapshot.defaultDevice = device.id;
        snapshot.devices.push_back(std::move(device));
    }
    return snapshot;
}

void PipeWireAudioHardware::onGraphChanged() {
    Snapshot next = buildSnapshot();
    Snapshot previous = std::move(*snapshot_);
    *snapshot_ = std::move(next);
    // The new snapshot is already in place, so the steps from here on work on the current graph.
    // Units whose output has gone are dealt with first, and listeners are told last, after the
    // layer itself has reacted.
    routes_.stopRunningUnitsOfLostOutputs(*snapshot_);
    taps_.keepTapsOutOfTheDefault();
    taps_.moveStreamsIntoTaps();
    routes_.followHandOvers();
    notifyDifferences(previous, *snapshot_);
    if (!graph_->isConnected()) {
        {
            std::lock_guard<std::mutex> guard(reconnectMutex_);
            // The lost graph is kept so that calls can still clean up on it; this only wakes the
            // thread that will replace it.
            serverLost_ = true;
        }
        reconnectWake_.notify_all();
    }
}

void PipeWireAudioHardware::notifyDifferences(const Snapshot& before, const Snapshot& after) {
    for (const auto& change : Snapshot::changes(before, after)) notify(change.object, change.property);
}

void PipeWireAudioHardware::notify(AudioObjectId object, HardwareProperty property) {
    // Matches are copied out so that registrationsMutex_ is free while the queues are called,
    // since a listener may itself add or remove registrations.
    std::vector<Registration> matching;
    {
        std::lock_guard<std::mutex> guard(registrationsMutex_);
        for (const auto& registration : registrations_) {
            if (registration.object == object && registration.property == property) matching.push_back(registration);
        }
    }
    for (auto& registration : matching) {
        auto listener = registration.listener;
        // The queue has to hand the block on, not run it in place: adopt calls this while holding
        // the generation exclusively, and a listener calling back into the layer would lock it
        // again. The block owns its listener, so one queued before a removal still runs after it.
        registration.queue([listener, object, property] { (*listener)(object, property); });
    }
}

// --- Processes ----------------------------------------------------------------------------------

HardwareResult<std::vector<AudioObjectId>> PipeWireAudioHardware::processObjectList() {
    using Result = HardwareResult<std::vector<AudioObjectId>>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    std::vector<AudioObjectId> ids;
    for (const auto& process : snapshot_->processes) ids.push_back(process.id);
    return Result::success(std::move(ids));
}

HardwareResult<std::int32_t> PipeWireAudioHardware::processPID(AudioObjectId process) {
    using Result = HardwareResult<std::int32_t>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const ProcessRecord* record = snapshot_->process(process);
    if (record == nullptr) return Result::failure(hardware_status::badObject);
    // The process exists but its client gave no usable pid, which is told apart from an unknown
    // process.
    if (!record->pid) return Result::failure(hardware_status::unknownProperty);
    return Result::success(*record->pid);
}

HardwareResult<std::string> PipeWireAudioHardware::processBundleID(AudioObjectId process) {
    using Result = HardwareResult<std::string>;
    // The properties are copied out so that the identity lookup runs after the scope has ended and
    // holds up neither the loop nor a reconnect.
    Properties props;
    {
        CallScope scope(*this);
        if (!scope.connected()) return Result::failure(hardware_status::notRunning);
        const ProcessRecord* record = snapshot_->process(process);
        if (record == nullptr) return Result::failure(hardware_status::badObject);
        props = record->props;
    }
    std::string bundleID = options_.identity->bundleIdentifier(props);
    // Success without a value: the process is known but has no identifier. Callers have to check
    // the value as well as the status.
    if (bundleID.empty()) return Result{hardware_status::noError, std::nullopt};
    return Result::success(std::move(bundleID));
}

HardwareResult<bool> PipeWireAudioHardware::processIsRunningOutput(AudioObjectId process) {
    using Result = HardwareResult<bool>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const ProcessRecord* record = snapshot_->process(process);
    if (record == nullptr) return Result::failure(hardware_status::badObject);
    return Result::success(record->running);
}

// --- Devices ------------------------------------------------------------------------------------

HardwareResult<std::vector<AudioObjectId>> PipeWireAudioHardware::deviceList() {
    using Result = HardwareResult<std::vector<AudioObjectId>>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    std::vector<AudioObjectId> ids;
    for (const auto& device : snapshot_->devices) ids.push_back(device.id);
    return Result::success(std::move(ids));
}

HardwareResult<AudioObjectId> PipeWireAudioHardware::defaultOutputDevice() {
    using Result = HardwareResult<AudioObjectId>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    return Result::success(snapshot_->defaultDevice);
}

HardwareResult<AudioObjectId> PipeWireAudioHardware::translateUIDToDevice(const std::string& uid) {
    using Result = HardwareResult<AudioObjectId>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    for (const auto& device : snapshot_->devices) {
        if (device.name == uid) return Result::success(device.id);
    }
    // An unknown UID is not an error here; the answer is a success that carries the unknown
    // object.
    return Result::success(kAudioObjectUnknown);
}

HardwareResult<std::string> PipeWireAudioHardware::deviceUID(AudioObjectId device) {
    using Result = HardwareResult<std::string>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    // Only the sinks in the snapshot are searched, so the id of a tap or an aggregate device also
    // answers badDevice.
    const DeviceRecord* record = snapshot_->device(device);
    if (record == nullptr) return Result::failure(hardware_status::badDevice);
    return Result::success(record->name);
}

HardwareResult<std::string> PipeWireAudioHardware::objectName(AudioObjectId object) {
    using Result = HardwareResult<std::string>;
    Properties props;
    {
        CallScope scope(*this);
        if (!scope.connected()) return Result::failure(hardware_status::notRunning);
        if (const DeviceRecord* device = snapshot_->device(object)) return Result::success(device->description);
        const ProcessRecord* process = snapshot_->process(object);
        if (process == nullptr) return Result::failure(hardware_status::badObject);
        props = process->props;
    }
    std::string name = options_.identity->displayName(props);
    if (name.empty()) return Result{hardware_status::noError, std::nullopt};
    return Result::success(std::move(name));
}

HardwareResult<std::vector<AudioObjectId>> PipeWireAudioHardware::deviceOutputStreams(AudioObjectId device) {
    using Result = HardwareResult<std::vector<AudioObjectId>>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const DeviceRecord* record = snapshot_->device(device);
    if (record == nullptr) return Result::failure(hardware_status::badDevice);
    return Result::success({record->streamId});
}

HardwareResult<AudioStreamFormat> PipeWireAudioHardware::streamVirtualFormat(AudioObjectId stream) {
    using Result = HardwareResult<AudioStreamFormat>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const DeviceRecord* record = snapshot_->deviceWithStream(stream);
    if (record == nullptr) return Result::failure(hardware_status::badStream);
    // The rate is the graph's and so the same for each device; only the channel count comes from
    // the sink.
    return Result::success(AudioStreamFormat::interleavedFloat32(graph_->rate(), record->channels));
}

// --- IO buffer size -----------------------------------------------------------------------------

HardwareResult<FrameSizeRange> PipeWireAudioHardware::bufferFrameSizeRange(AudioObjectId device) {
    using Result = HardwareResult<FrameSizeRange>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    if (!hasIOBuffer(device)) return Result::failure(hardware_status::badDevice);
    // These are settings of the whole server, so each device reports the same range.
    auto minimum = parseInteger(graph_->setting("clock.min-quantum"));
    auto maximum = parseInteger(graph_->setting("clock.max-quantum"));
    if (!minimum || !maximum) return Result::failure(hardware_status::unknownProperty);
    return Result::success(FrameSizeRange{static_cast<double>(*minimum), static_cast<double>(*maximum)});
}

HardwareStatus PipeWireAudioHardware::setBufferFrameSize(AudioObjectId device, std::uint32_t frames) {
    CallScope scope(*this);
    if (!scope.connected()) return hardware_status::notRunning;
    if (!hasIOBuffer(device)) return hardware_status::badDevice;
    if (frames == 0) return hardware_status::paramError;
    routes_.setBufferFrames(device, frames);
    return hardware_status::noError;
}

HardwareResult<std::uint32_t> PipeWireAudioHardware::bufferFrameSize(AudioObjectId device) {
    using Result = HardwareResult<std::uint32_t>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    if (!hasIOBuffer(device)) return Result::failure(hardware_status::badDevice);
    // A size that routes_ holds for the device comes first, then a forced quantum, then the normal
    // one. A clock.force-quantum of 0 means nothing is forced: with clock.quantum at 1024 the
    // answer is 1024, while a forced 256 gives 256.
    if (auto frames = routes_.bufferFrames(device)) return Result::success(*frames);
    auto quantum = parseInteger(graph_->setting("clock.force-quantum"));
    if (!quantum || *quantum <= 0) quantum = parseInteger(graph_->setting("clock.quantum"));
    if (!quantum || *quantum <= 0) return Result::failure(hardware_status::unknownProperty);
    return Result::success(static_cast<std::uint32_t>(*quantum));
}

// --- Listeners ----------------------------------------------------------------------------------

HardwareStatus PipeWireAudioHardware::addPropertyListener(AudioObjectId object, HardwareProperty property,
                                                          ListenerQueue queue,
                                                          std::shared_ptr<const PropertyListener> listener) {
    // An empty function is refused now, because it would otherwise fail only later, on the
    // caller's queue.
    if (!queue || !listener || !*listener) return hardware_status::paramError;
    {
        CallScope scope(*this);
        if (!scope.connected()) return hardware_status::notRunning;
        // The running state belongs to processes and the alive state to devices; any other
        // property is accepted only on the system object. A known device with such a property
        // answers unknownProperty, an id found nowhere badObject.
        if (property == HardwareProperty::processIsRunningOutput) {
            if (snapshot_->process(object) == nullptr) return hardware_status::badObject;
        } else if (property == HardwareProperty::deviceIsAlive) {
            if (snapshot_->device(object) == nullptr) return hardware_status::badObject;
        } else if (object != kAudioSystemObject) {
            return snapshot_->process(object) != nullptr || snapshot_->device(object) != nullptr
                       ? hardware_status::unknownProperty
                       : hardware_status::badObject;
        }
    }
    std::lock_guard<std::mutex> guard(registrationsMutex_);
    registrations_.push_back(Registration{object, property, std::move(queue), std::move(listener)});
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::removePropertyListener(AudioObjectId object, HardwareProperty property,
                                                             const std::shared_ptr<const PropertyListener>& listener) {
    // Needs neither a graph nor an existing object, so a listener can be removed after its device
    // or the server has gone. The listener is matched by pointer, so the caller has to keep the
    // one it registered.
    std::lock_guard<std::mutex> guard(registrationsMutex_);
    auto it = std::find_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
        return r.object == object && r.property == property && r.listener == listener;
    });
    if (it == registrations_.end()) return hardware_status::badObject;
    registrations_.erase(it);
    return hardware_status::noError;
}

// --- Process taps -------------------------------------------------------------------------------

HardwareResult<AudioObjectId> PipeWireAudioHardware::createProcessTap(const ProcessTapDescription& description) {
    using Result = HardwareResult<AudioObjectId>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    auto created = taps_.create(description, *snapshot_);
    if (!created.ok()) return created;
    *snapshot_ = buildSnapshot();
    // Called here, after the snapshot was rebuilt with the tap in place, so the streams need not
    // wait for the next graph change.
    taps_.moveStreamsIntoTaps();
    return created;
}

HardwareStatus PipeWireAudioHardware::destroyProcessTap(AudioObjectId tap) {
    CallScope scope(*this);
    // A graph is enough, so a tap can be destroyed between the loss of the server and the next
    // adoption.
    if (!scope.hasGraph()) return hardware_status::notRunning;
    return taps_.destroy(tap);
}

HardwareResult<std::string> PipeWireAudioHardware::tapUID(AudioObjectId tap) {
    CallScope scope(*this);
    if (!scope.connected()) return HardwareResult<std::string>::failure(hardware_status::notRunning);
    return taps_.uid(tap);
}

HardwareResult<AudioStreamFormat> PipeWireAudioHardware::tapFormat(AudioObjectId tap) {
    CallScope scope(*this);
    if (!scope.connected()) return HardwareResult<AudioStreamFormat>::failure(hardware_status::notRunning);
    return taps_.format(tap);
}

// --- Aggregate devices --------------------------------------------------------------------------

HardwareResult<AudioObjectId>
PipeWireAudioHardware::createAggregateDevice(const AggregateDeviceDescription& description) {
    CallScope scope(*this);
    if (!scope.connected()) return HardwareResult<AudioObjectId>::failure(hardware_status::notRunning);
    return routes_.createAggregate(description);
}

HardwareStatus PipeWireAudioHardware::destroyAggregateDevice(AudioObjectId device) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
    return routes_.destroyAggregate(device);
}

// --- IO procedures ------------------------------------------------------------------------------

HardwareResult<IOProcId> PipeWireAudioHardware::createIOProc(AudioObjectId device, IOProcedure procedure) {
    using Result = HardwareResult<IOProcId>;
    if (!procedure) return Result::failure(hardware_status::paramError);
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    // Procedures run only on aggregate devices. A real output device is told apart from an unknown
    // id by its status.
    if (!routes_.hasAggregate(device)) {
        return Result::failure(snapshot_->device(device) != nullptr ? hardware_status::unsupportedOperation
                                                                    : hardware_status::badDevice);
    }
    return routes_.createIOProc(device, std::move(procedure));
}

HardwareStatus PipeWireAudioHardware::destroyIOProc(AudioObjectId device, IOProcId proc) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
    return routes_.destroyIOProc(device, proc);
}

HardwareStatus PipeWireAudioHardware::startDevice(AudioObjectId device, IOProcId proc) {
    CallScope scope(*this);
    // Starting needs a live server, whereas stopDevice and destroyIOProc accept a lost graph so
    // that callers can always wind down.
    if (!scope.connected()) return hardware_status::notRunning;
    return routes_.startDevice(device, proc);
}

HardwareStatus PipeWireAudioHardware::stopDevice(AudioObjectId device, IOProcId proc) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
    return routes_.stopDevice(device, proc);
}

// --- Output units -------------------------------------------------------------------------------

bool PipeWireAudioHardware::hasOutputUnitComponent() {
    return connectionStatus() == hardware_status::noError;
}

HardwareResult<OutputUnitId> PipeWireAudioHardware::newOutputUnit() {
    using Result = HardwareResult<OutputUnitId>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    return Result::success(routes_.newUnit());
}

HardwareStatus PipeWireAudioHardware::setOutputUnitEnableIO(OutputUnitId unit, AudioUnitScope scope,
                                                            std::uint32_t element, bool enable) {
    // Here `scope` is the audio unit's scope, not a CallScope. Capturing by reference is sound
    // because withUnit runs the lambda before it returns.
    return withUnit(unit, [&] { return routes_.setEnableIO(unit, scope, element, enable); });
}

HardwareStatus PipeWireAudioHardware::setOutputUnitDevice(OutputUnitId unit, AudioObjectId device) {
    // snapshot_ is read inside the lambda, once the locks are held; read outside, it could be
    // replaced at the same moment.
    return withUnit(unit, [&] { return routes_.setDevice(unit, device, *snapshot_); });
}

HardwareStatus PipeWireAudioHardware::setOutputUnitMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames) {
    return withUnit(unit, [&] { return routes_.setMaximumFramesPerSlice(unit, frames); });
}

HardwareStatus PipeWireAudioHardware::setOutputUnitStreamFormat(OutputUnitId unit, const AudioStreamFormat& format) {
    return withUnit(unit, [&] { return routes_.setStreamFormat(unit, format); });
}

HardwareStatus PipeWireAudioHardware::setOutputUnitSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice) {
    return withUnit(unit, [&] { return routes_.setSourceDevice(unit, aggregateDevice); });
}

HardwareStatus PipeWireAudioHardware::setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) {
    // The callback is moved only when the unit exists, and withUnit runs the lambda at most once.
    return withUnit(unit, [&] { return routes_.setRenderCallback(unit, std::move(callback)); });
}

HardwareStatus PipeWireAudioHardware::initializeOutputUnit(OutputUnitId unit) {
    return withUnit(unit, [&] { return routes_.initialize(unit, *snapshot_); });
}

HardwareStatus PipeWireAudioHardware::startOutputUnit(OutputUnitId unit) {
    // Passes the model as it is now, since the device chosen earlier may have disappeared after
    // the unit was set up.
    return withUnit(unit, [&] { return routes_.start(unit, *snapshot_); });
}

HardwareStatus PipeWireAudioHardware::stopOutputUnit(OutputUnitId unit) {
    return withUnit(unit, [&] { return routes_.stop(unit); });
}

HardwareStatus PipeWireAudioHardware::uninitializeOutputUnit(OutputUnitId unit) {
    return withUnit(unit, [&] { return routes_.uninitialize(unit); });
}

HardwareStatus PipeWireAudioHardware::disposeOutputUnit(OutputUnitId unit) {
    return withUnit(unit, [&] { return routes_.dispose(unit); });
}

}  // namespace sorvane
