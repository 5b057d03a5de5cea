// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A connection of a test tool to the session's server on a thread loop of its own, with the graph's
// registry: each object that appears or leaves is handed, on that loop's thread, to the tool.
#include <pipewire/impl-module.h>
#include <pipewire/pipewire.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace sorvane::testing_tools {

class RegistryConnection {
public:
    struct Listener {
        std::function<void(std::uint32_t id, const char* type, const spa_dict* props)> added;
        std::function<void(std::uint32_t id)> removed;  // may be empty
    };

    // Loads the named client-side modules, connects and starts listing; connected() says whether
    // it got that far.
    RegistryConnection(const char* threadName, Listener listener, std::initializer_list<const char*> modules = {});
    ~RegistryConnection();
    RegistryConnection(const RegistryConnection&) = delete;
    RegistryConnection& operator=(const RegistryConnection&) = delete;

    bool connected() const { return core_ != nullptr; }
    // For binding an object from within a listener call.
    pw_registry* registry() const { return registry_; }
    // Asks the server to destroy the object `id` (not from a listener call).
    void destroyObject(std::uint32_t id);
    // Stops the loop: no listener call runs after it, so proxies the tool bound may then be destroyed.
    void stop();

private:
    static void onGlobal(void* data, std::uint32_t id, std::uint32_t permissions, const char* type,
                         std::uint32_t version, const spa_dict* props);
    static void onGlobalRemove(void* data, std::uint32_t id);

    Listener listener_;
    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    spa_hook registryListener_{};
    pw_registry_events registryEvents_{};
    bool running_ = false;
};

}  // namespace sorvane::testing_tools
