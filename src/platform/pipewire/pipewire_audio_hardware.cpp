#include "platform/pipewire/pipewire_audio_hardware.h"

#include <pipewire/pipewire.h>
#include <spa/utils/json.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/support/uuid.h"
#include "platform/pipewire/pipewire_graph.h"
#include "platform/pipewire/pipewire_properties.h"
#include "platform/pipewire/pipewire_stream.h"

namespace sorvane {

namespace {

constexpr const char* kOwnNodePrefix = "com.sorvane.";
constexpr const char* kTapNodePrefix = "com.sorvane.tap.";
constexpr const char* kTapMediaClass = "Stream/Input/Audio";
constexpr const char* kPulseClientApi = "pipewire-pulse";
constexpr std::uint32_t kDefaultRate = 48000;
// One clock group per route: its capture and playback streams. Tap sinks join no group; taps of
// different routes in one group crash the server.
constexpr const char* kRouteGroupPrefix = "com.sorvane.route.";
// WirePlumber 0.4 suspends a node idle for this long from a timer that outlives the node; a node
// destroyed within that time crashes it. Our nodes go idle and away together, so they opt out.
constexpr const char* kSuspendTimeoutKey = "session.suspend-timeout-seconds";

using Properties = PipeWireGraph::Properties;
using pipewire_properties::lookup;
using pipewire_properties::parseInteger;

// "[ FL FR ]", "FL,FR" or "FL FR" into channel names.
std::vector<std::string> parsePositions(const std::string& text) {
    std::vector<std::string> names;
    std::string current;
    for (char c : text) {
        if (c == '[' || c == ']' || c == ',' || c == ' ' || c == '"') {
            if (!current.empty()) names.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) names.push_back(std::move(current));
    return names;
}

std::string joinPositions(const std::vector<std::string>& names) {
    std::string text = "[ ";
    for (const auto& name : names) text += name + " ";
    return text + "]";
}

// The "name" member of a JSON object such as {"name":"alsa_output.pci"}.
std::optional<std::string> jsonName(const std::string& text) {
    spa_json root;
    spa_json object;
    spa_json_init(&root, text.c_str(), text.size());
    if (spa_json_enter_object(&root, &object) <= 0) return std::nullopt;
    char key[256];
    while (spa_json_get_string(&object, key, sizeof(key)) > 0) {
        if (std::strcmp(key, "name") == 0) {
            std::vector<char> value(text.size() + 1);
            if (spa_json_get_string(&object, value.data(), static_cast<int>(value.size())) > 0) {
                return std::string(value.data());
            }
            return std::nullopt;
        }
        const char* skipped = nullptr;
        if (spa_json_next(&object, &skipped) <= 0) break;
    }
    return std::nullopt;
}

// A node name from a tap's display name: letters, digits, '.', '-' and '_' kept, the rest '_'.
std::string sanitizedName(const std::string& text) {
    std::string name;
    for (unsigned char c : text) {
        name.push_back(std::isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(std::tolower(c)) : '_');
    }
    return name;
}

// The pid of the application behind a client: the one the server saw connect, except for clients
// of the PulseAudio compatibility server, which all carry that server's pid and the application's
// own in application.process.id.
std::optional<std::int32_t> clientPid(const Properties& client) {
    const bool viaPulseServer = lookup(client, PW_KEY_CLIENT_API) == std::optional<std::string>(kPulseClientApi);
    auto pid = parseInteger(lookup(client, viaPulseServer ? PW_KEY_APP_PROCESS_ID : PW_KEY_SEC_PID));
    if (!pid && !viaPulseServer) pid = parseInteger(lookup(client, PW_KEY_APP_PROCESS_ID));
    if (!pid || *pid <= 0 || *pid > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(*pid);
}

bool isPlayableFormat(const AudioStreamFormat& format) {
    const std::uint32_t channels = format.channelsPerFrame;
    return format.formatId == AudioStreamFormat::kLinearPCM &&
           (format.formatFlags & AudioStreamFormat::kFormatFlagIsFloat) != 0 &&
           (format.formatFlags & AudioStreamFormat::kFormatFlagIsNonInterleaved) == 0 && format.bitsPerChannel == 32 &&
           channels >= 1 && channels <= 64 && format.bytesPerFrame == 4 * channels &&
           std::isfinite(format.sampleRate) && format.sampleRate >= 1000 && format.sampleRate <= 768000;
}

}  // namespace

// A process tap: the null sink a process's output streams are moved into.
struct PipeWireAudioHardware::TapSink {
    AudioObjectId id = 0;
    std::string uid;
    std::uint32_t nodeId = 0;
    std::uint64_t serial = 0;
    std::string nodeName;
    std::uint32_t channels = 2;
    std::vector<std::string> positions;
    std::set<std::int32_t> pids;
    std::set<std::uint32_t> clientIds;
    std::set<std::uint32_t> movedNodes;
};

// An aggregate device: the capture stream on a tap sink's monitor, whose callback runs the IO procedure.
struct PipeWireAudioHardware::MonitorCaptureStream {
    AudioObjectId id = 0;
    AudioObjectId tap = 0;
    std::string group;          // shared with the unit that plays it, and with nothing else
    OutputUnitId follower = 0;  // the unit whose stream runs right after each capture cycle
    std::map<IOProcId, std::unique_ptr<IOProcedure>> procedures;
    std::unique_ptr<PipeWireStream> stream;
    IOProcId running = 0;
};

// An output unit: the playback stream to a device, whose callback runs the render callback.
struct PipeWireAudioHardware::PlaybackStream {
    OutputUnitId id = 0;
    AudioObjectId device = 0;
    std::optional<AudioStreamFormat> format;
    std::uint32_t maximumFrames = 4096;
    std::unique_ptr<RenderCallback> callback;
    std::unique_ptr<PipeWireStream> stream;
    bool running = false;
    AudioObjectId source = 0;  // the aggregate device whose capture the unit plays
    bool triggered = false;    // the stream runs only when the source's capture stream runs it
};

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
    explicit CallScope(PipeWireAudioHardware& layer) : generation_(layer.generation_), graph_(layer.graph_.get()) {
        if (graph_ != nullptr) graph_->lock();
    }
    ~CallScope() {
        if (graph_ != nullptr) graph_->unlock();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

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
    explicit Locked(PipeWireGraph& graph) : graph_(graph) { graph_.lock(); }
    ~Locked() { graph_.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    PipeWireGraph& graph_;
};

PipeWireAudioHardware::PipeWireAudioHardware() : PipeWireAudioHardware(Options{}) {}

PipeWireAudioHardware::PipeWireAudioHardware(Options options)
    : options_(std::move(options)), snapshot_(std::make_unique<Snapshot>()) {
    if (!options_.identity) options_.identity = std::make_shared<ApplicationIdentity>();
    auto connected = PipeWireGraph::connect(options_.timeout);
    if (connected.ok()) {
        adopt(std::move(*connected.value));
    } else {
        serverLost_ = true;
    }
    reconnector_ = std::thread([this] { reconnectWhileLost(); });
}

PipeWireAudioHardware::~PipeWireAudioHardware() {
    {
        std::lock_guard<std::mutex> guard(reconnectMutex_);
        closing_ = true;
    }
    reconnectWake_.notify_all();
    reconnector_.join();
    std::unique_lock<std::shared_mutex> generation(generation_);
    if (!graph_) return;
    Locked lock(*graph_);
    graph_->setChangeHandler(nullptr);
    for (auto& [id, unit] : units_) teardownUnit(*unit);
    units_.clear();
    for (auto& [id, aggregate] : aggregates_) {
        stopAggregate(*aggregate);
        aggregate->stream.reset();
    }
    aggregates_.clear();
    for (auto& [id, tap] : taps_) {
        releaseTapStreams(*tap);
        graph_->destroyAdapterNode(tap->nodeId, options_.timeout);
    }
    taps_.clear();
    if (graph_->isConnected()) graph_->roundtrip(options_.timeout);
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
        reconnectWake_.wait(guard, [this] { return closing_ || serverLost_; });
        if (closing_) return;
        guard.unlock();
        auto connected = PipeWireGraph::connect(options_.timeout);
        guard.lock();
        if (closing_) return;
        if (!connected.ok()) {
            reconnectWake_.wait_for(guard, delay, [this] { return closing_; });
            delay = std::min(delay * 2, kLongestDelay);
            continue;
        }
        serverLost_ = false;
        delay = kFirstDelay;
        guard.unlock();
        adopt(std::move(*connected.value));
        guard.lock();
    }
}

// Makes `fresh` the graph every call works on. What lived on the previous (lost) graph is gone on
// the server too: its handles name nothing from now on, and its streams run no callback again.
void PipeWireAudioHardware::adopt(std::unique_ptr<PipeWireGraph> fresh) {
    std::unique_lock<std::shared_mutex> generation(generation_);
    if (graph_) {
        Locked lock(*graph_);
        graph_->setChangeHandler(nullptr);
        forgetLostGraphObjects();
    }
    graph_ = std::move(fresh);
    Locked lock(*graph_);
    Snapshot previous = std::move(*snapshot_);
    *snapshot_ = buildSnapshot();
    graph_->setChangeHandler([this] { onGraphChanged(); });
    notifyDifferences(previous, *snapshot_);
}

void PipeWireAudioHardware::forgetLostGraphObjects() {
    for (auto& [id, aggregate] : aggregates_) {
        aggregate->stream->setFollower(nullptr);
        aggregate->stream->setCaptureProcedure(nullptr);
    }
    for (auto& [id, unit] : units_) {
        if (unit->stream) unit->stream->setRenderCallback(nullptr);
    }
    units_.clear();
    aggregates_.clear();
    taps_.clear();
    bufferFrames_.clear();
    outputClients_.clear();
    // A restarted server counts its serials from the start again.
    processIds_.clear();
    deviceIds_.clear();
    streamIds_.clear();
}

PipeWireAudioHardware::PlaybackStream* PipeWireAudioHardware::findUnit(const CallScope& scope, OutputUnitId unit) {
    if (!scope.hasGraph()) return nullptr;
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : it->second.get();
}

// --- Model --------------------------------------------------------------------------------------

// Stable per application, so the session manager's per-node state stays bounded; a suffix only
// while another of our taps holds the name.
std::string PipeWireAudioHardware::tapNodeName(const std::string& displayName) const {
    const std::string base = kTapNodePrefix + sanitizedName(displayName);
    auto taken = [&](const std::string& name) {
        return std::any_of(taps_.begin(), taps_.end(),
                           [&](const auto& entry) { return entry.second->nodeName == name; });
    };
    std::string name = base;
    for (int suffix = 2; taken(name); ++suffix) name = base + "." + std::to_string(suffix);
    return name;
}

AudioObjectId PipeWireAudioHardware::idFor(std::map<std::uint64_t, AudioObjectId>& ids, std::uint64_t serial) {
    auto [it, inserted] = ids.try_emplace(serial, 0);
    if (inserted) it->second = nextObjectId_++;
    return it->second;
}

std::uint32_t PipeWireAudioHardware::graphRate() const {
    auto forced = parseInteger(graph_->setting("clock.force-rate"));
    if (forced && *forced > 0) return static_cast<std::uint32_t>(*forced);
    auto rate = parseInteger(graph_->setting("clock.rate"));
    return rate && *rate > 0 ? static_cast<std::uint32_t>(*rate) : kDefaultRate;
}

std::string PipeWireAudioHardware::latencyProperty(std::uint32_t frames) const {
    return std::to_string(frames) + "/" + std::to_string(graphRate());
}

PipeWireAudioHardware::Snapshot PipeWireAudioHardware::buildSnapshot() {
    Snapshot snapshot;
    snapshot.connected = graph_->isConnected();
    if (!snapshot.connected) return snapshot;
    std::set<std::uint32_t> tapNodes;
    for (const auto& [id, tap] : taps_) tapNodes.insert(tap->nodeId);

    std::map<std::uint32_t, std::vector<const PipeWireGraph::Node*>> streamsByClient;
    for (const auto& [id, node] : graph_->nodes()) {
        // Only once its info (with the client's full properties) is in: identity never changes later.
        if (node->mediaClass == "Stream/Output/Audio" && node->clientId != 0 && node->infoSeen) {
            streamsByClient[node->clientId].push_back(node.get());
        }
    }
    // A client that has had an output stream stays a process while it is connected, with the
    // properties of its streams: a player that closes its stream on pause is paused, not gone.
    for (auto it = outputClients_.begin(); it != outputClients_.end();) {
        it = graph_->clients().count(it->first) == 0 ? outputClients_.erase(it) : std::next(it);
    }
    for (const auto& [clientId, nodes] : streamsByClient) {
        if (graph_->clients().count(clientId) != 0) outputClients_[clientId] = nodes.front()->props;
    }
    for (const auto& [clientId, client] : graph_->clients()) {
        auto streamProps = outputClients_.find(clientId);
        if (streamProps == outputClients_.end()) continue;
        ProcessRecord process;
        process.id = idFor(processIds_, client->serial != 0 ? client->serial : clientId);
        process.clientId = clientId;
        process.props = client->props;
        for (const auto& [key, value] : streamProps->second) process.props[key] = value;
        process.pid = clientPid(client->props);
        if (auto streams = streamsByClient.find(clientId); streams != streamsByClient.end()) {
            for (const auto* node : streams->second) {
                bool corked = lookup(node->props, "pulse.corked").value_or("false") == "true";
                if (node->running && !corked) process.running = true;
            }
        }
        snapshot.processes.push_back(std::move(process));
    }

    std::optional<std::string> defaultName;
    if (auto value = graph_->defaultMetadata(0, "default.audio.sink")) defaultName = jsonName(*value);
    for (const auto& [id, node] : graph_->nodes()) {
        if (node->mediaClass != "Audio/Sink" || tapNodes.count(id) != 0) continue;
        auto name = lookup(node->props, PW_KEY_NODE_NAME);
        if (!name || name->rfind(kTapNodePrefix, 0) == 0) continue;
        DeviceRecord device;
        device.id = idFor(deviceIds_, node->serial != 0 ? node->serial : id);
        device.streamId = idFor(streamIds_, node->serial != 0 ? node->serial : id);
        device.nodeId = id;
        device.serial = node->serial;
        device.name = *name;
        device.description = lookup(node->props, PW_KEY_NODE_DESCRIPTION)
                                 .value_or(lookup(node->props, PW_KEY_NODE_NICK).value_or(*name));
        if (auto positions = lookup(node->props, "audio.position")) device.positions = parsePositions(*positions);
        auto channels = parseInteger(lookup(node->props, PW_KEY_AUDIO_CHANNELS));
        if (channels && *channels > 0 && *channels <= 64) {
            device.channels = static_cast<std::uint32_t>(*channels);
        } else if (!device.positions.empty()) {
            device.channels = static_cast<std::uint32_t>(device.positions.size());
        }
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
    moveStreamsIntoTaps();
    notifyDifferences(previous, *snapshot_);
    if (!graph_->isConnected()) {
        {
            std::lock_guard<std::mutex> guard(reconnectMutex_);
            serverLost_ = true;
        }
        reconnectWake_.notify_all();
    }
}

void PipeWireAudioHardware::notifyDifferences(const Snapshot& before, const Snapshot& after) {
    for (const auto& change : Snapshot::changes(before, after)) notify(change.object, change.property);
}

void PipeWireAudioHardware::notify(AudioObjectId object, HardwareProperty property) {
    std::vector<Registration> matching;
    {
        std::lock_guard<std::mutex> guard(registrationsMutex_);
        for (const auto& registration : registrations_) {
            if (registration.object == object && registration.property == property) matching.push_back(registration);
        }
    }
    for (auto& registration : matching) {
        auto listener = registration.listener;
        registration.queue([listener, object, property] { (*listener)(object, property); });
    }
}

// Streams of tapped processes go into their tap, also the ones they open later.
void PipeWireAudioHardware::moveStreamsIntoTaps() {
    if (taps_.empty() || !graph_->isConnected()) return;
    for (auto& [tapId, tap] : taps_) {
        for (auto it = tap->movedNodes.begin(); it != tap->movedNodes.end();) {
            it = graph_->nodes().count(*it) == 0 ? tap->movedNodes.erase(it) : std::next(it);
        }
        if (tap->pids.empty() && tap->clientIds.empty()) continue;
        for (const auto& [nodeId, node] : graph_->nodes()) {
            if (node->mediaClass != "Stream/Output/Audio" || tap->movedNodes.count(nodeId) != 0) continue;
            if (lookup(node->props, PW_KEY_NODE_NAME).value_or("").rfind(kOwnNodePrefix, 0) == 0) continue;
            bool belongs = tap->clientIds.count(node->clientId) != 0;
            if (!belongs) {
                auto client = graph_->clients().find(node->clientId);
                if (client != graph_->clients().end()) {
                    auto pid = clientPid(client->second->props);
                    belongs = pid && tap->pids.count(*pid) != 0;
                }
            }
            if (!belongs) continue;
            // By name, not by serial: WirePlumber 0.4 remembers a serial target for every stream
            // with the same role or application, and would send other applications into the tap.
            if (graph_->setDefaultMetadata(nodeId, "target.object", "Spa:String", tap->nodeName) ==
                hardware_status::noError) {
                tap->movedNodes.insert(nodeId);
            }
        }
    }
}

// Deleting the entry returns each stream to its own target or the default sink, and makes the
// session manager forget the tap as the stream's remembered target.
void PipeWireAudioHardware::releaseTapStreams(TapSink& tap) {
    tap.pids.clear();
    tap.clientIds.clear();
    for (std::uint32_t nodeId : tap.movedNodes) {
        if (graph_->nodes().count(nodeId) == 0) continue;
        graph_->setDefaultMetadata(nodeId, "target.object", nullptr, std::nullopt);
        // The session manager may have pinned the stream to the tap by id as well.
        if (graph_->defaultMetadata(nodeId, "target.node") == std::to_string(tap.nodeId)) {
            graph_->setDefaultMetadata(nodeId, "target.node", nullptr, std::nullopt);
        }
    }
    tap.movedNodes.clear();
}

const PipeWireAudioHardware::ProcessRecord* PipeWireAudioHardware::findProcess(AudioObjectId id) const {
    for (const auto& process : snapshot_->processes) {
        if (process.id == id) return &process;
    }
    return nullptr;
}

const PipeWireAudioHardware::DeviceRecord* PipeWireAudioHardware::findDevice(AudioObjectId id) const {
    for (const auto& device : snapshot_->devices) {
        if (device.id == id) return &device;
    }
    return nullptr;
}

const PipeWireAudioHardware::DeviceRecord* PipeWireAudioHardware::findDeviceByStream(AudioObjectId stream) const {
    for (const auto& device : snapshot_->devices) {
        if (device.streamId == stream) return &device;
    }
    return nullptr;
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
    const ProcessRecord* record = findProcess(process);
    if (record == nullptr) return Result::failure(hardware_status::badObject);
    if (!record->pid) return Result::failure(hardware_status::unknownProperty);
    return Result::success(*record->pid);
}

HardwareResult<std::string> PipeWireAudioHardware::processBundleID(AudioObjectId process) {
    using Result = HardwareResult<std::string>;
    Properties props;
    {
        CallScope scope(*this);
        if (!scope.connected()) return Result::failure(hardware_status::notRunning);
        const ProcessRecord* record = findProcess(process);
        if (record == nullptr) return Result::failure(hardware_status::badObject);
        props = record->props;
    }
    std::string bundleID = options_.identity->bundleIdentifier(props);
    if (bundleID.empty()) return Result{hardware_status::noError, std::nullopt};
    return Result::success(std::move(bundleID));
}

HardwareResult<bool> PipeWireAudioHardware::processIsRunningOutput(AudioObjectId process) {
    using Result = HardwareResult<bool>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const ProcessRecord* record = findProcess(process);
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
    return Result::success(kAudioObjectUnknown);
}

HardwareResult<std::string> PipeWireAudioHardware::deviceUID(AudioObjectId device) {
    using Result = HardwareResult<std::string>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const DeviceRecord* record = findDevice(device);
    if (record == nullptr) return Result::failure(hardware_status::badDevice);
    return Result::success(record->name);
}

HardwareResult<std::string> PipeWireAudioHardware::objectName(AudioObjectId object) {
    using Result = HardwareResult<std::string>;
    Properties props;
    {
        CallScope scope(*this);
        if (!scope.connected()) return Result::failure(hardware_status::notRunning);
        if (const DeviceRecord* device = findDevice(object)) return Result::success(device->description);
        const ProcessRecord* process = findProcess(object);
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
    const DeviceRecord* record = findDevice(device);
    if (record == nullptr) return Result::failure(hardware_status::badDevice);
    return Result::success({record->streamId});
}

HardwareResult<AudioStreamFormat> PipeWireAudioHardware::streamVirtualFormat(AudioObjectId stream) {
    using Result = HardwareResult<AudioStreamFormat>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    const DeviceRecord* record = findDeviceByStream(stream);
    if (record == nullptr) return Result::failure(hardware_status::badStream);
    return Result::success(AudioStreamFormat::interleavedFloat32(graphRate(), record->channels));
}

// --- IO buffer size -----------------------------------------------------------------------------

HardwareResult<FrameSizeRange> PipeWireAudioHardware::bufferFrameSizeRange(AudioObjectId device) {
    using Result = HardwareResult<FrameSizeRange>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    if (findDevice(device) == nullptr && aggregates_.count(device) == 0)
        return Result::failure(hardware_status::badDevice);
    auto minimum = parseInteger(graph_->setting("clock.min-quantum"));
    auto maximum = parseInteger(graph_->setting("clock.max-quantum"));
    if (!minimum || !maximum) return Result::failure(hardware_status::unknownProperty);
    return Result::success(FrameSizeRange{static_cast<double>(*minimum), static_cast<double>(*maximum)});
}

HardwareStatus PipeWireAudioHardware::setBufferFrameSize(AudioObjectId device, std::uint32_t frames) {
    CallScope scope(*this);
    if (!scope.connected()) return hardware_status::notRunning;
    if (findDevice(device) == nullptr && aggregates_.count(device) == 0) return hardware_status::badDevice;
    if (frames == 0) return hardware_status::paramError;
    bufferFrames_[device] = frames;
    // Streams read node.latency when they connect; the ones that exist pick the new value up now.
    std::string latency = latencyProperty(frames);
    if (auto aggregate = aggregates_.find(device); aggregate != aggregates_.end()) {
        aggregate->second->stream->setLatency(latency);
    }
    for (auto& [id, unit] : units_) {
        if (unit->device == device && unit->stream) unit->stream->setLatency(latency);
    }
    return hardware_status::noError;
}

HardwareResult<std::uint32_t> PipeWireAudioHardware::bufferFrameSize(AudioObjectId device) {
    using Result = HardwareResult<std::uint32_t>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    if (findDevice(device) == nullptr && aggregates_.count(device) == 0)
        return Result::failure(hardware_status::badDevice);
    if (auto it = bufferFrames_.find(device); it != bufferFrames_.end()) return Result::success(it->second);
    auto quantum = parseInteger(graph_->setting("clock.force-quantum"));
    if (!quantum || *quantum <= 0) quantum = parseInteger(graph_->setting("clock.quantum"));
    if (!quantum || *quantum <= 0) return Result::failure(hardware_status::unknownProperty);
    return Result::success(static_cast<std::uint32_t>(*quantum));
}

// --- Listeners ----------------------------------------------------------------------------------

HardwareStatus PipeWireAudioHardware::addPropertyListener(AudioObjectId object, HardwareProperty property,
                                                          ListenerQueue queue,
                                                          std::shared_ptr<const PropertyListener> listener) {
    if (!queue || !listener || !*listener) return hardware_status::paramError;
    {
        CallScope scope(*this);
        if (!scope.connected()) return hardware_status::notRunning;
        if (property == HardwareProperty::processIsRunningOutput) {
            if (findProcess(object) == nullptr) return hardware_status::badObject;
        } else if (property == HardwareProperty::deviceIsAlive) {
            if (findDevice(object) == nullptr) return hardware_status::badObject;
        } else if (object != kAudioSystemObject) {
            return findProcess(object) != nullptr || findDevice(object) != nullptr ? hardware_status::unknownProperty
                                                                                   : hardware_status::badObject;
        }
    }
    std::lock_guard<std::mutex> guard(registrationsMutex_);
    registrations_.push_back(Registration{object, property, std::move(queue), std::move(listener)});
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::removePropertyListener(AudioObjectId object, HardwareProperty property,
                                                             const std::shared_ptr<const PropertyListener>& listener) {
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
    if (description.exclusive) return Result::failure(hardware_status::unsupportedOperation);
    auto tap = std::make_unique<TapSink>();
    for (AudioObjectId processId : description.processes) {
        const ProcessRecord* process = findProcess(processId);
        if (process == nullptr) return Result::failure(hardware_status::badObject);
        tap->clientIds.insert(process->clientId);
        if (process->pid) tap->pids.insert(*process->pid);
    }
    tap->positions = {"FL", "FR"};
    if (description.kind == ProcessTapDescription::Kind::deviceStream) {
        const DeviceRecord* device = nullptr;
        for (const auto& candidate : snapshot_->devices) {
            if (candidate.name == description.deviceUID) device = &candidate;
        }
        if (device == nullptr) return Result::failure(hardware_status::badDevice);
        if (description.streamIndex != 0) return Result::failure(hardware_status::badStream);
        tap->channels = device->channels;
        tap->positions = device->positions;
    }
    tap->uid = support::Uuid::random().toString();
    tap->nodeName = tapNodeName(description.name);

    Properties props{
        {"factory.name", "support.null-audio-sink"},
        {PW_KEY_NODE_NAME, tap->nodeName},
        {PW_KEY_NODE_DESCRIPTION, description.name},
        // A sink to the streams moved into it, but not of the device class: the session manager
        // never makes it the default output or the fallback for other streams, even when it is
        // the last sink left, and does not link it anywhere by itself.
        {PW_KEY_MEDIA_CLASS, kTapMediaClass},
        {PW_KEY_NODE_AUTOCONNECT, "false"},
        {"state.restore-props", "false"},
        {PW_KEY_AUDIO_CHANNELS, std::to_string(tap->channels)},
        {PW_KEY_NODE_VIRTUAL, "true"},
        {PW_KEY_PRIORITY_SESSION, "0"},
        {PW_KEY_PRIORITY_DRIVER, "1"},
        {"monitor.channel-volumes", "false"},
        {"object.linger", "false"},
        {kSuspendTimeoutKey, "0"},
    };
    if (!tap->positions.empty()) props["audio.position"] = joinPositions(tap->positions);
    auto created = graph_->createAdapterNode(props, options_.timeout);
    if (!created.ok()) return Result::failure(created.status);
    tap->nodeId = *created.value;
    tap->serial = graph_->nodes().at(tap->nodeId)->serial;
    tap->id = nextObjectId_++;
    AudioObjectId id = tap->id;
    taps_[id] = std::move(tap);
    *snapshot_ = buildSnapshot();
    moveStreamsIntoTaps();
    return Result::success(id);
}

HardwareStatus PipeWireAudioHardware::destroyProcessTap(AudioObjectId tapId) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
    auto it = taps_.find(tapId);
    if (it == taps_.end()) return hardware_status::badObject;
    std::unique_ptr<TapSink> tap = std::move(it->second);
    taps_.erase(it);
    if (!graph_->isConnected()) return hardware_status::noError;
    releaseTapStreams(*tap);
    graph_->roundtrip(options_.timeout);
    return graph_->destroyAdapterNode(tap->nodeId, options_.timeout);
}

HardwareResult<std::string> PipeWireAudioHardware::tapUID(AudioObjectId tapId) {
    using Result = HardwareResult<std::string>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    auto it = taps_.find(tapId);
    if (it == taps_.end()) return Result::failure(hardware_status::badObject);
    return Result::success(it->second->uid);
}

HardwareResult<AudioStreamFormat> PipeWireAudioHardware::tapFormat(AudioObjectId tapId) {
    using Result = HardwareResult<AudioStreamFormat>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    auto it = taps_.find(tapId);
    if (it == taps_.end()) return Result::failure(hardware_status::badObject);
    return Result::success(AudioStreamFormat::interleavedFloat32(graphRate(), it->second->channels));
}

// --- Aggregate devices --------------------------------------------------------------------------

HardwareResult<AudioObjectId>
PipeWireAudioHardware::createAggregateDevice(const AggregateDeviceDescription& description) {
    using Result = HardwareResult<AudioObjectId>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    if (description.taps.size() != 1) return Result::failure(hardware_status::unsupportedOperation);
    TapSink* tap = nullptr;
    for (auto& [id, candidate] : taps_) {
        if (candidate->uid == description.taps.front().uid) tap = candidate.get();
    }
    if (tap == nullptr) return Result::failure(hardware_status::badObject);

    auto aggregate = std::make_unique<MonitorCaptureStream>();
    aggregate->id = nextObjectId_++;
    aggregate->tap = tap->id;
    aggregate->group = kRouteGroupPrefix + tap->uid;
    PipeWireStream::Config config;
    config.direction = PipeWireStream::Direction::capture;
    config.channels = tap->channels;
    config.rate = graphRate();
    config.positions = tap->positions;
    config.props = {
        {PW_KEY_NODE_NAME, "com.sorvane.aggregate." + tap->uid},
        {PW_KEY_NODE_DESCRIPTION, description.name},
        {PW_KEY_MEDIA_NAME, description.name},
        {PW_KEY_TARGET_OBJECT, std::to_string(tap->serial)},
        {PW_KEY_STREAM_CAPTURE_SINK, "true"},
        {PW_KEY_NODE_GROUP, aggregate->group},
        {PW_KEY_NODE_DONT_RECONNECT, "true"},
        {"state.restore-target", "false"},
        {"state.restore-props", "false"},
        {kSuspendTimeoutKey, "0"},
    };
    auto stream = PipeWireStream::create(*graph_, config, options_.timeout);
    if (!stream.ok()) return Result::failure(stream.status);
    aggregate->stream = std::move(*stream.value);
    AudioObjectId id = aggregate->id;
    aggregates_[id] = std::move(aggregate);
    return Result::success(id);
}

// A capture stream whose follower plays keeps running (without procedure): it is what runs the follower.
void PipeWireAudioHardware::stopAggregate(MonitorCaptureStream& aggregate) {
    if (aggregate.running == 0) return;
    PlaybackStream* follower = followerOf(aggregate);
    if (follower == nullptr || !follower->running) aggregate.stream->setActive(false);
    aggregate.stream->setCaptureProcedure(nullptr);
    aggregate.running = 0;
}

PipeWireAudioHardware::MonitorCaptureStream* PipeWireAudioHardware::sourceOf(const PlaybackStream& unit) {
    auto it = aggregates_.find(unit.source);
    return it == aggregates_.end() || it->second->follower != unit.id ? nullptr : it->second.get();
}

PipeWireAudioHardware::PlaybackStream* PipeWireAudioHardware::followerOf(const MonitorCaptureStream& aggregate) {
    auto it = units_.find(aggregate.follower);
    return it == units_.end() ? nullptr : it->second.get();
}

HardwareStatus PipeWireAudioHardware::destroyAggregateDevice(AudioObjectId device) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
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

HardwareResult<IOProcId> PipeWireAudioHardware::createIOProc(AudioObjectId device, IOProcedure procedure) {
    using Result = HardwareResult<IOProcId>;
    if (!procedure) return Result::failure(hardware_status::paramError);
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) {
        return Result::failure(findDevice(device) != nullptr ? hardware_status::unsupportedOperation
                                                             : hardware_status::badDevice);
    }
    IOProcId id = nextHandle_++;
    it->second->procedures[id] = std::make_unique<IOProcedure>(std::move(procedure));
    return Result::success(id);
}

HardwareStatus PipeWireAudioHardware::destroyIOProc(AudioObjectId device, IOProcId proc) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    MonitorCaptureStream& aggregate = *it->second;
    if (aggregate.procedures.count(proc) == 0) return hardware_status::badObject;
    if (aggregate.running == proc) stopAggregate(aggregate);
    aggregate.procedures.erase(proc);
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::startDevice(AudioObjectId device, IOProcId proc) {
    CallScope scope(*this);
    if (!scope.connected()) return hardware_status::notRunning;
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    MonitorCaptureStream& aggregate = *it->second;
    auto procedure = aggregate.procedures.find(proc);
    if (procedure == aggregate.procedures.end()) return hardware_status::badObject;
    if (aggregate.running == proc) return hardware_status::noError;
    if (aggregate.running != 0) return hardware_status::illegalOperation;
    if (taps_.count(aggregate.tap) == 0) return hardware_status::badDevice;
    aggregate.stream->setCaptureProcedure(procedure->second.get());
    HardwareStatus status = aggregate.stream->setActive(true);
    if (status != hardware_status::noError) {
        aggregate.stream->setCaptureProcedure(nullptr);
        return status;
    }
    aggregate.running = proc;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::stopDevice(AudioObjectId device, IOProcId proc) {
    CallScope scope(*this);
    if (!scope.hasGraph()) return hardware_status::notRunning;
    auto it = aggregates_.find(device);
    if (it == aggregates_.end()) return hardware_status::badDevice;
    if (it->second->procedures.count(proc) == 0) return hardware_status::badObject;
    if (it->second->running == proc) stopAggregate(*it->second);
    return hardware_status::noError;
}

// --- Output units -------------------------------------------------------------------------------

bool PipeWireAudioHardware::hasOutputUnitComponent() {
    return connectionStatus() == hardware_status::noError;
}

HardwareResult<OutputUnitId> PipeWireAudioHardware::newOutputUnit() {
    using Result = HardwareResult<OutputUnitId>;
    CallScope scope(*this);
    if (!scope.connected()) return Result::failure(hardware_status::notRunning);
    auto unit = std::make_unique<PlaybackStream>();
    unit->id = nextHandle_++;
    OutputUnitId id = unit->id;
    units_[id] = std::move(unit);
    return Result::success(id);
}

HardwareStatus PipeWireAudioHardware::setOutputUnitEnableIO(OutputUnitId unit, AudioUnitScope unitScope,
                                                            std::uint32_t element, bool enable) {
    CallScope scope(*this);
    if (findUnit(scope, unit) == nullptr) return scope.missingObjectStatus();
    bool outputSide = unitScope == AudioUnitScope::output && element == 0;
    bool inputSide = unitScope == AudioUnitScope::input && element == 1;
    if (!outputSide && !inputSide) return hardware_status::paramError;
    if (outputSide != enable) return hardware_status::unsupportedOperation;  // output only, never input
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::setOutputUnitDevice(OutputUnitId unit, AudioObjectId device) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (!graph_->isConnected()) return hardware_status::notRunning;
    if (findDevice(device) == nullptr) return hardware_status::badDevice;
    if (record->stream) return hardware_status::illegalOperation;
    record->device = device;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::setOutputUnitMaximumFramesPerSlice(OutputUnitId unit, std::uint32_t frames) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (frames == 0) return hardware_status::paramError;
    record->maximumFrames = frames;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::setOutputUnitStreamFormat(OutputUnitId unit, const AudioStreamFormat& format) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (!isPlayableFormat(format)) return hardware_status::paramError;
    if (record->stream) return hardware_status::illegalOperation;
    record->format = format;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::setOutputUnitSourceDevice(OutputUnitId unit, AudioObjectId aggregateDevice) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (aggregates_.count(aggregateDevice) == 0) return hardware_status::badDevice;
    if (record->stream) return hardware_status::illegalOperation;
    record->source = aggregateDevice;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::setOutputUnitRenderCallback(OutputUnitId unit, RenderCallback callback) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (record->running) return hardware_status::illegalOperation;
    record->callback = callback ? std::make_unique<RenderCallback>(std::move(callback)) : nullptr;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::initializeOutputUnit(OutputUnitId unit) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (!graph_->isConnected()) return hardware_status::notRunning;
    if (record->stream) return hardware_status::noError;
    if (!record->format) return hardware_status::paramError;
    const DeviceRecord* device = findDevice(record->device);
    if (device == nullptr) return hardware_status::badDevice;

    PipeWireStream::Config config;
    config.direction = PipeWireStream::Direction::playback;
    config.channels = record->format->channelsPerFrame;
    config.rate = static_cast<std::uint32_t>(std::lround(record->format->sampleRate));
    if (device->positions.size() == config.channels) {
        config.positions = device->positions;
    } else if (config.channels == 2) {
        config.positions = {"FL", "FR"};
    } else if (config.channels == 1) {
        config.positions = {"MONO"};
    }
    config.props = {
        {PW_KEY_NODE_NAME, "com.sorvane.output." + std::to_string(record->id)},
        {PW_KEY_NODE_DESCRIPTION, "Zephra Output"},
        {PW_KEY_MEDIA_NAME, "Zephra Output"},
        {PW_KEY_TARGET_OBJECT, device->name},
        {PW_KEY_NODE_DONT_RECONNECT, "true"},
        {"state.restore-target", "false"},
        {"state.restore-props", "false"},
        {kSuspendTimeoutKey, "0"},
    };
    if (auto frames = bufferFrames_.find(record->device); frames != bufferFrames_.end()) {
        config.props[PW_KEY_NODE_LATENCY] = latencyProperty(frames->second);
    }
    // Played right after its source's capture in every cycle, the ring between them adds no
    // quantum: otherwise the graph may run the output first and it plays the previous cycle.
    auto source = aggregates_.find(record->source);
    if (source != aggregates_.end()) config.props[PW_KEY_NODE_GROUP] = source->second->group;
    config.triggered = source != aggregates_.end() && followerOf(*source->second) == nullptr;
    if (config.triggered) source->second->stream->holdUntilFollowerRuns(true);
    auto stream = PipeWireStream::create(*graph_, config, options_.timeout);
    if (!stream.ok()) {
        if (config.triggered) source->second->stream->holdUntilFollowerRuns(false);
        return stream.status;
    }
    record->stream = std::move(*stream.value);
    record->triggered = config.triggered;
    if (record->triggered) source->second->follower = record->id;
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::startOutputUnit(OutputUnitId unit) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    if (!graph_->isConnected()) return hardware_status::notRunning;
    if (!record->stream) return hardware_status::illegalOperation;
    if (record->running) return hardware_status::noError;
    if (findDevice(record->device) == nullptr) return hardware_status::badDevice;
    MonitorCaptureStream* source = record->triggered ? sourceOf(*record) : nullptr;
    if (record->triggered && source == nullptr) return hardware_status::badDevice;  // nothing would run it
    if (source != nullptr) {
        if (source->running == 0 && source->stream->setActive(true) != hardware_status::noError) {
            return hardware_status::illegalOperation;
        }
        source->stream->setFollower(record->stream.get());
    }
    record->stream->setRenderCallback(record->callback.get());
    HardwareStatus status = record->stream->setActive(true);
    if (status != hardware_status::noError) {
        record->stream->setRenderCallback(nullptr);
        if (source != nullptr) releaseFollower(*source);
        return status;
    }
    record->running = true;
    return hardware_status::noError;
}

void PipeWireAudioHardware::stopUnit(PlaybackStream& unit) {
    if (!unit.running) return;
    unit.stream->setActive(false);
    if (MonitorCaptureStream* source = unit.triggered ? sourceOf(unit) : nullptr) {
        // The server takes the stream out of the graph on the roundtrip; until then the graph
        // still waits for it in every cycle, so the capture keeps running it.
        graph_->roundtrip(options_.timeout);
        releaseFollower(*source);
    }
    unit.stream->setRenderCallback(nullptr);
    unit.running = false;
}

// Stops running the follower, and pauses the capture stream when it only ran for the follower.
void PipeWireAudioHardware::releaseFollower(MonitorCaptureStream& aggregate) {
    aggregate.stream->setFollower(nullptr);
    if (aggregate.running == 0) aggregate.stream->setActive(false);
}

HardwareStatus PipeWireAudioHardware::stopOutputUnit(OutputUnitId unit) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    stopUnit(*record);
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::teardownUnit(PlaybackStream& unit) {
    stopUnit(unit);
    if (MonitorCaptureStream* source = unit.triggered ? sourceOf(unit) : nullptr) {
        source->stream->holdUntilFollowerRuns(false);
        source->follower = 0;
    }
    unit.triggered = false;
    unit.stream.reset();
    return hardware_status::noError;
}

HardwareStatus PipeWireAudioHardware::uninitializeOutputUnit(OutputUnitId unit) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    return teardownUnit(*record);
}

HardwareStatus PipeWireAudioHardware::disposeOutputUnit(OutputUnitId unit) {
    CallScope scope(*this);
    PlaybackStream* record = findUnit(scope, unit);
    if (record == nullptr) return scope.missingObjectStatus();
    teardownUnit(*record);
    units_.erase(unit);
    return hardware_status::noError;
}

}  // namespace sorvane
