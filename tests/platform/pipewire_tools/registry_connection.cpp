// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/registry_connection.h"

#include <utility>

namespace sorvane::testing_tools {

// Holds a PipeWire client connection on its own loop thread and passes the registry's additions
// and removals to the listener there. The constructor gives up at the first step that fails,
// leaving later pointers null, and the destructor releases only what was made.
RegistryConnection::RegistryConnection(const char* threadName, Listener listener,
                                       std::initializer_list<const char*> modules)
    : listener_(std::move(listener)) {
    loop_ = pw_thread_loop_new(threadName, nullptr);
    if (loop_ == nullptr) return;
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (context_ == nullptr) return;
    for (const char* module : modules) {
        if (pw_context_load_module(context_, module, nullptr, nullptr) == nullptr) return;
    }
    if (pw_thread_loop_start(loop_) < 0) return;
    // Set only once the thread runs, so stop() never stops a loop that was not started.
    running_ = true;
    pw_thread_loop_lock(loop_);
    core_ = pw_context_connect(context_, nullptr, 0);
    if (core_ != nullptr) {
        registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
        registryEvents_.version = PW_VERSION_REGISTRY_EVENTS;
        registryEvents_.global = &RegistryConnection::onGlobal;
        registryEvents_.global_remove = &RegistryConnection::onGlobalRemove;
        // The lock is still held, so registry_ is set and the listener in place before the first
        // event is handled.
        pw_registry_add_listener(registry_, &registryListener_, &registryEvents_, this);
    }
    pw_thread_loop_unlock(loop_);
}

RegistryConnection::~RegistryConnection() {
    // The thread ends first, then the objects go in reverse order of creation, as each depends on
    // the one before.
    stop();
    if (registry_ != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    if (core_ != nullptr) pw_core_disconnect(core_);
    if (context_ != nullptr) pw_context_destroy(context_);
    if (loop_ != nullptr) pw_thread_loop_destroy(loop_);
}

void RegistryConnection::destroyObject(std::uint32_t id) {
    if (registry_ == nullptr) return;
    pw_thread_loop_lock(loop_);
    pw_registry_destroy(registry_, id);
    pw_thread_loop_unlock(loop_);
}

// Waits for the thread to end, so it must not be called from a listener or with the loop locked. A
// repeated call does nothing.
void RegistryConnection::stop() {
    if (running_) pw_thread_loop_stop(loop_);
    running_ = false;
}

void RegistryConnection::onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                                  const spa_dict* props) {
    static_cast<RegistryConnection*>(data)->listener_.added(id, type, props);
}

void RegistryConnection::onGlobalRemove(void* data, std::uint32_t id) {
    auto* self = static_cast<RegistryConnection*>(data);
    // The removal handler may be left empty, as QuantumRecorder does; the one for additions is
    // called unchecked and must be set.
    if (self->listener_.removed) self->listener_.removed(id);
}

}  // namespace sorvane::testing_tools
