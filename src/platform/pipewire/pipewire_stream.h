// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One PipeWire stream of F32 interleaved audio, for capture (a tap sink's monitor) or playback
// (an output device), whose real-time process callback runs an IO procedure or a render callback.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_hardware.h"

struct pw_core;
struct pw_stream;
struct spa_io_position;

namespace sorvane {

class PipeWireGraph;

class PipeWireStream {
public:
    enum class Direction {
        capture,
        playback
    };

    struct Config {
        Direction direction = Direction::playback;
        std::map<std::string, std::string> props;  // node.name, target.object, node.group, ...
        std::uint32_t channels = 2;
        std::uint32_t rate = 48000;
        std::vector<std::string> positions;  // channel position names; empty = unpositioned
        // Playback only: the graph never schedules the stream by itself; a capture stream that
        // has it as follower runs it right after each of its own cycles.
        bool triggered = false;
        // On a server connection of its own, closed with the stream. The server names the memory
        // it shares with a connection by ids; after output devices came and went it was seen to
        // name a stream's new buffers by an id the connection still held for other memory, and
        // the stream died with SIGBUS on the data thread. A connection that lives only as long as
        // one stream takes every id it was given with it.
        bool ownConnection = false;
    };

    // Creates and connects an inactive stream (graph lock held, not on the loop thread); waits for
    // the server to set it up or refuse it, up to PipeWireGraph::kCreationTimeouts times `timeout`.
    static HardwareResult<std::unique_ptr<PipeWireStream>> create(PipeWireGraph& graph, const Config& config,
                                                                  std::chrono::milliseconds timeout);
    // Disconnects and destroys the stream (graph lock held); no callback runs afterwards.
    ~PipeWireStream();
    PipeWireStream(const PipeWireStream&) = delete;
    PipeWireStream& operator=(const PipeWireStream&) = delete;

    // Installs what the process callback runs; the pointee must outlive its installation.
    // Clearing waits until a callback in progress has finished.
    void setCaptureProcedure(const IOProcedure* procedure);
    void setRenderCallback(const RenderCallback* callback);
    // Capture only: runs `follower` (a triggered playback stream, or null) after every cycle of
    // this stream. Clearing waits until a cycle in progress has finished.
    void setFollower(PipeWireStream* follower);
    // Capture only: while set, cycles skip the procedure until the follower has run once, so the
    // audio captured before the follower plays does not stay queued ahead of it for good.
    void holdUntilFollowerRuns(bool hold) { holding_.store(hold, std::memory_order_seq_cst); }

    // Playback only: while set, every cycle still runs the render callback (so what it plays from
    // keeps flowing) but plays silence. Takes effect from the next cycle.
    void setSilenced(bool silenced) { silenced_.store(silenced, std::memory_order_release); }
    bool isSilenced() const { return silenced_.load(std::memory_order_acquire); }
    // Playback only: the cycles the stream has played so far.
    std::uint64_t cyclesPlayed() const { return cycles_.load(std::memory_order_acquire); }

    // Starts or pauses the flow of buffers (graph lock held).
    [[nodiscard]] HardwareStatus setActive(bool active);

    // Whether the stream streams (its buffers are in place); read with the graph lock held.
    bool isStreaming() const { return streaming_.load(std::memory_order_acquire); }
    // The node that drives the stream's clock group now; none before the stream has a driver.
    // Read with the graph lock held.
    std::optional<std::uint32_t> driverId() const;
    // Called on the loop thread (lock held) each time the stream starts or stops streaming, and each
    // time it is given another driver; set and cleared with the graph lock held.
    void setStateHandler(std::function<void()> handler) { stateHandler_ = std::move(handler); }

    std::uint32_t channels() const { return channels_; }

private:
    PipeWireStream() = default;
    void processCapture();
    void processPlayback();
    void waitUntilIdle();

    struct Hooks;
    PipeWireGraph* graph_ = nullptr;
    pw_core* core_ = nullptr;  // the stream's own connection, when it has one
    pw_stream* stream_ = nullptr;
    std::unique_ptr<Hooks> hooks_;
    Direction direction_ = Direction::playback;
    std::uint32_t channels_ = 2;
    int state_ = 0;
    const spa_io_position* position_ = nullptr;  // the driver's, as the server last gave it
    std::function<void()> stateHandler_;
    std::atomic<const IOProcedure*> procedure_{nullptr};
    std::atomic<const RenderCallback*> render_{nullptr};
    std::atomic<PipeWireStream*> follower_{nullptr};
    std::atomic<bool> holding_{false};
    std::atomic<bool> hasRun_{false};
    std::atomic<bool> inCallback_{false};
    std::atomic<bool> silenced_{false};
    std::atomic<std::uint64_t> cycles_{0};
    // Set on the loop thread once the stream streams (its buffers are in place), cleared as soon
    // as it leaves that state; the capture thread triggers a follower only while it is set.
    std::atomic<bool> streaming_{false};
    AudioBuffer captureBuffer_{};
    AudioBufferList captureList_{};
    AudioBufferList emptyList_{};
    AudioBuffer renderBuffer_{};
    AudioBufferList renderList_{};
};

}  // namespace sorvane
