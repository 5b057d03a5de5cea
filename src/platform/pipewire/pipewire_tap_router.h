// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process taps of the PipeWire layer: each one a tap sink (a private null sink of our client),
// and the routing of every output stream of the tapped processes into it, including streams they
// open later, while the tap's route plays. A stream is moved by setting its target.object in the
// "default" metadata to the tap sink's node name; deleting that entry sends it back to its own or
// the default sink.
//
// A stream that plays while it is moved is handed over without a gap: first our own links from its
// ports to the tap's (bridges) carry it into the tap while it still plays straight to its output,
// and only once they carry it is it moved. The session
// manager then unlinks it from its output; its own links to the tap are refused (those ports are
// linked already), and after a few tries it leaves the stream on the bridges. The route plays
// silence while the stream still plays straight to its output (isHandingOver). Sent back, the
// stream keeps its bridges until the route has fallen silent and left the graph (dropBridges).
//
// Should this process die, the taps and bridges outlive it (object.linger) while the metadata
// janitor runs: it takes back the entries and destroys the taps only once the session manager has
// linked every stream back to its output, so no stream is left without a link in between. Without
// a janitor they go with our client.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio_hardware.h"
#include "platform/pipewire/pipewire_graph.h"
#include "platform/pipewire/pipewire_graph_snapshot.h"
#include "platform/pipewire/pipewire_metadata_janitor.h"

namespace sorvane {

class PipeWireGraph;
class PipeWireObjectIds;

class PipeWireTapRouter {
public:
    // A process tap: the null sink a process's output streams are moved into.
    struct TapSink {
        AudioObjectId id = 0;
        std::string uid;  // a UUID made at creation
        std::uint32_t nodeId = 0;
        std::uint64_t serial = 0;
        std::string nodeName;
        std::uint32_t channels = 2;
        std::vector<std::string> positions;
        std::set<std::int32_t> pids;                     // streams of clients with these pids belong in the tap
        std::set<std::uint32_t> clientIds;               // and streams of these clients
        std::set<std::uint32_t> movedNodes;              // the stream nodes whose target.object names the tap
        std::map<std::uint32_t, std::uint32_t> origins;  // moved stream node -> the output it played into
        bool routing = false;                            // the processed path plays: the streams belong in the tap
        bool lingers = false;                            // the tap and its bridges outlive us, left to the janitor
        // stream node -> our links from its ports into the tap, while it is handed over or moved
        std::map<std::uint32_t, std::vector<PipeWireGraph::OwnLinkHandle>> bridges;
        std::chrono::steady_clock::time_point handOverStarted;
        // stream node -> the route's cycle count when its bridges were all active
        std::map<std::uint32_t, std::uint64_t> bridgedAtCycle;
        std::function<std::uint64_t()> cycles;  // the cycles the tap's route has played, while it routes
    };

    // The longest a hand-over waits for its bridges to become active, and the longest the route
    // stays silent for a stream that still plays straight to its output: a session manager that
    // never moves the stream leaves it playing twice rather than the route silent.
    static constexpr std::chrono::milliseconds kHandOverLimit{2000};
    // A new link carries audio only from a later cycle of its stream's client on: the stream is
    // moved once its active bridges had this many cycles of the route to start.
    static constexpr std::uint64_t kBridgeStartCycles = 1;

    // Every call below is made with the graph's loop lock held (the layer's calls hold it, and
    // graph changes arrive on the loop thread with it held); it guards the tap sinks. `ids` hands out
    // the taps' object ids; `timeout` bounds every wait for the server.
    PipeWireTapRouter(PipeWireObjectIds& ids, std::chrono::milliseconds timeout);
    ~PipeWireTapRouter();
    PipeWireTapRouter(const PipeWireTapRouter&) = delete;
    PipeWireTapRouter& operator=(const PipeWireTapRouter&) = delete;

    // The graph the taps are made on from now on (the layer holds the generation exclusively).
    void attach(PipeWireGraph& graph);
    // Waits (bounded by the timeout) until the janitor helper no longer binds the metadata, whose
    // events the server may drop for us meanwhile.
    void awaitJanitor() { janitor_.awaitSettled(timeout_); }
    // The graph was lost, and the tap sinks with it: they are forgotten, and nothing is sent.
    void forgetLostTaps();
    // At shutdown: returns every moved stream and destroys every tap sink.
    void destroyAll();

    // Makes a tap sink for the described processes (looked up in `snapshot`), without moving any
    // stream: the application plays straight to its output until the tap's route plays
    // (startRouting). The graph must be connected.
    HardwareResult<AudioObjectId> create(const ProcessTapDescription& description,
                                         const PipeWireGraphSnapshot& snapshot);
    // Returns the tap's streams to where they would play and destroys its sink.
    [[nodiscard]] HardwareStatus destroy(AudioObjectId tap);
    HardwareResult<std::string> uid(AudioObjectId tap) const;
    // Interleaved 32-bit float at the graph rate, with the tap sink's channels.
    HardwareResult<AudioStreamFormat> format(AudioObjectId tap) const;

    // The route that plays the tap's capture is streaming: from now on the tapped processes'
    // streams are moved into the tap. Also on the loop thread.
    // `cycles` counts the cycles the route plays.
    void startRouting(AudioObjectId tap, std::function<std::uint64_t()> cycles);
    // The route stops playing: the streams go back to where they would play; returns the stream
    // nodes sent back. Also on the loop thread.
    std::set<std::uint32_t> stopRouting(AudioObjectId tap);
    // Whether a stream of the routing tap still plays straight to its output while the tap already
    // hears it: the route must play silence until it does not.
    bool isHandingOver(AudioObjectId tap) const;
    // How far a link must have come to count: made, or also prepared by the server, which then runs
    // its two nodes together (the output's clock drives the stream, whether or not the tap still runs).
    enum class LinkReadiness {
        Made,
        Prepared
    };
    // Whether the stream node is linked to an output device (a sink other than the tap) by a link at
    // least that far.
    bool playsElsewhere(std::uint32_t nodeId, const TapSink& tap, LinkReadiness readiness) const;
    bool hasBridges(AudioObjectId tap) const;
    // Removes the tap's bridges (once its route no longer plays what the tap hears).
    void dropBridges(AudioObjectId tap);

    // Moves every output stream of a tapped process whose tap is routing, and that is not in its
    // tap yet, into it.
    void moveStreamsIntoTaps();

    // With no real output left the session manager makes a tap the default output, and every
    // stream that follows the default would play into another application's route. Such a default
    // is deleted, as the session manager itself does when no sink is left; it names a default again
    // as soon as a real output becomes its choice. A tap the user chose as default stays.
    // The session manager writes its choice only when the choice changes, so a deletion that
    // crosses a newer choice on its way (a fresh output named while the deletion travels) would
    // leave no default for as long as that output stays its choice: that choice is written back.
    // Called after every change of the graph, and so for every change of the default.
    void keepTapsOutOfTheDefault();

    // A stream moved into a tap stops while the session manager relinks it; that is not its
    // application pausing. Such a stream counts as playing until it runs again after the stop (a
    // corked stream never counts), however long the relink takes on a busy machine; only a stream
    // that never runs again is let go, after kMoveSettleLimit. updateMoves is called before each
    // look at the graph.
    static constexpr std::chrono::milliseconds kMoveSettleLimit{10000};
    void updateMoves(std::chrono::steady_clock::time_point now);
    bool isMoving(std::uint32_t nodeId) const;

    // The smallest node.latency ("frames/rate") asked by the tapped processes' output streams and by
    // every node playing into the outputs those streams play into now, or are on their way back to
    // from a tap: the quantum the application plays at now, not only the one it asks. None when none
    // of them asks. A route asks for the same, so it never changes the quantum its application plays
    // at, neither next to it nor on another output, where the application would otherwise fall back
    // to its own latency.
    std::optional<std::string> latencyOf(AudioObjectId tap) const;

    // The tap, by id or by UID; null when there is none.
    const TapSink* find(AudioObjectId tap) const;
    const TapSink* findByUid(const std::string& uid) const;
    // Whether the node is one of our tap sinks (which are never output devices).
    bool isTapSink(std::uint32_t nodeId, const std::string& nodeName) const;

    // The node name for a tap shown as `displayName`: stable per application, so the session
    // manager's per-node state stays bounded; a suffix (".2", ".3", ...) only while a name is taken.
    static std::string nodeNameFor(const std::string& displayName,
                                   const std::function<bool(const std::string&)>& taken);

private:
    bool belongsTo(const TapSink& tap, const PipeWireGraph::Node& node) const;
    std::set<std::uint32_t> playingBeside(const TapSink& tap) const;
    std::optional<std::string> smallestLatencyBeside(const TapSink& tap) const;
    void driveOnce(const TapSink& tap);
    std::vector<PipeWireGraph::Link> monitorToInputPairs(const TapSink& tap) const;
    void releaseStreams(TapSink& tap);
    void releaseMovedStreams(TapSink& tap);
    void moveStreamsInto(TapSink& tap);
    bool awaitsBridges(TapSink& tap, std::uint32_t nodeId);
    bool bridgeInto(TapSink& tap, std::uint32_t nodeId);
    void dropBridges(TapSink& tap, std::uint32_t nodeId);
    void dropAllBridges(TapSink& tap);

    struct Move {
        std::chrono::steady_clock::time_point started;
        bool stopped = false;  // seen not running since the move
    };
    // A stream sent back from a tap, until the session manager has linked it to an output again.
    struct Return {
        std::uint32_t output = 0;  // the output it played into before it was moved
        std::chrono::steady_clock::time_point since;
    };
    std::optional<std::uint32_t>
    sinkPlayedInto(std::uint32_t nodeId,
                   const std::function<bool(const PipeWireGraph::Link&, const PipeWireGraph::Node&)>& passOver) const;
    std::optional<std::uint32_t> outputPlayedInto(std::uint32_t nodeId) const;
    bool isReturning(std::uint32_t nodeId) const;

    PipeWireObjectIds& ids_;
    std::chrono::milliseconds timeout_;
    PipeWireGraph* graph_ = nullptr;
    std::map<AudioObjectId, std::unique_ptr<TapSink>> taps_;
    std::map<std::uint32_t, Move> moves_;      // stream node -> its move into a tap, while it settles
    std::map<std::uint32_t, Return> returns_;  // stream node -> its way back from a tap
    PipeWireMetadataJanitor janitor_;          // takes the moves back should this process die
    void restoreCrossedDefault(const std::optional<std::string>& crossed);
    bool namesOutputDevice(const std::string& name) const;

    std::optional<std::string> clearedDefault_;  // the tap default whose deletion was sent
    std::optional<std::string> seenDefault_;     // the default as last seen
    bool deletionUnderway_ = false;              // sent, and its removal not seen yet
};

}  // namespace sorvane
