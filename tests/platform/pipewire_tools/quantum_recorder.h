// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records, through the server's profiler, the quantum of every cycle of every driver and of each node
// it drives, and keeps each node's changes of quantum between the cycles it ran in: a test sees
// whether something made the quantum under a player change while it played.
#include <pipewire/extensions/profiler.h>
#include <pipewire/pipewire.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pipewire_tools/registry_connection.h"

namespace sorvane::testing_tools {

class QuantumRecorder {
public:
    struct Change {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::string fromDriver;  // the drivers of the cycles before and after the change
        std::string toDriver;
    };

    // Connects to the session's server and starts recording; started() says whether a cycle was
    // recorded within a few seconds.
    QuantumRecorder();
    ~QuantumRecorder();
    QuantumRecorder(const QuantumRecorder&) = delete;
    QuantumRecorder& operator=(const QuantumRecorder&) = delete;

    bool started() const;
    // The quantum of the named node's last recorded cycle (as driver or follower); none before its first.
    std::optional<std::uint32_t> quantum(const std::string& node) const;
    // The cycles recorded for the named node.
    std::uint64_t cycles(const std::string& node) const;
    // The changes of the named node's quantum since the last forgetChanges().
    std::vector<Change> changes(const std::string& node) const;
    void forgetChanges();

private:
    struct Node {
        std::uint32_t quantum = 0;
        std::string driver;
        std::uint64_t cycles = 0;
        std::vector<Change> changes;
    };

    void bindProfiler(std::uint32_t id, const char* type);
    static void onProfile(void* data, const spa_pod* pod);
    void record(const std::string& node, const std::string& driver, std::uint32_t quantum);

    pw_proxy* profiler_ = nullptr;
    spa_hook profilerListener_{};
    pw_profiler_events profilerEvents_{};
    mutable std::mutex mutex_;
    std::map<std::string, Node> nodes_;  // node name -> its cycles
    RegistryConnection connection_;      // last: it hands objects over as soon as it is made
};

// The changes as a line of text, each "from (driver) -> to (driver)"; "none" when there are none.
std::string describe(const std::vector<QuantumRecorder::Change>& changes);

}  // namespace sorvane::testing_tools
