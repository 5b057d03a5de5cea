// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/graph_event_log.h"

#include <cstdlib>

namespace sorvane::testing_tools {

namespace {

std::uint32_t idProperty(const spa_dict* props, const char* key) {
    const char* value = props != nullptr ? spa_dict_lookup(props, key) : nullptr;
    return value != nullptr ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : 0;
}

}  // namespace

GraphEventLog::GraphEventLog() {
    loop_ = pw_thread_loop_new("graph-event-log", nullptr);
    if (loop_ == nullptr) return;
    context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
    if (context_ == nullptr || pw_thread_loop_start(loop_) < 0) return;
    pw_thread_loop_lock(loop_);
    core_ = pw_context_connect(context_, nullptr, 0);
    if (core_ != nullptr) {
        registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
        registryEvents_.version = PW_VERSION_REGISTRY_EVENTS;
        registryEvents_.global = &GraphEventLog::onGlobal;
        registryEvents_.global_remove = &GraphEventLog::onGlobalRemove;
        pw_registry_add_listener(registry_, &registryListener_, &registryEvents_, this);
    }
    pw_thread_loop_unlock(loop_);
    started_ = core_ != nullptr;
}

GraphEventLog::~GraphEventLog() {
    if (loop_ != nullptr) pw_thread_loop_stop(loop_);
    if (registry_ != nullptr) pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    if (core_ != nullptr) pw_core_disconnect(core_);
    if (context_ != nullptr) pw_context_destroy(context_);
    if (loop_ != nullptr) pw_thread_loop_destroy(loop_);
}

std::vector<GraphEventLog::Event> GraphEventLog::events() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
}

void GraphEventLog::onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                             const spa_dict* props) {
    auto* self = static_cast<GraphEventLog*>(data);
    std::lock_guard<std::mutex> guard(self->mutex_);
    self->events_.push_back(Event{true, id, type != nullptr ? type : "", idProperty(props, PW_KEY_LINK_OUTPUT_NODE),
                                  idProperty(props, PW_KEY_LINK_INPUT_NODE)});
}

void GraphEventLog::onGlobalRemove(void* data, std::uint32_t id) {
    auto* self = static_cast<GraphEventLog*>(data);
    std::lock_guard<std::mutex> guard(self->mutex_);
    self->events_.push_back(Event{false, id, {}, 0, 0});
}

}  // namespace sorvane::testing_tools
