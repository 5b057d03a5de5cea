// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_tap_router.h"

#include <pipewire/pipewire.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <utility>

#include "core/support/uuid.h"
#include "platform/pipewire/pipewire_graph.h"
#include "platform/pipewire/pipewire_own_objects.h"
#include "platform/pipewire/pipewire_properties.h"

namespace sorvane {

namespace {

// A sink: the PulseAudio compatibility server answers a client's new stream only once it is linked
// to a sink, so a routed application that opens a stream must find one. The session manager picks
// the default output and the fallback for other streams by session priority, and every other sink
// (whose priority is at least -1 when it has none) outranks this one.
constexpr const char* kTapMediaClass = "Audio/Sink";
constexpr const char* kTapSessionPriority = "-1000000";
// How often a hand-over waiting for the route's cycles looks at them.
constexpr std::chrono::milliseconds kCycleLook{2};

using pipewire_properties::clientPid;
using pipewire_properties::jsonName;
using pipewire_properties::kConfiguredSinkKey;
using pipewire_properties::kDefaultSinkKey;

std::string joinPositions(const std::vector<std::string>& names) {
    std::string text = "[ ";
    for (const auto& name : names) text += name + " ";
    return text + "]";
}

// A node name from a tap's display name: letters, digits, '.', '-' and '_' kept, the rest '_'.
std::string sanitizedName(const std::string& text) {
    std::string name;
    for (unsigned char c : text) {
        name.push_back(std::isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(std::tolower(c)) : '_');
    }
    return name;
}

}  // namespace

PipeWireTapRouter::PipeWireTapRouter(PipeWireObjectIds& ids, std::chrono::milliseconds timeout)
    : ids_(ids), timeout_(timeout) {}

PipeWireTapRouter::~PipeWireTapRouter() = default;

void PipeWireTapRouter::attach(PipeWireGraph& graph) {
    graph_ = &graph;
    clearedDefault_.reset();
    seenDefault_.reset();
    deletionUnderway_ = false;
}

// The janitor keeps the taps: should they still be there, it destroys them when we end.
void PipeWireTapRouter::forgetLostTaps() {
    for (const auto& [id, tap] : taps_) {
        for (std::uint32_t nodeId : tap->movedNodes) janitor_.forget(nodeId);
    }
    taps_.clear();
    moves_.clear();
    returns_.clear();
}

void PipeWireTapRouter::destroyAll() {
    for (auto& [id, tap] : taps_) {
        releaseStreams(*tap);
        dropAllBridges(*tap);
        // Best effort at shutdown: a sink that stays goes with our client, or the janitor destroys it.
        static_cast<void>(graph_->destroyAdapterNode(tap->nodeId, timeout_));
        if (tap->lingers) janitor_.forgetTap(tap->nodeId);
    }
    taps_.clear();
}

std::string PipeWireTapRouter::nodeNameFor(const std::string& displayName,
                                           const std::function<bool(const std::string&)>& taken) {
    const std::string base = pipewire_own_nodes::kTapSinkPrefix + sanitizedName(displayName);
    std::string name = base;
    for (int suffix = 2; taken(name); ++suffix) name = base + "." + std::to_string(suffix);
    return name;
}

HardwareResult<AudioObjectId> PipeWireTapRouter::create(const ProcessTapDescription& description,
                                                        const PipeWireGraphSnapshot& snapshot) {
    using Result = HardwareResult<AudioObjectId>;
    if (description.exclusive) return Result::failure(hardware_status::unsupportedOperation);
    auto tap = std::make_unique<TapSink>();
    for (AudioObjectId processId : description.processes) {
        const PipeWireGraphSnapshot::Process* process = snapshot.process(processId);
        if (process == nullptr) return Result::failure(hardware_status::badObject);
        tap->clientIds.insert(process->clientId);
        if (process->pid) tap->pids.insert(*process->pid);
    }
    tap->positions = {"FL", "FR"};
    if (description.kind == ProcessTapDescription::Kind::deviceStream) {
        const PipeWireGraphSnapshot::Device* device = nullptr;
        for (const auto& candidate : snapshot.devices) {
            if (candidate.name == description.deviceUID) device = &candidate;
        }
        if (device == nullptr) return Result::failure(hardware_status::badDevice);
        if (description.streamIndex != 0) return Result::failure(hardware_status::badStream);
        tap->channels = device->channels;
        tap->positions = device->positions;
    }
    tap->uid = support::Uuid::random().toString();
    tap->nodeName = nodeNameFor(description.name, [this](const std::string& name) {
        return std::any_of(taps_.begin(), taps_.end(),
                           [&](const auto& entry) { return entry.second->nodeName == name; });
    });

    // A tap outlives us while the janitor runs, so that no application is left unlinked should we be
    // killed. Then it drives the applications alone until they are linked back: asking the latency its
    // route asks keeps them at the quantum they play at now.
    tap->lingers = janitor_.isRunning();
    PipeWireGraph::Properties props{
        {"factory.name", "support.null-audio-sink"},
        {PW_KEY_NODE_NAME, tap->nodeName},
        {PW_KEY_NODE_DESCRIPTION, description.name},
        {PW_KEY_MEDIA_CLASS, kTapMediaClass},
        {PW_KEY_NODE_AUTOCONNECT, "false"},
        {"state.restore-props", "false"},
        {PW_KEY_AUDIO_CHANNELS, std::to_string(tap->channels)},
        {PW_KEY_NODE_VIRTUAL, "true"},
        {PW_KEY_PRIORITY_SESSION, kTapSessionPriority},
        {PW_KEY_PRIORITY_DRIVER, "1"},
        {"monitor.channel-volumes", "false"},
        {"object.linger", tap->lingers ? "true" : "false"},
        {pipewire_own_nodes::kSuspendTimeoutKey, "0"},
    };
    if (!tap->positions.empty()) props["audio.position"] = joinPositions(tap->positions);
    if (auto latency = smallestLatencyBeside(*tap)) props[PW_KEY_NODE_LATENCY] = *latency;
    auto created = graph_->createAdapterNode(props, timeout_);
    if (!created.ok()) return Result::failure(created.status);
    tap->nodeId = *created.value;
    tap->serial = graph_->nodes().at(tap->nodeId)->serial;
    if (props.count(PW_KEY_NODE_LATENCY) != 0) driveOnce(*tap);
    if (tap->lingers) janitor_.rememberTap(tap->nodeId, tap->nodeName);
    tap->id = ids_.next();
    AudioObjectId id = tap->id;
    taps_[id] = std::move(tap);
    return Result::success(id);
}

// The server starts a node's own clock at its default quantum and sets it only while the node
// drives. A tap joins its output's clock group at once and may never drive; should it take over
// later as the driver of its running applications (when we die, or the route's output goes), its
// clock shows that default for up to a cycle before the quantum the tap asks: a rise and fall
// within one cycle, which the audio converter of PipeWire before 1.4 does not survive (the
// application falls silent for good). Linked to itself for a moment, the tap drives once, alone,
// at the latency it asks, and its clock keeps that quantum. Bounded; a tap that does not run in
// time is left as it is.
void PipeWireTapRouter::driveOnce(const TapSink& tap) {
    std::vector<PipeWireGraph::Link> loops;
    const bool portsKnown = graph_->waitFor(
        [&] {
            loops = monitorToInputPairs(tap);
            return loops.size() == tap.channels;
        },
        timeout_);
    if (!portsKnown) return;
    std::vector<PipeWireGraph::OwnLinkHandle> links;
    for (const auto& pair : loops) {
        if (const auto handle = graph_->createOwnLink(pair)) links.push_back(handle);
    }
    static_cast<void>(graph_->waitFor(
        [&] {
            const auto node = graph_->nodes().find(tap.nodeId);
            return node == graph_->nodes().end() || node->second->running ||
                   std::any_of(links.begin(), links.end(), [&](auto handle) {
                       return graph_->ownLinkState(handle) == PipeWireGraph::OwnLinkState::failed;
                   });
        },
        timeout_));
    for (const auto handle : links) graph_->destroyOwnLink(handle);
}

// Each monitor port of the tap, paired with its input port of the same channel.
std::vector<PipeWireGraph::Link> PipeWireTapRouter::monitorToInputPairs(const TapSink& tap) const {
    std::vector<PipeWireGraph::Link> pairs;
    for (const auto& [monitorId, monitor] : graph_->ports()) {
        if (monitor.nodeId != tap.nodeId || !monitor.output || monitor.channel.empty()) continue;
        for (const auto& [inputId, input] : graph_->ports()) {
            if (input.nodeId == tap.nodeId && !input.output && input.channel == monitor.channel) {
                pairs.push_back(PipeWireGraph::Link{0, tap.nodeId, monitorId, tap.nodeId, inputId});
            }
        }
    }
    return pairs;
}

HardwareStatus PipeWireTapRouter::destroy(AudioObjectId tapId) {
    auto it = taps_.find(tapId);
    if (it == taps_.end()) return hardware_status::badObject;
    std::unique_ptr<TapSink> tap = std::move(it->second);
    taps_.erase(it);
    if (!graph_->isConnected()) return hardware_status::noError;
    releaseStreams(*tap);
    dropAllBridges(*tap);
    // The streams' metadata entries are gone on the server before their sink is.
    static_cast<void>(graph_->roundtrip(timeout_));
    const HardwareStatus status = graph_->destroyAdapterNode(tap->nodeId, timeout_);
    if (tap->lingers) janitor_.forgetTap(tap->nodeId);
    return status;
}

HardwareResult<std::string> PipeWireTapRouter::uid(AudioObjectId tap) const {
    using Result = HardwareResult<std::string>;
    const TapSink* sink = find(tap);
    if (sink == nullptr) return Result::failure(hardware_status::badObject);
    return Result::success(sink->uid);
}

HardwareResult<AudioStreamFormat> PipeWireTapRouter::format(AudioObjectId tap) const {
    using Result = HardwareResult<AudioStreamFormat>;
    const TapSink* sink = find(tap);
    if (sink == nullptr) return Result::failure(hardware_status::badObject);
    return Result::success(AudioStreamFormat::interleavedFloat32(graph_->rate(), sink->channels));
}

const PipeWireTapRouter::TapSink* PipeWireTapRouter::find(AudioObjectId tap) const {
    auto it = taps_.find(tap);
    return it == taps_.end() ? nullptr : it->second.get();
}

const PipeWireTapRouter::TapSink* PipeWireTapRouter::findByUid(const std::string& uid) const {
    const TapSink* found = nullptr;
    for (const auto& [id, candidate] : taps_) {
        if (candidate->uid == uid) found = candidate.get();
    }
    return found;
}

bool PipeWireTapRouter::isTapSink(std::uint32_t nodeId, const std::string& nodeName) const {
    if (nodeName.rfind(pipewire_own_nodes::kTapSinkPrefix, 0) == 0) return true;
    return std::any_of(taps_.begin(), taps_.end(), [&](const auto& entry) { return entry.second->nodeId == nodeId; });
}

void PipeWireTapRouter::updateMoves(std::chrono::steady_clock::time_point now) {
    if (graph_ == nullptr) {
        returns_.clear();
        return moves_.clear();
    }
    for (auto it = returns_.begin(); it != returns_.end();) {
        const bool over = now - it->second.since > kMoveSettleLimit || !isReturning(it->first);
        it = over ? returns_.erase(it) : std::next(it);
    }
    for (auto it = moves_.begin(); it != moves_.end();) {
        const auto node = graph_->nodes().find(it->first);
        const bool running = node != graph_->nodes().end() && node->second->running;
        const bool settled = node == graph_->nodes().end() || now - it->second.started > kMoveSettleLimit ||
                             (running && it->second.stopped);
        if (settled) {
            it = moves_.erase(it);
            continue;
        }
        if (!running) it->second.stopped = true;
        ++it;
    }
}

bool PipeWireTapRouter::isMoving(std::uint32_t nodeId) const {
    return moves_.count(nodeId) != 0;
}

void PipeWireTapRouter::startRouting(AudioObjectId tapId, std::function<std::uint64_t()> cycles) {
    auto it = taps_.find(tapId);
    if (it == taps_.end() || it->second->routing) return;
    it->second->routing = true;
    it->second->cycles = std::move(cycles);
    if (graph_->isConnected()) moveStreamsInto(*it->second);
}

std::set<std::uint32_t> PipeWireTapRouter::stopRouting(AudioObjectId tapId) {
    auto it = taps_.find(tapId);
    if (it == taps_.end() || !it->second->routing) return {};
    it->second->routing = false;
    it->second->cycles = nullptr;
    std::set<std::uint32_t> released = it->second->movedNodes;
    if (graph_->isConnected()) releaseMovedStreams(*it->second);
    return released;
}

// Streams of tapped processes go into their tap, also the ones they open later.
void PipeWireTapRouter::moveStreamsIntoTaps() {
    if (taps_.empty() || !graph_->isConnected()) return;
    for (auto& [tapId, tap] : taps_) {
        if (tap->routing) moveStreamsInto(*tap);
    }
}

bool PipeWireTapRouter::belongsTo(const TapSink& tap, const PipeWireGraph::Node& node) const {
    if (tap.clientIds.count(node.clientId) != 0) return true;
    auto client = graph_->clients().find(node.clientId);
    if (client == graph_->clients().end()) return false;
    auto pid = clientPid(client->second->props);
    return pid && tap.pids.count(*pid) != 0;
}

std::optional<std::string> PipeWireTapRouter::latencyOf(AudioObjectId tapId) const {
    const TapSink* tap = find(tapId);
    if (tap == nullptr) return std::nullopt;
    return smallestLatencyBeside(*tap);
}

std::optional<std::string> PipeWireTapRouter::smallestLatencyBeside(const TapSink& tap) const {
    std::optional<std::string> smallest;
    double smallestSeconds = 0.0;
    for (std::uint32_t nodeId : playingBeside(tap)) {
        auto node = graph_->nodes().find(nodeId);
        if (node == graph_->nodes().end()) continue;
        auto latency = node->second->props.find(PW_KEY_NODE_LATENCY);
        if (latency == node->second->props.end()) continue;
        unsigned long frames = 0;
        unsigned long rate = 0;
        if (std::sscanf(latency->second.c_str(), "%lu/%lu", &frames, &rate) != 2 || frames == 0 || rate == 0) continue;
        const double seconds = static_cast<double>(frames) / static_cast<double>(rate);
        if (!smallest || seconds < smallestSeconds) {
            smallest = latency->second;
            smallestSeconds = seconds;
        }
    }
    return smallest;
}

// The tapped processes' output streams, and every node that plays into an output one of them plays
// into (other than the tap): the nodes whose asked latencies set the quantum those streams run at.
std::set<std::uint32_t> PipeWireTapRouter::playingBeside(const TapSink& tap) const {
    std::set<std::uint32_t> streams;
    for (const auto& [nodeId, node] : graph_->nodes()) {
        if (node->mediaClass == "Stream/Output/Audio" && !pipewire_own_nodes::isOwn(node->props) &&
            belongsTo(tap, *node)) {
            streams.insert(nodeId);
        }
    }
    std::set<std::uint32_t> outputs;
    for (const auto& [linkId, link] : graph_->links()) {
        if (streams.count(link.outputNode) != 0 && link.inputNode != tap.nodeId) outputs.insert(link.inputNode);
    }
    // A stream just sent back from a tap plays into no output until the session manager links it
    // again, yet it is about to play there at its own latency.
    for (const auto& [nodeId, way] : returns_) {
        if (streams.count(nodeId) != 0 && isReturning(nodeId)) outputs.insert(way.output);
    }
    std::set<std::uint32_t> group = streams;
    for (const auto& [linkId, link] : graph_->links()) {
        if (outputs.count(link.inputNode) != 0) group.insert(link.outputNode);
    }
    for (const auto& [nodeId, way] : returns_) {
        if (outputs.count(way.output) != 0 && isReturning(nodeId)) group.insert(nodeId);
    }
    return group;
}

// The sink the stream plays into now, if any, leaving out the sinks `passOver` holds for.
std::optional<std::uint32_t> PipeWireTapRouter::sinkPlayedInto(
    std::uint32_t nodeId,
    const std::function<bool(const PipeWireGraph::Link&, const PipeWireGraph::Node&)>& passOver) const {
    for (const auto& [linkId, link] : graph_->links()) {
        if (link.outputNode != nodeId) continue;
        auto input = graph_->nodes().find(link.inputNode);
        if (input == graph_->nodes().end() || input->second->mediaClass != "Audio/Sink") continue;
        if (!passOver(link, *input->second)) return link.inputNode;
    }
    return std::nullopt;
}

// The output (not a tap) the stream plays into now, if any.
std::optional<std::uint32_t> PipeWireTapRouter::outputPlayedInto(std::uint32_t nodeId) const {
    return sinkPlayedInto(nodeId, [this](const PipeWireGraph::Link& link, const PipeWireGraph::Node& sink) {
        return isTapSink(link.inputNode, pipewire_properties::lookup(sink.props, PW_KEY_NODE_NAME).value_or(""));
    });
}

// Sent back from a tap, still there, and not yet linked to an output.
bool PipeWireTapRouter::isReturning(std::uint32_t nodeId) const {
    return returns_.count(nodeId) != 0 && graph_->nodes().count(nodeId) != 0 && !outputPlayedInto(nodeId);
}

void PipeWireTapRouter::moveStreamsInto(TapSink& tap) {
    for (auto it = tap.movedNodes.begin(); it != tap.movedNodes.end();) {
        if (graph_->nodes().count(*it) != 0) {
            ++it;
            continue;
        }
        janitor_.forget(*it);
        tap.origins.erase(*it);
        it = tap.movedNodes.erase(it);
    }
    for (auto it = tap.bridges.begin(); it != tap.bridges.end();) {
        const std::uint32_t nodeId = (it++)->first;
        if (graph_->nodes().count(nodeId) == 0) dropBridges(tap, nodeId);
    }
    if (tap.pids.empty() && tap.clientIds.empty()) return;
    for (const auto& [nodeId, node] : graph_->nodes()) {
        if (node->mediaClass != "Stream/Output/Audio" || tap.movedNodes.count(nodeId) != 0) continue;
        if (pipewire_own_nodes::isOwn(node->props)) continue;
        if (!belongsTo(tap, *node)) continue;
        // A playing stream is bridged into the tap first, and moved once the bridges carry it.
        if (tap.bridges.count(nodeId) == 0 && node->running && playsElsewhere(nodeId, tap, LinkReadiness::Made) &&
            bridgeInto(tap, nodeId)) {
            continue;
        }
        if (awaitsBridges(tap, nodeId)) continue;
        // By name, not by serial: WirePlumber 0.4 remembers a serial target for every stream
        // with the same role or application, and would send other applications into the tap.
        const std::optional<std::uint32_t> origin = outputPlayedInto(nodeId);
        if (graph_->setDefaultMetadata(nodeId, "target.object", "Spa:String", tap.nodeName) ==
            hardware_status::noError) {
            tap.movedNodes.insert(nodeId);
            if (origin) tap.origins[nodeId] = *origin;
            janitor_.remember(nodeId, tap.nodeName);
            if (node->running) moves_[nodeId] = Move{std::chrono::steady_clock::now()};
            // The route is silent until the stream leaves its output, or the hand-over's time is up.
            if (tap.bridges.count(nodeId) != 0) {
                const auto elapsed = std::chrono::steady_clock::now() - tap.handOverStarted;
                graph_->wakeAfter(std::chrono::ceil<std::chrono::milliseconds>(kHandOverLimit - elapsed));
            }
        }
    }
}

void PipeWireTapRouter::keepTapsOutOfTheDefault() {
    if (graph_ == nullptr) return;
    const auto value = graph_->defaultMetadata(0, kDefaultSinkKey);
    if (value != seenDefault_) {
        const std::optional<std::string> before = std::exchange(seenDefault_, value);
        if (!value && deletionUnderway_) {
            deletionUnderway_ = false;
            restoreCrossedDefault(before);
            return;
        }
    }
    const auto name = value ? jsonName(*value) : std::nullopt;
    if (!name || name->rfind(pipewire_own_nodes::kTapSinkPrefix, 0) != 0) {
        clearedDefault_.reset();
        return;
    }
    // Asked once already: the session manager does not write the same choice again.
    if (clearedDefault_ == value) return;
    const auto configured = graph_->defaultMetadata(0, kConfiguredSinkKey);
    if (configured && jsonName(*configured) == name) return;
    if (graph_->setDefaultMetadata(0, kDefaultSinkKey, nullptr, std::nullopt) == hardware_status::noError) {
        clearedDefault_ = value;
        deletionUnderway_ = true;
    }
}

// Our deletion removed `crossed` rather than the tap it was sent for: when that names an output
// device that is still there, it was the session manager's newer choice, and it is written back.
void PipeWireTapRouter::restoreCrossedDefault(const std::optional<std::string>& crossed) {
    if (!crossed || crossed == clearedDefault_) return;
    const auto name = jsonName(*crossed);
    if (!name || !namesOutputDevice(*name)) return;
    static_cast<void>(graph_->setDefaultMetadata(0, kDefaultSinkKey, "Spa:String:JSON", *crossed));
}

bool PipeWireTapRouter::namesOutputDevice(const std::string& name) const {
    return std::any_of(graph_->nodes().begin(), graph_->nodes().end(), [&](const auto& entry) {
        const PipeWireGraph::Node& node = *entry.second;
        return node.mediaClass == "Audio/Sink" && pipewire_properties::isOutputDevice(node.props) &&
               pipewire_properties::lookup(node.props, PW_KEY_NODE_NAME) == name && !isTapSink(entry.first, name);
    });
}

bool PipeWireTapRouter::playsElsewhere(std::uint32_t nodeId, const TapSink& tap, LinkReadiness readiness) const {
    return sinkPlayedInto(nodeId,
                          [&tap, readiness](const PipeWireGraph::Link& link, const PipeWireGraph::Node&) {
                              return link.inputNode == tap.nodeId ||
                                     (readiness == LinkReadiness::Prepared && !link.prepared);
                          })
        .has_value();
}

// Links every output port of the stream to the tap's input port of the same channel; false (and
// nothing linked) when a port has no such partner, as when the stream's channels are not the tap's.
bool PipeWireTapRouter::bridgeInto(TapSink& tap, std::uint32_t nodeId) {
    std::vector<PipeWireGraph::Link> pairs;
    for (const auto& [portId, port] : graph_->ports()) {
        if (port.nodeId != nodeId || !port.output || port.monitor) continue;
        const std::string& channel = port.channel;
        auto partner = std::find_if(graph_->ports().begin(), graph_->ports().end(), [&](const auto& entry) {
            const PipeWireGraph::Port& candidate = entry.second;
            return candidate.nodeId == tap.nodeId && !candidate.output && !channel.empty() &&
                   candidate.channel == channel;
        });
        if (partner == graph_->ports().end()) return false;
        pairs.push_back(PipeWireGraph::Link{0, nodeId, portId, tap.nodeId, partner->first});
    }
    if (pairs.empty()) return false;
    std::vector<PipeWireGraph::OwnLinkHandle> links;
    for (const auto& pair : pairs) {
        const PipeWireGraph::OwnLinkHandle handle = graph_->createOwnLink(pair, tap.lingers);
        if (handle == 0) {
            for (auto made : links) graph_->destroyOwnLink(made);
            return false;
        }
        links.push_back(handle);
    }
    tap.bridges[nodeId] = std::move(links);
    tap.handOverStarted = std::chrono::steady_clock::now();
    graph_->wakeAfter(kHandOverLimit);
    return true;
}

// Until every bridge of the stream is active and has had its cycles to start (or one is refused,
// or the wait is over) the stream stays where it plays.
bool PipeWireTapRouter::awaitsBridges(TapSink& tap, std::uint32_t nodeId) {
    auto bridges = tap.bridges.find(nodeId);
    if (bridges == tap.bridges.end() || !tap.cycles) return false;
    if (std::chrono::steady_clock::now() - tap.handOverStarted >= kHandOverLimit) return false;
    for (auto handle : bridges->second) {
        const auto state = graph_->ownLinkState(handle);
        if (state == PipeWireGraph::OwnLinkState::failed) return false;
        if (state == PipeWireGraph::OwnLinkState::pending) return true;
    }
    const std::uint64_t now = tap.cycles();
    const std::uint64_t activeAt = tap.bridgedAtCycle.emplace(nodeId, now).first->second;
    if (now >= activeAt + kBridgeStartCycles) return false;
    // Cycles report no change: look again shortly.
    graph_->wakeAfter(kCycleLook);
    return true;
}

bool PipeWireTapRouter::isHandingOver(AudioObjectId tapId) const {
    const TapSink* tap = find(tapId);
    if (tap == nullptr || !tap->routing || tap->bridges.empty() || graph_ == nullptr) return false;
    if (std::chrono::steady_clock::now() - tap->handOverStarted >= kHandOverLimit) return false;
    return std::any_of(tap->bridges.begin(), tap->bridges.end(),
                       [&](const auto& entry) { return playsElsewhere(entry.first, *tap, LinkReadiness::Made); });
}

bool PipeWireTapRouter::hasBridges(AudioObjectId tapId) const {
    const TapSink* tap = find(tapId);
    return tap != nullptr && !tap->bridges.empty();
}

void PipeWireTapRouter::dropBridges(AudioObjectId tapId) {
    auto it = taps_.find(tapId);
    if (it == taps_.end()) return;
    dropAllBridges(*it->second);
}

void PipeWireTapRouter::dropAllBridges(TapSink& tap) {
    while (!tap.bridges.empty()) dropBridges(tap, tap.bridges.begin()->first);
}

void PipeWireTapRouter::dropBridges(TapSink& tap, std::uint32_t nodeId) {
    auto it = tap.bridges.find(nodeId);
    if (it == tap.bridges.end()) return;
    if (graph_->isConnected()) {
        for (auto handle : it->second) graph_->destroyOwnLink(handle);
    }
    tap.bridges.erase(it);
    tap.bridgedAtCycle.erase(nodeId);
}

// Deleting the entry returns each stream to its own target or the default sink, and makes the
// session manager forget the tap as the stream's remembered target. Best effort: a stream whose
// entry stays is returned by the session manager once the tap sink is gone.
void PipeWireTapRouter::releaseStreams(TapSink& tap) {
    tap.pids.clear();
    tap.clientIds.clear();
    releaseMovedStreams(tap);
}

void PipeWireTapRouter::releaseMovedStreams(TapSink& tap) {
    for (std::uint32_t nodeId : tap.movedNodes) {
        moves_.erase(nodeId);
        janitor_.forget(nodeId);
        if (graph_->nodes().count(nodeId) == 0) continue;
        auto origin = tap.origins.find(nodeId);
        if (origin != tap.origins.end()) returns_[nodeId] = Return{origin->second, std::chrono::steady_clock::now()};
        static_cast<void>(graph_->setDefaultMetadata(nodeId, "target.object", nullptr, std::nullopt));
        // The session manager may have pinned the stream to the tap by id as well.
        if (graph_->defaultMetadata(nodeId, "target.node") == std::to_string(tap.nodeId)) {
            static_cast<void>(graph_->setDefaultMetadata(nodeId, "target.node", nullptr, std::nullopt));
        }
    }
    tap.movedNodes.clear();
    tap.origins.clear();
}

}  // namespace sorvane
