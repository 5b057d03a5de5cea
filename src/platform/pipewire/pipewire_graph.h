// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One connection to the PipeWire server on its own thread loop, with a live model of the nodes,
// clients, ports, links and the "default" and "settings" metadata that the audio hardware layer
// reads, and the links this client makes between ports.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/audio_hardware.h"

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_registry;
struct pw_proxy;
struct pw_metadata;
struct spa_dict;
struct spa_source;

namespace sorvane {

class PipeWireGraph {
public:
    using Properties = std::map<std::string, std::string>;

    struct Node {
        std::uint32_t id = 0;
        std::uint64_t serial = 0;
        std::uint32_t clientId = 0;
        std::string mediaClass;
        Properties props;
        bool running = false;
        bool infoSeen = false;
    };

    struct Client {
        std::uint32_t id = 0;
        std::uint64_t serial = 0;
        Properties props;
    };

    struct Port {
        std::uint32_t id = 0;
        std::uint32_t nodeId = 0;
        bool output = false;
        std::string channel;  // audio.channel ("FL", "MONO", ...); empty when unnamed
        bool monitor = false;
    };

    struct Link {
        std::uint32_t id = 0;
        std::uint32_t outputNode = 0;
        std::uint32_t outputPort = 0;
        std::uint32_t inputNode = 0;
        std::uint32_t inputPort = 0;
        // The server has prepared it: from then on its two nodes run in one clock group.
        bool prepared = false;
    };

    // A link this client made: pending until the server reports it active (data flows through
    // it), failed when the server refused or dropped it.
    enum class OwnLinkState {
        pending,
        active,
        failed
    };
    using OwnLinkHandle = std::uint64_t;

    // Connects within `timeout`: the model is complete (nodes, clients and metadata known) when
    // this returns. Fails with notRunning when no server answers.
    static HardwareResult<std::unique_ptr<PipeWireGraph>> connect(std::chrono::milliseconds timeout);
    ~PipeWireGraph();
    PipeWireGraph(const PipeWireGraph&) = delete;
    PipeWireGraph& operator=(const PipeWireGraph&) = delete;

    // The thread-loop lock guards everything below; callbacks on the loop thread hold it already.
    void lock();
    void unlock();
    bool isLoopThread() const;

    // Called on the loop thread (lock held) after any change of the model.
    void setChangeHandler(std::function<void()> handler);

    // --- Model (lock held) ------------------------------------------------------------------
    bool isConnected() const { return connected_; }
    const std::map<std::uint32_t, std::unique_ptr<Node>>& nodes() const { return nodes_; }
    const std::map<std::uint32_t, std::unique_ptr<Client>>& clients() const { return clients_; }
    const std::map<std::uint32_t, Port>& ports() const { return ports_; }
    const std::map<std::uint32_t, Link>& links() const { return links_; }
    // A value of the "default" metadata (subject, key), absent when unset.
    std::optional<std::string> defaultMetadata(std::uint32_t subject, const std::string& key) const;
    // A value of the "settings" metadata for subject 0.
    std::optional<std::string> setting(const std::string& key) const;
    // The graph's sample rate: clock.force-rate, else clock.rate, else 48000.
    std::uint32_t rate() const;

    // --- Operations (lock held, not on the loop thread unless noted) -----------------------
    // Waits until the server has handled everything sent so far.
    [[nodiscard]] HardwareStatus roundtrip(std::chrono::milliseconds timeout);
    // Sets (or with no value deletes) a key of the "default" metadata. Also on the loop thread.
    [[nodiscard]] HardwareStatus setDefaultMetadata(std::uint32_t subject, const std::string& key, const char* type,
                                                    const std::optional<std::string>& value);
    // A loaded server may take longer than one timeout to make an object: that is no failure. A
    // creation waits for the server's real answer, up to this many timeouts (which only a stuck
    // server exceeds), and fails at once when the connection is lost.
    static constexpr int kCreationTimeouts = 10;
    // Creates a node from the adapter factory, owned by this client; waits until it is in the
    // model (up to kCreationTimeouts times `timeout`) and returns its id.
    HardwareResult<std::uint32_t> createAdapterNode(const Properties& props, std::chrono::milliseconds timeout);
    // Destroys a node made by createAdapterNode (also one made to linger) and waits until it left
    // the model.
    [[nodiscard]] HardwareStatus destroyAdapterNode(std::uint32_t nodeId, std::chrono::milliseconds timeout);

    // Links an output port to an input port of the given nodes. The link is owned by this client:
    // it goes with destroyOwnLink, and with the connection should this process die, unless it
    // `lingers`: then it stays until one of its nodes goes. Also on the loop thread; 0 when the
    // request could not be sent.
    OwnLinkHandle createOwnLink(const Link& ports, bool lingers = false);
    OwnLinkState ownLinkState(OwnLinkHandle handle) const;
    // Also on the loop thread; unknown handles are ignored.
    void destroyOwnLink(OwnLinkHandle handle);

    // Reports a change (the change handler runs) once `delay` has passed, so a state that only
    // time settles is looked at again. Every call's wake comes, however many are pending.
    // Also on the loop thread.
    void wakeAfter(std::chrono::milliseconds delay);

    pw_core* core() const { return core_; }
    pw_thread_loop* threadLoop() const { return loop_; }

    // Waits on the loop (lock held) until `done` holds, the connection dies or time is up.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout);

private:
    struct Binding;
    struct NodeBinding;
    struct ClientBinding;
    struct LinkBinding;
    struct MetadataBinding;
    struct OwnedNode;
    struct OwnedLink;

    PipeWireGraph() = default;
    HardwareStatus start(std::chrono::milliseconds timeout);
    void notifyChange();

    static void onCoreDone(void* data, std::uint32_t id, int seq);
    static void onCoreError(void* data, std::uint32_t id, int seq, int res, const char* message);
    static void onGlobal(void* data, std::uint32_t id, std::uint32_t permissions, const char* type,
                         std::uint32_t version, const ::spa_dict* props);
    static void onGlobalRemove(void* data, std::uint32_t id);
    // Binds the global `id` as a `Subject` (a Binding), so its events reach the model.
    template <typename Subject>
    void bindGlobal(std::uint32_t id);
    void bindNode(std::uint32_t id, const ::spa_dict* props);
    void bindClient(std::uint32_t id, const ::spa_dict* props);
    void bindMetadata(std::uint32_t id, const std::string& name);
    void addPort(std::uint32_t id, const ::spa_dict* props);
    void addLink(std::uint32_t id, const ::spa_dict* props);
    static void onWake(void* data, std::uint64_t expirations);
    void armWakeTimer();

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;

    bool connected_ = false;
    int lastDoneSeq_ = -1;
    std::function<void()> changeHandler_;

    std::map<std::uint32_t, std::unique_ptr<Node>> nodes_;
    std::map<std::uint32_t, std::unique_ptr<Client>> clients_;
    std::map<std::uint32_t, std::unique_ptr<Binding>> bindings_;  // by global id
    std::unique_ptr<MetadataBinding> defaultMetadata_;
    std::unique_ptr<MetadataBinding> settingsMetadata_;
    std::map<std::uint32_t, std::unique_ptr<OwnedNode>> ownedNodes_;
    std::map<std::uint32_t, Port> ports_;
    std::map<std::uint32_t, Link> links_;
    std::map<OwnLinkHandle, std::unique_ptr<OwnedLink>> ownedLinks_;
    OwnLinkHandle nextOwnLink_ = 1;
    struct spa_source* wakeTimer_ = nullptr;
    std::multiset<std::chrono::steady_clock::time_point> wakes_;  // pending, the timer set to the first
};

}  // namespace sorvane
