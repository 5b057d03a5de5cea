// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records, in the order the server sends them, the objects that appear in and leave the session's
// graph (with a link's nodes): a test sees what came before what, which no later listing shows.
#include <pipewire/pipewire.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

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

    bool started() const { return started_; }
    std::vector<Event> events() const;

private:
    static void onGlobal(void* data, std::uint32_t id, std::uint32_t permissions, const char* type,
                         std::uint32_t version, const spa_dict* props);
    static void onGlobalRemove(void* data, std::uint32_t id);

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    spa_hook registryListener_{};
    pw_registry_events registryEvents_{};
    bool started_ = false;
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

}  // namespace sorvane::testing_tools
