// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records, in the order the server sends them, the objects that appear in and leave the session's
// graph (with a link's nodes): a test sees what came before what, which no later listing shows.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "pipewire_tools/registry_connection.h"

namespace sorvane::testing_tools {

class GraphEventLog {
public:
    struct Event {
        bool added = false;  // else removed
        std::uint32_t id = 0;
        std::string type;              // for an added object
        std::uint32_t outputNode = 0;  // for an added link
        std::uint32_t inputNode = 0;
    };

    // Connects to the session's server and records from the moment it has listed the graph.
    GraphEventLog();
    ~GraphEventLog();
    GraphEventLog(const GraphEventLog&) = delete;
    GraphEventLog& operator=(const GraphEventLog&) = delete;

    bool started() const { return connection_.connected(); }
    std::vector<Event> events() const;

private:
    void record(Event event);

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    RegistryConnection connection_;  // last: it hands events over as soon as it is made
};

}  // namespace sorvane::testing_tools
