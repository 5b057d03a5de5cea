// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pipewire/pipewire_graph.h"

#include <pipewire/extensions/metadata.h>
#include <pipewire/pipewire.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/support/unicode_text.h"
#include "platform/pipewire/pipewire_properties.h"

namespace sorvane {

namespace {

using pipewire_properties::lookup;

// A null dictionary gives an empty map, so callers can pass an info struct's or a global's props
// straight on. A key that occurs twice keeps its last value.
PipeWireGraph::Properties toProperties(const spa_dict* dict) {
    PipeWireGraph::Properties props;
    if (dict == nullptr) return props;
    const spa_dict_item* item;
    spa_dict_for_each(item, dict) {
        // Clients name themselves: their bytes need not be UTF-8.
        if (item->key != nullptr && item->value != nullptr) {
            props[support::validUtf8(item->key)] = support::validUtf8(item->value);
        }
    }
    return props;
}

// An id or serial; 0 (none) when absent or not a non-negative whole number.
std::uint64_t parseUnsigned(const std::optional<std::string>& text) {
    auto value = pipewire_properties::parseInteger(text);
    return value && *value >= 0 ? static_cast<std::uint64_t>(*value) : 0;
}

// The match is exact, so a node of class "Audio/Source" stays out of nodes(). Ports and links are
// recorded without this test, so they can name a node that nodes() does not hold.
bool isTrackedNodeClass(const std::string& mediaClass) {
    return mediaClass == "Stream/Output/Audio" || mediaClass == "Stream/Input/Audio" || mediaClass == "Audio/Sink";
}

// Each connect() passes through here; the once flag makes pw_init run a single time in the
// process, also when two threads connect at once.
void ensurePipeWireInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { pw_init(nullptr, nullptr); });
}

// Keeps the low 30 bits. roundtrip() and onCoreDone() both pass their numbers through it so that
// the two compare in the same form: 0x40000005 and 5 both give 5.
int sequenceNumber(int seq) {
    return seq & 0x3fffffff;
}

}  // namespace

// PipeWire keeps pointers to the event tables and links the hooks into its own lists, so these
// must stay at one address until the listeners are removed. Holding them here keeps the PipeWire
// struct definitions out of the header.
struct PipeWireGraph::Hooks {
    spa_hook coreListener{};
    spa_hook registryListener{};
    pw_core_events coreEvents{};
    pw_registry_events registryEvents{};
};

// A proxy bound to one global of the registry, with the listener of its events; both go with it.
struct PipeWireGraph::Binding {
    PipeWireGraph* graph = nullptr;
    std::uint32_t id = 0;
    pw_proxy* proxy = nullptr;
    spa_hook listener{};

    Binding() = default;
    // The proxy's listener list points at the hook inside this object, and the callbacks get the
    // object's address as their data, so a copy or move would leave both pointing at the wrong
    // place.
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
    // Virtual because bindings_ owns the derived types through this base. The hook goes first, so
    // destroying the proxy cannot call back into an object that is half gone. It counts on a proxy
    // with the listener attached, which bindGlobal() sees to before it stores a binding.
    virtual ~Binding() {
        spa_hook_remove(&listener);
        pw_proxy_destroy(proxy);
    }
};

struct PipeWireGraph::NodeBinding : Binding {
    static constexpr const char* kType = PW_TYPE_INTERFACE_Node;
    static constexpr std::uint32_t kVersion = PW_VERSION_NODE;
    pw_node_events events{.version = PW_VERSION_NODE_EVENTS, .info = &NodeBinding::onInfo, .param = nullptr};

    static void onInfo(void* data, const pw_node_info* info) {
        auto* self = static_cast<NodeBinding*>(data);
        // The binding keeps the id, not a pointer to the node, and looks the node up on each
        // event; an event for a node that has left the model is dropped.
        auto it = self->graph->nodes_.find(self->id);
        if (it == self->graph->nodes_.end()) return;
        Node& node = *it->second;
        // The props are read only when the server flags them as changed; an event that reports
        // just a new state leaves the stored ones alone.
        if (info->change_mask & PW_NODE_CHANGE_MASK_PROPS) {
            Properties props = toProperties(info->props);
            node.props = std::move(props);
            node.clientId = static_cast<std::uint32_t>(parseUnsigned(lookup(node.props, PW_KEY_CLIENT_ID)));
            // The class from the registry stays when the info carries none.
            if (auto mediaClass = lookup(node.props, PW_KEY_MEDIA_CLASS)) node.mediaClass = *mediaClass;
        }
        node.running = info->state == PW_NODE_STATE_RUNNING;
        // Tells readers that the state and props now come from the node itself and not just from
        // the registry's announcement, with which bindNode() fills the entry.
        node.infoSeen = true;
        self->graph->notifyChange();
    }
};

struct PipeWireGraph::ClientBinding : Binding {
    static constexpr const char* kType = PW_TYPE_INTERFACE_Client;
    static constexpr std::uint32_t kVersion = PW_VERSION_CLIENT;
    pw_client_events events{
        .version = PW_VERSION_CLIENT_EVENTS, .info = &ClientBinding::onInfo, .permissions = nullptr};

    static void onInfo(void* data, const pw_client_info* info) {
        auto* self = static_cast<ClientBinding*>(data);
        auto it = self->graph->clients_.find(self->id);
        if (it == self->graph->clients_.end()) return;
        if (info->change_mask & PW_CLIENT_CHANGE_MASK_PROPS) {
            Properties props = toProperties(info->props);
            // Merged over the stored props, unlike a node's, which are replaced: keys known only
            // from the registry's announcement survive, and a key in both takes the newer value.
            for (auto& [key, value] : props) it->second->props[key] = value;
        }
        self->graph->notifyChange();
    }
};

// Follows the state of every link in the graph: whether the server runs its two nodes in one group.
struct PipeWireGraph::LinkBinding : Binding {
    static constexpr const char* kType = PW_TYPE_INTERFACE_Link;
    static constexpr std::uint32_t kVersion = PW_VERSION_LINK;
    pw_link_events events{.version = PW_VERSION_LINK_EVENTS, .info = &LinkBinding::onInfo};

    static void onInfo(void* data, const pw_link_info* info) {
        auto* self = static_cast<LinkBinding*>(data);
        auto it = self->graph->links_.find(self->id);
        if (it == self->graph->links_.end() || (info->change_mask & PW_LINK_CHANGE_MASK_STATE) == 0) return;
        // A link is in the server's graph from when it is prepared (paused) until it falls back.
        const bool prepared = info->state >= PW_LINK_STATE_PAUSED;
        // Going from paused to active, or between two states below paused, leaves the flag as it
        // is, so the change handler is not run for it.
        if (it->second.prepared == prepared) return;
        it->second.prepared = prepared;
        self->graph->notifyChange();
    }
};

// Not a Binding: it sits in one of two named slots instead of bindings_, and has no destructor
// that lets go of its proxy. Whoever empties a slot must therefore remove the listener and destroy
// the proxy first, as ~PipeWireGraph() and onGlobalRemove() do.
struct PipeWireGraph::MetadataBinding {
    PipeWireGraph* graph = nullptr;
    std::uint32_t id = 0;
    pw_proxy* proxy = nullptr;
    spa_hook listener{};
    pw_metadata_events events{};
    std::map<std::pair<std::uint32_t, std::string>, std::string> values;

    static int onProperty(void* data, std::uint32_t subject, const char* key, const char* type, const char* value) {
        (void)type;
        auto* self = static_cast<MetadataBinding*>(data);
        // Three kinds of event: a null key clears all values of the subject, a null value removes
        // that one key, and anything else sets it. After ("0", "clock.rate", "48000") a null value
        // for the same key makes setting("clock.rate") absent again.
        if (key == nullptr) {
            for (auto it = self->values.begin(); it != self->values.end();) {
                it = it->first.first == subject ? self->values.erase(it) : std::next(it);
            }
        } else if (value == nullptr) {
            self->values.erase({subject, key});
        } else {
            self->values[{subject, key}] = value;
        }
        self->graph->notifyChange();
        return 0;
    }
};

// State that createAdapterNode() waits on. The callbacks run on the loop thread, only record the
// outcome and signal the loop, so that the waiting thread tests its condition again.
struct PipeWireGraph::OwnedNode {
    PipeWireGraph* graph = nullptr;
    pw_proxy* proxy = nullptr;
    spa_hook listener{};
    pw_proxy_events events{};
    std::optional<std::uint32_t> boundId;
    int error = 0;

    static void onBound(void* data, std::uint32_t globalId) {
        auto* self = static_cast<OwnedNode*>(data);
        self->boundId = globalId;
        pw_thread_loop_signal(self->graph->loop_, false);
    }
    static void onError(void* data, int seq, int res, const char* message) {
        (void)seq;
        (void)message;
        auto* self = static_cast<OwnedNode*>(data);
        // A zero result is stored as -EIO because the waiting side takes a nonzero error as the
        // sign of failure.
        self->error = res != 0 ? res : -EIO;
        pw_thread_loop_signal(self->graph->loop_, false);
    }
};

// Carries two listeners on one proxy: the proxy events tell of refusal and removal, the link
// events of the link's state. Both end in settle().
struct PipeWireGraph::OwnedLink {
    PipeWireGraph* graph = nullptr;
    pw_proxy* proxy = nullptr;
    spa_hook proxyListener{};
    spa_hook objectListener{};
    pw_proxy_events proxyEvents{};
    pw_link_events linkEvents{};
    OwnLinkState state = OwnLinkState::pending;

    // Reports only a real change, so a refusal that arrives as an error and then as a removal runs
    // the change handler once.
    void settle(OwnLinkState next) {
        if (state == next) return;
        state = next;
        graph->notifyChange();
    }
    static void onInfo(void* data, const pw_link_info* info) {
        auto* self = static_cast<OwnedLink*>(data);
        // Other states change nothing: a link still negotiating stays pending, and one that falls
        // from active to paused still reads active.
        if (info->state == PW_LINK_STATE_ACTIVE) self->settle(OwnLinkState::active);
        if (info->state == PW_LINK_STATE_ERROR) self->settle(OwnLinkState::failed);
    }
    static void onError(void* data, int seq, int res, const char* message) {
        (void)seq;
        (void)res;
        (void)message;
        static_cast<OwnedLink*>(data)->settle(OwnLinkState::failed);
    }
    static void onRemoved(void* data) { static_cast<OwnedLink*>(data)->settle(OwnLinkState::failed); }
};

HardwareResult<std::unique_ptr<PipeWireGraph>> PipeWireGraph::connect(std::chrono::milliseconds timeout) {
    ensurePipeWireInitialised();
    // The constructor is private, so make_unique cannot be used. When start() fails, the graph is
    // dropped here and its destructor takes down whatever had been set up by then.
    std::unique_ptr<PipeWireGraph> graph(new PipeWireGraph());
    HardwareStatus status = graph->start(timeout);
    if (status != hardware_status::noError) return HardwareResult<std::unique_ptr<PipeWireGraph>>::failure(status);
    return HardwareResult<std::unique_ptr<PipeWireGraph>>::success(std::move(graph));
}

HardwareStatus PipeWireGraph::start(std::chrono::milliseconds timeout) {
    hooks_ = std::make_unique<Hooks>();
    loop_ = pw_thread_loop_new("zephra-pipewire", nullptr);
    if (loop_ == nullptr) return hardware_status::unspecified;
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_),
                              pw_properties_new(PW_KEY_CONFIG_NAME, "client-rt.conf", nullptr), 0);
    if (context_ == nullptr) return hardware_status::unspecified;
    if (pw_thread_loop_start(loop_) < 0) return hardware_status::unspecified;

    // The loop thread is running from here on, so the core, registry and listeners are set up
    // under the lock. No callback gets in between until roundtrip() waits, which releases the lock
    // meanwhile.
    lock();
    core_ = pw_context_connect(context_, nullptr, 0);
    if (core_ == nullptr) {
        unlock();
        return hardware_status::notRunning;
    }
    // Must precede the roundtrips, which return notRunning at once while this is false. Nothing
    // sets it again later: a graph that lost its connection stays disconnected, and a new one has
    // to be made with connect().
    connected_ = true;
    hooks_->coreEvents.version = PW_VERSION_CORE_EVENTS;
    hooks_->coreEvents.done = &PipeWireGraph::onCoreDone;
    hooks_->coreEvents.error = &PipeWireGraph::onCoreError;
    pw_core_add_listener(core_, &hooks_->coreListener, &hooks_->coreEvents, this);

    wakeTimer_ = pw_loop_add_timer(pw_thread_loop_get_loop(loop_), &PipeWireGraph::onWake, this);
    registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
    hooks_->registryEvents.version = PW_VERSION_REGISTRY_EVENTS;
    hooks_->registryEvents.global = &PipeWireGraph::onGlobal;
    hooks_->registryEvents.global_remove = &PipeWireGraph::onGlobalRemove;
    pw_registry_add_listener(registry_, &hooks_->registryListener, &hooks_->registryEvents, this);

    // The first roundtrip delivers the globals (and binds them); the second their info and
    // the metadata values.
    HardwareStatus status = roundtrip(timeout);
    if (status == hardware_status::noError) status = roundtrip(timeout);
    unlock();
    return status;
}

// Must run without the lock and off the loop thread, since stopping the loop joins that thread.
// After the stop no callback can run, so the rest needs no lock. The null checks cover a start()
// that ended early.
PipeWireGraph::~PipeWireGraph() {
    if (loop_ != nullptr) pw_thread_loop_stop(loop_);
    for (auto& [id, owned] : ownedNodes_) {
        spa_hook_remove(&owned->listener);
        pw_proxy_destroy(owned->proxy);
    }
    for (auto& [handle, owned] : ownedLinks_) {
        spa_hook_remove(&owned->objectListener);
        spa_hook_remove(&owned->proxyListener);
        pw_proxy_destroy(owned->proxy);
    }
    if (wakeTimer_ != nullptr) pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), wakeTimer_);
    // Cleared by hand because members are destroyed only after this body, when the core that the
    // proxies belong to would already be gone. The same order holds below: proxies, registry,
    // core, context, and the loop last.
    bindings_.clear();
    for (auto* metadata : {defaultMetadata_.get(), settingsMetadata_.get()}) {
        if (metadata == nullptr) continue;
        spa_hook_remove(&metadata->listener);
        pw_proxy_destroy(metadata->proxy);
    }
    if (registry_ != nullptr) {
        spa_hook_remove(&hooks_->registryListener);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    }
    if (core_ != nullptr) {
        spa_hook_remove(&hooks_->coreListener);
        pw_core_disconnect(core_);
    }
    if (context_ != nullptr) pw_context_destroy(context_);
    if (loop_ != nullptr) pw_thread_loop_destroy(loop_);
}

void PipeWireGraph::lock() {
    pw_thread_loop_lock(loop_);
}
void PipeWireGraph::unlock() {
    pw_thread_loop_unlock(loop_);
}
bool PipeWireGraph::isLoopThread() const {
    return pw_thread_loop_in_thread(loop_);
}

// An empty handler turns the reports off, as notifyChange() tests it before the call.
void PipeWireGraph::setChangeHandler(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
}

// Runs after the model has been updated, so the handler reads the new state. The signal then wakes
// any thread in waitFor() to test its condition again; false means the loop thread does not wait
// for that thread to respond.
void PipeWireGraph::notifyChange() {
    if (changeHandler_) changeHandler_();
    pw_thread_loop_signal(loop_, false);
}

std::optional<std::string> PipeWireGraph::defaultMetadata(std::uint32_t subject, const std::string& key) const {
    if (!defaultMetadata_) return std::nullopt;
    auto it = defaultMetadata_->values.find({subject, key});
    if (it == defaultMetadata_->values.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> PipeWireGraph::setting(const std::string& key) const {
    if (!settingsMetadata_) return std::nullopt;
    auto it = settingsMetadata_->values.find({0, key});
    if (it == settingsMetadata_->values.end()) return std::nullopt;
    return it->second;
}

// Values that are absent, not numbers, zero or negative are passed over. With clock.force-rate "0"
// and clock.rate "44100" the result is 44100; with neither set it is 48000.
std::uint32_t PipeWireGraph::rate() const {
    constexpr std::uint32_t kDefaultRate = 48000;
    auto forced = pipewire_properties::parseInteger(setting("clock.force-rate"));
    if (forced && *forced > 0) return static_cast<std::uint32_t>(*forced);
    auto rate = pipewire_properties::parseInteger(setting("clock.rate"));
    return rate && *rate > 0 ? static_cast<std::uint32_t>(*rate) : kDefaultRate;
}

// The lock is released while waiting and held again on return, so the model may have changed:
// iterators and references taken before the call may no longer hold. The condition is tested
// before the connection, so one already met gives true even when the connection is lost.
bool PipeWireGraph::waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // The loop thread cannot wait for events that it has to deliver itself, so there the condition
    // is tested once and the timeout is not used.
    if (isLoopThread()) return done();
    timespec deadline{};
    // Turned into one absolute deadline, so the many signals that wake the loop early do not
    // lengthen the total wait.
    pw_thread_loop_get_time(loop_, &deadline, std::chrono::duration_cast<std::chrono::nanoseconds>(timeout).count());
    while (!done()) {
        if (!connected_) return false;
        // When time runs out the condition gets a last test, since it may have come true together
        // with the deadline.
        if (pw_thread_loop_timed_wait_full(loop_, &deadline) != 0) return done();
    }
    return true;
}

// Sends a sync and waits for its done event. The server handles requests in order, so everything
// sent earlier has been handled by then, and onCoreDone() has stored a number at least as high as
// the one wanted here.
HardwareStatus PipeWireGraph::roundtrip(std::chrono::milliseconds timeout) {
    if (!connected_) return hardware_status::notRunning;
    int pending = pw_core_sync(core_, PW_ID_CORE, 0);
    if (pending < 0) return hardware_status::notRunning;
    int wanted = sequenceNumber(pending);
    bool done = waitFor([&] { return lastDoneSeq_ >= 0 && lastDoneSeq_ >= wanted; }, timeout);
    // A lost connection is checked again because it can happen during the wait.
    if (!connected_) return hardware_status::notRunning;
    return done ? hardware_status::noError : hardware_status::notRunning;
}

// Only sends the request. The stored values change when the server's event reaches
// MetadataBinding::onProperty(), so a defaultMetadata() call right after this still gives the old
// value.
HardwareStatus PipeWireGraph::setDefaultMetadata(std::uint32_t subject, const std::string& key, const char* type,
                                                 const std::optional<std::string>& value) {
    if (!connected_) return hardware_status::notRunning;
    if (!defaultMetadata_) return hardware_status::unsupportedOperation;
    auto* metadata = reinterpret_cast<pw_metadata*>(defaultMetadata_->proxy);
    int res = pw_metadata_set_property(metadata, subject, key.c_str(), value ? type : nullptr,
                                       value ? value->c_str() : nullptr);
    return res < 0 ? hardware_status::illegalOperation : hardware_status::noError;
}

// The props need a media.class that isTrackedNodeClass() accepts. Another node never enters
// nodes_, and the wait below would run to its end and fail.
HardwareResult<std::uint32_t> PipeWireGraph::createAdapterNode(const Properties& props,
                                                               std::chrono::milliseconds timeout) {
    using Result = HardwareResult<std::uint32_t>;
    if (!connected_) return Result::failure(hardware_status::notRunning);
    std::vector<spa_dict_item> items;
    items.reserve(props.size());
    // The items borrow the strings of props, which outlive the create call.
    for (const auto& [key, value] : props) items.push_back(SPA_DICT_ITEM_INIT(key.c_str(), value.c_str()));
    spa_dict dict = SPA_DICT_INIT(items.data(), static_cast<std::uint32_t>(items.size()));

    auto owned = std::make_unique<OwnedNode>();
    owned->graph = this;
    owned->proxy = static_cast<pw_proxy*>(
        pw_core_create_object(core_, "adapter", PW_TYPE_INTERFACE_Node, PW_VERSION_NODE, &dict, 0));
    if (owned->proxy == nullptr) return Result::failure(hardware_status::illegalOperation);
    owned->events.version = PW_VERSION_PROXY_EVENTS;
    owned->events.bound = &OwnedNode::onBound;
    owned->events.error = &OwnedNode::onError;
    pw_proxy_add_listener(owned->proxy, &owned->listener, &owned->events, owned.get());

    OwnedNode* raw = owned.get();
    // Being bound gives the id, but the registry's announcement that fills nodes_ is a separate
    // event, so both are awaited. A timeout of 500 ms allows up to 5 s here.
    bool ready = waitFor([&] { return raw->error != 0 || (raw->boundId && nodes_.count(*raw->boundId) != 0); },
                         timeout * kCreationTimeouts);
    if (!ready || raw->error != 0) {
        // A refusal (no permission to create nodes, say) is the illegal-operation status; no
        // answer at all means the server is gone or stuck.
        HardwareStatus status =
            connected_ && raw->error != 0 ? hardware_status::illegalOperation : hardware_status::notRunning;
        spa_hook_remove(&raw->listener);
        pw_proxy_destroy(raw->proxy);
        return Result::failure(status);
    }
    std::uint32_t id = *raw->boundId;
    // Only the unique_ptr moves into the map; the object keeps its address, which the listener
    // still uses.
    ownedNodes_[id] = std::move(owned);
    return Result::success(id);
}

// Accepts only nodes in ownedNodes_, so it cannot remove another client's node. The node leaves
// nodes_ when the server's removal arrives at onGlobalRemove(); noError is returned even when that
// does not come within the timeout.
HardwareStatus PipeWireGraph::destroyAdapterNode(std::uint32_t nodeId, std::chrono::milliseconds timeout) {
    auto it = ownedNodes_.find(nodeId);
    if (it == ownedNodes_.end()) return hardware_status::badObject;
    spa_hook_remove(&it->second->listener);
    // A lingering node stays when only its proxy goes.
    if (connected_) pw_registry_destroy(registry_, nodeId);
    pw_proxy_destroy(it->second->proxy);
    ownedNodes_.erase(it);
    if (!connected_) return hardware_status::noError;
    waitFor([&] { return nodes_.count(nodeId) == 0; }, timeout);
    return hardware_status::noError;
}

// Reads just the four node and port ids of `ports`. It does not wait for the server, which is why
// the loop thread may call it: the link starts as pending, and OwnedLink's callbacks report the
// outcome through the change handler.
PipeWireGraph::OwnLinkHandle PipeWireGraph::createOwnLink(const Link& ports, bool lingers) {
    if (!connected_) return 0;
    // Holds the texts that the items point to, so it must live until the create call has returned.
    const std::string values[] = {std::to_string(ports.outputNode), std::to_string(ports.outputPort),
                                  std::to_string(ports.inputNode), std::to_string(ports.inputPort)};
    const spa_dict_item items[] = {
        SPA_DICT_ITEM_INIT(PW_KEY_LINK_OUTPUT_NODE, values[0].c_str()),
        SPA_DICT_ITEM_INIT(PW_KEY_LINK_OUTPUT_PORT, values[1].c_str()),
        SPA_DICT_ITEM_INIT(PW_KEY_LINK_INPUT_NODE, values[2].c_str()),
        SPA_DICT_ITEM_INIT(PW_KEY_LINK_INPUT_PORT, values[3].c_str()),
        SPA_DICT_ITEM_INIT(PW_KEY_OBJECT_LINGER, lingers ? "true" : "false"),
    };
    const spa_dict dict = SPA_DICT_INIT_ARRAY(items);
    auto owned = std::make_unique<OwnedLink>();
    owned->graph = this;
    owned->proxy = static_cast<pw_proxy*>(
        pw_core_create_object(core_, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &dict, 0));
    if (owned->proxy == nullptr) return 0;
    owned->proxyEvents.version = PW_VERSION_PROXY_EVENTS;
    owned->proxyEvents.error = &OwnedLink::onError;
    owned->proxyEvents.removed = &OwnedLink::onRemoved;
    pw_proxy_add_listener(owned->proxy, &owned->proxyListener, &owned->proxyEvents, owned.get());
    owned->linkEvents.version = PW_VERSION_LINK_EVENTS;
    owned->linkEvents.info = &OwnedLink::onInfo;
    pw_proxy_add_object_listener(owned->proxy, &owned->objectListener, &owned->linkEvents, owned.get());
    // Numbered from 1, which leaves 0 free to mean that no link was made. The link's global id
    // cannot serve as the handle, since the server assigns it later.
    const OwnLinkHandle handle = nextOwnLink_++;
    ownedLinks_[handle] = std::move(owned);
    return handle;
}

// An unknown handle reads as failed, so 0 from createOwnLink() and a link already destroyed look
// the same as one the server refused.
PipeWireGraph::OwnLinkState PipeWireGraph::ownLinkState(OwnLinkHandle handle) const {
    auto it = ownedLinks_.find(handle);
    return it == ownedLinks_.end() ? OwnLinkState::failed : it->second->state;
}

void PipeWireGraph::destroyOwnLink(OwnLinkHandle handle) {
    auto it = ownedLinks_.find(handle);
    if (it == ownedLinks_.end()) return;
    // Both listeners go first, so taking the proxy down cannot call settle() and run the change
    // handler for a link its owner is giving up.
    spa_hook_remove(&it->second->objectListener);
    spa_hook_remove(&it->second->proxyListener);
    // A lingering link stays when only its proxy goes; one the server has not announced yet goes
    // with its nodes.
    const std::uint32_t bound = pw_proxy_get_bound_id(it->second->proxy);
    if (connected_ && bound != SPA_ID_INVALID) pw_registry_destroy(registry_, bound);
    pw_proxy_destroy(it->second->proxy);
    ownedLinks_.erase(it);
}

// Each wake is kept as its own entry, because the one timer can hold only a single time; arming it
// afresh picks the earliest, whether or not that is the new one.
void PipeWireGraph::wakeAfter(std::chrono::milliseconds delay) {
    if (wakeTimer_ == nullptr) return;
    wakes_.insert(std::chrono::steady_clock::now() + delay);
    armWakeTimer();
}

void PipeWireGraph::armWakeTimer() {
    if (wakes_.empty()) return;
    // At least 1 ns, because a time of zero would disarm the timer: a wake already past due fires
    // at once instead of being lost. A wake 1.5 s away is 1,500,000,000 ns, split into 1 s and
    // 500,000,000 ns.
    const auto nanoseconds = std::max<std::int64_t>(
        1, std::chrono::duration_cast<std::chrono::nanoseconds>(*wakes_.begin() - std::chrono::steady_clock::now())
               .count());
    timespec value{};
    value.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
    value.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    // Relative and without an interval, so it fires once; onWake() arms it again for the next
    // entry.
    pw_loop_update_timer(pw_thread_loop_get_loop(loop_), wakeTimer_, &value, nullptr, false);
}

void PipeWireGraph::onWake(void* data, std::uint64_t expirations) {
    (void)expirations;
    auto* self = static_cast<PipeWireGraph*>(data);
    // Takes out everything due by now, so wakes that fall together share one report. With wakes at
    // 10, 12 and 50 ms and the timer handled at 13 ms, the first two go and the timer is set for
    // about 37 ms later.
    self->wakes_.erase(self->wakes_.begin(), self->wakes_.upper_bound(std::chrono::steady_clock::now()));
    // Armed before the handler runs; a wakeAfter() call from the handler then simply arms it again
    // with its own entry included.
    self->armWakeTimer();
    self->notifyChange();
}

void PipeWireGraph::onCoreDone(void* data, std::uint32_t id, int seq) {
    auto* self = static_cast<PipeWireGraph*>(data);
    if (id != PW_ID_CORE) return;
    self->lastDoneSeq_ = sequenceNumber(seq);
    // Wakes roundtrip() without running the change handler, as the model itself has not changed.
    pw_thread_loop_signal(self->loop_, false);
}

void PipeWireGraph::onCoreError(void* data, std::uint32_t id, int seq, int res, const char* message) {
    (void)seq;
    (void)message;
    auto* self = static_cast<PipeWireGraph*>(data);
    // Only a broken pipe on the core counts as losing the connection. Other errors just wake the
    // waiting threads, which test their own conditions again.
    if (id == PW_ID_CORE && res == -EPIPE) {
        self->connected_ = false;
        self->notifyChange();
    }
    pw_thread_loop_signal(self->loop_, false);
}

void PipeWireGraph::onGlobal(void* data, std::uint32_t id, std::uint32_t permissions, const char* type,
                             std::uint32_t version, const spa_dict* props) {
    (void)permissions;
    (void)version;
    auto* self = static_cast<PipeWireGraph*>(data);
    // Globals of other types are ignored, as is metadata without a name.
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0) {
        self->bindNode(id, props);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Client) == 0) {
        self->bindClient(id, props);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Port) == 0) {
        self->addPort(id, props);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Link) == 0) {
        self->addLink(id, props);
    } else if (std::strcmp(type, PW_TYPE_INTERFACE_Metadata) == 0) {
        const char* name = props != nullptr ? spa_dict_lookup(props, PW_KEY_METADATA_NAME) : nullptr;
        if (name != nullptr) self->bindMetadata(id, name);
    }
}

// The entry is first filled from the announcement, so the node is visible before its info arrives;
// running stays false until then. It goes into nodes_ before the binding is made, because
// NodeBinding::onInfo() looks it up there.
void PipeWireGraph::bindNode(std::uint32_t id, const spa_dict* props) {
    Properties globalProps = toProperties(props);
    std::string mediaClass = lookup(globalProps, PW_KEY_MEDIA_CLASS).value_or("");
    if (!isTrackedNodeClass(mediaClass)) return;
    auto node = std::make_unique<Node>();
    node->id = id;
    node->serial = parseUnsigned(lookup(globalProps, PW_KEY_OBJECT_SERIAL));
    node->clientId = static_cast<std::uint32_t>(parseUnsigned(lookup(globalProps, PW_KEY_CLIENT_ID)));
    node->mediaClass = mediaClass;
    node->props = std::move(globalProps);
    nodes_[id] = std::move(node);
    bindGlobal<NodeBinding>(id);
    notifyChange();
}

void PipeWireGraph::bindClient(std::uint32_t id, const spa_dict* props) {
    auto client = std::make_unique<Client>();
    client->id = id;
    client->props = toProperties(props);
    client->serial = parseUnsigned(lookup(client->props, PW_KEY_OBJECT_SERIAL));
    clients_[id] = std::move(client);
    bindGlobal<ClientBinding>(id);
    notifyChange();
}

template <typename Subject>
void PipeWireGraph::bindGlobal(std::uint32_t id) {
    auto* proxy = static_cast<pw_proxy*>(pw_registry_bind(registry_, id, Subject::kType, Subject::kVersion, 0));
    // Without a proxy the entry stays in the model with what the registry announced, but gets no
    // updates.
    if (proxy == nullptr) return;
    auto binding = std::make_unique<Subject>();
    binding->graph = this;
    binding->id = id;
    binding->proxy = proxy;
    pw_proxy_add_object_listener(proxy, &binding->listener, &binding->events, binding.get());
    bindings_[id] = std::move(binding);
}

// Ports are not bound: all that the model keeps of them comes with the announcement. A missing
// direction reads as an input, and a missing node id as 0.
void PipeWireGraph::addPort(std::uint32_t id, const spa_dict* props) {
    Properties globalProps = toProperties(props);
    Port port;
    port.id = id;
    port.nodeId = static_cast<std::uint32_t>(parseUnsigned(lookup(globalProps, PW_KEY_NODE_ID)));
    port.output = lookup(globalProps, PW_KEY_PORT_DIRECTION).value_or("") == "out";
    port.channel = lookup(globalProps, PW_KEY_AUDIO_CHANNEL).value_or("");
    port.monitor = lookup(globalProps, PW_KEY_PORT_MONITOR).value_or("") == "true";
    ports_[id] = std::move(port);
    notifyChange();
}

void PipeWireGraph::addLink(std::uint32_t id, const spa_dict* props) {
    Properties globalProps = toProperties(props);
    auto number = [&](const char* key) { return static_cast<std::uint32_t>(parseUnsigned(lookup(globalProps, key))); };
    // The prepared flag starts false and is set by LinkBinding::onInfo() once the server reports
    // the link's state.
    links_[id] = Link{id, number(PW_KEY_LINK_OUTPUT_NODE), number(PW_KEY_LINK_OUTPUT_PORT),
                      number(PW_KEY_LINK_INPUT_NODE), number(PW_KEY_LINK_INPUT_PORT)};
    bindGlobal<LinkBinding>(id);
    notifyChange();
}

void PipeWireGraph::bindMetadata(std::uint32_t id, const std::string& name) {
    std::unique_ptr<MetadataBinding>* slot = name == "default"    ? &defaultMetadata_
                                             : name == "settings" ? &settingsMetadata_
                                                                  : nullptr;
    // Metadata under other names is not followed, and while a slot is taken a second object of the
    // same name is ignored.
    if (slot == nullptr || *slot) return;
    auto binding = std::make_unique<MetadataBinding>();
    binding->graph = this;
    binding->id = id;
    binding->proxy =
        static_cast<pw_proxy*>(pw_registry_bind(registry_, id, PW_TYPE_INTERFACE_Metadata, PW_VERSION_METADATA, 0));
    if (binding->proxy == nullptr) return;
    binding->events.version = PW_VERSION_METADATA_EVENTS;
    binding->events.property = &MetadataBinding::onProperty;
    pw_proxy_add_object_listener(binding->proxy, &binding->listener, &binding->events, binding.get());
    *slot = std::move(binding);
}

void PipeWireGraph::onGlobalRemove(void* data, std::uint32_t id) {
    auto* self = static_cast<PipeWireGraph*>(data);
    bool changed = false;
    // The binding goes before the entry it updates, which also removes its listener and proxy. An
    // id that belongs to nothing in the model falls through all of these and causes no report.
    self->bindings_.erase(id);
    changed |= self->nodes_.erase(id) != 0;
    changed |= self->clients_.erase(id) != 0;
    changed |= self->ports_.erase(id) != 0;
    changed |= self->links_.erase(id) != 0;
    // The metadata slots are not keyed by id, so each is compared. Once emptied, a slot can take a
    // new object of that name from bindMetadata(); until then lookups in it find nothing.
    for (auto* slot : {&self->defaultMetadata_, &self->settingsMetadata_}) {
        if (*slot && (*slot)->id == id) {
            spa_hook_remove(&(*slot)->listener);
            pw_proxy_destroy((*slot)->proxy);
            slot->reset();
            changed = true;
        }
    }
    if (changed) self->notifyChange();
}

}  // namespace sorvane
