// SPDX-License-Identifier: GPL-3.0-or-later
#include "pipewire_tools/graph_event_log.h"

#include <cstdlib>
#include <utility>

namespace sorvane::testing_tools {

namespace {

// Keeps every added and removed object the connection reports, in order of arrival, with the two
// end nodes where the object is a link. Appending and reading share one mutex.
std::uint32_t idProperty(const spa_dict* props, const char* key) {
    const char* value = props != nullptr ? spa_dict_lookup(props, key) : nullptr;
    // A missing property gives 0, while "57" gives 57.
    return value != nullptr ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10)) : 0;
}

}  // namespace

GraphEventLog::GraphEventLog()
    : connection_("graph-event-log",
                  {[this](std::uint32_t id, const char* type, const spa_dict* props) {
                       record(Event{true, id, type != nullptr ? type : "", idProperty(props, PW_KEY_LINK_OUTPUT_NODE),
                                    idProperty(props, PW_KEY_LINK_INPUT_NODE)});
                   },
                   [this](std::uint32_t id) {
                       // A removal brings just the id, so its type and ends must be looked up in
                       // the earlier added event.
                       record(Event{false, id, {}, 0, 0});
                   }}) {}

GraphEventLog::~GraphEventLog() = default;

// Returns a copy, which stays unchanged while recording goes on.
std::vector<GraphEventLog::Event> GraphEventLog::events() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
}

void GraphEventLog::record(Event event) {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.push_back(std::move(event));
}

}  // namespace sorvane::testing_tools
