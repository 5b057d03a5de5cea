// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/quantum_recorder.h"

#include <spa/param/profiler.h>
#include <spa/pod/iter.h>
#include <spa/pod/parser.h>

#include <chrono>
#include <thread>

namespace sorvane::testing_tools {

namespace {

// The names of the driver and of its followers, and their quantum (the clock's duration), in one
// profiled cycle.
bool parseCycle(const spa_pod* object, std::vector<std::string>& nodes, std::uint32_t& quantum) {
    // nodes.front() is the driver.
    bool haveDriver = false;
    // Both flags must be set for the cycle to count: without the driver there is no front node,
    // without the clock no quantum.
    bool haveClock = false;
    const spa_pod_prop* prop;
    SPA_POD_OBJECT_FOREACH(reinterpret_cast<const spa_pod_object*>(object), prop) {
        if (prop->key == SPA_PROFILER_clock) {
            int32_t flags = 0;
            int32_t id = 0;
            const char* name = nullptr;
            int64_t nsec = 0;
            spa_fraction rate{};
            int64_t position = 0;
            int64_t duration = 0;
            haveClock = spa_pod_parse_struct(&prop->value, SPA_POD_Int(&flags), SPA_POD_Int(&id), SPA_POD_String(&name),
                                             SPA_POD_Long(&nsec), SPA_POD_Fraction(&rate), SPA_POD_Long(&position),
                                             SPA_POD_Long(&duration)) >= 0;
            // When the parse fails this value is meaningless, but haveClock is then false and the
            // caller drops the cycle.
            quantum = static_cast<std::uint32_t>(duration);
        } else if (prop->key == SPA_PROFILER_driverBlock) {
            int32_t id = 0;
            const char* name = nullptr;
            haveDriver =
                spa_pod_parse_struct(&prop->value, SPA_POD_Int(&id), SPA_POD_String(&name)) >= 0 && name != nullptr;
            // onProfile takes the front entry as the driver, which relies on the driver block
            // coming before the follower blocks in the object.
            if (haveDriver) nodes.emplace_back(name);
        } else if (prop->key == SPA_PROFILER_followerBlock) {
            int32_t id = 0;
            const char* name = nullptr;
            if (spa_pod_parse_struct(&prop->value, SPA_POD_Int(&id), SPA_POD_String(&name)) >= 0 && name != nullptr) {
                nodes.emplace_back(name);
            }
        }
    }
    return haveDriver && haveClock;
}

}  // namespace

// The client side of the profiler interface is a module of its own.
QuantumRecorder::QuantumRecorder()
    : connection_("quantum-recorder",
                  {[this](std::uint32_t id, const char* type, const spa_dict*) { bindProfiler(id, type); }, {}},
                  {PW_EXTENSION_MODULE_PROFILER}) {
    // Without a connection no cycle can arrive, so the wait below would only use up its five
    // seconds.
    if (!connection_.connected()) return;
    // The registry lists the profiler on the first roundtrip; wait (bounded) until a first
    // profiled cycle has arrived.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // The lock is held just for this look and not during the sleep, since record() needs
            // it on the loop thread to add the first node.
            if (!nodes_.empty()) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

QuantumRecorder::~QuantumRecorder() {
    // The loop thread is stopped first so that no profile event runs while the proxy is destroyed.
    // The proxy has to go before connection_ is destroyed, because that disconnects the core it
    // belongs to.
    connection_.stop();
    if (profiler_ != nullptr) pw_proxy_destroy(profiler_);
}

void QuantumRecorder::bindProfiler(std::uint32_t id, const char* type) {
    // Called for each object the registry announces; the first profiler is bound and later ones
    // are ignored.
    if (profiler_ != nullptr || type == nullptr || std::string(type) != PW_TYPE_INTERFACE_Profiler) return;
    profiler_ = static_cast<pw_proxy*>(pw_registry_bind(connection_.registry(), id, type, PW_VERSION_PROFILER, 0));
    if (profiler_ == nullptr) return;
    // The events table and the hook are members because the proxy keeps pointers to them for as
    // long as it listens.
    profilerEvents_.version = PW_VERSION_PROFILER_EVENTS;
    profilerEvents_.profile = &QuantumRecorder::onProfile;
    pw_proxy_add_object_listener(profiler_, &profilerListener_, &profilerEvents_, this);
}

// Runs on the loop thread. One event is a struct that can hold several profiler objects, each a
// cycle; a cycle that cannot be parsed is skipped and the rest are still recorded.
void QuantumRecorder::onProfile(void* data, const spa_pod* pod) {
    auto* self = static_cast<QuantumRecorder*>(data);
    if (!spa_pod_is_struct(pod)) return;
    const void* body = SPA_POD_BODY_CONST(pod);
    const std::uint32_t size = SPA_POD_BODY_SIZE(pod);
    for (auto* object = static_cast<const spa_pod*>(body); spa_pod_is_inside(body, size, object);
         object = static_cast<const spa_pod*>(spa_pod_next(object))) {
        if (!spa_pod_is_object_type(object, SPA_TYPE_OBJECT_Profiler)) continue;
        std::vector<std::string> nodes;
        std::uint32_t quantum = 0;
        if (!parseCycle(object, nodes, quantum)) continue;
        // The list includes the driver, which is thus recorded as driven by itself.
        for (const auto& node : nodes) self->record(node, nodes.front(), quantum);
    }
}

void QuantumRecorder::record(const std::string& name, const std::string& driver, std::uint32_t quantum) {
    std::lock_guard<std::mutex> guard(mutex_);
    Node& node = nodes_[name];
    // A node's first cycle only sets the starting point, so it is no change from 0. Cycles of
    // 1024, 1024 and 512 leave one change, 1024 to 512. A new driver with the same quantum adds no
    // entry.
    if (node.cycles != 0 && node.quantum != quantum)
        node.changes.push_back({node.quantum, quantum, node.driver, driver});
    // Updated after the comparison, which needs the driver and quantum of the cycle before.
    node.driver = driver;
    node.quantum = quantum;
    ++node.cycles;
}

bool QuantumRecorder::started() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // Entries are never removed from nodes_, so once true this stays true.
    return !nodes_.empty();
}

std::optional<std::uint32_t> QuantumRecorder::quantum(const std::string& node) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = nodes_.find(node);
    // find() is used and not operator[], which would add an empty node and make started() true.
    if (it == nodes_.end()) return std::nullopt;
    return it->second.quantum;
}

std::uint64_t QuantumRecorder::cycles(const std::string& node) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = nodes_.find(node);
    return it == nodes_.end() ? 0 : it->second.cycles;
}

std::vector<QuantumRecorder::Change> QuantumRecorder::changes(const std::string& node) const {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = nodes_.find(node);
    // Returns a copy, so the caller can go through it while the loop thread records more.
    return it == nodes_.end() ? std::vector<Change>{} : it->second.changes;
}

void QuantumRecorder::forgetChanges() {
    std::lock_guard<std::mutex> guard(mutex_);
    // Only the changes go: the last quantum and cycle count stay, so a different quantum in the
    // very next cycle is still noticed.
    for (auto& [name, node] : nodes_) node.changes.clear();
}

std::string describe(const std::vector<QuantumRecorder::Change>& changes) {
    std::string text;
    for (const auto& change : changes) {
        // The separator goes before every entry but the first, as in "1024 (a) -> 512 (b); 512 (b)
        // -> 1024 (a)".
        if (!text.empty()) text += "; ";
        text += std::to_string(change.from) + " (" + change.fromDriver + ") -> " + std::to_string(change.to) + " (" +
                change.toDriver + ")";
    }
    return text.empty() ? "none" : text;
}

}  // namespace sorvane::testing_tools
