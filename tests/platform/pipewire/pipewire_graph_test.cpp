// SPDX-License-Identifier: GPL-3.0-or-later
// The graph model's own timing: a state that only time settles is looked at again when asked.
#include <gtest/gtest.h>

#include <atomic>

#include "pipewire_tools/session_tools.h"
#include "platform/pipewire/pipewire_graph.h"

namespace sorvane::testing_tools {
namespace {

// Each part of the layer asks for its own wake (a bridge's next cycle, a hand-over's end, an output's
// clock); one asked for later must not put off one asked for sooner.
TEST(PipeWireGraphTest, AWakeAskedForSoonComesThoughALaterOneIsAskedAfterIt) {
    auto connected = PipeWireGraph::connect(kHangBound);
    ASSERT_TRUE(connected.ok()) << "no PipeWire session";
    PipeWireGraph& graph = **connected.value;
    std::atomic<int> changes{0};
    graph.lock();
    graph.setChangeHandler([&] { ++changes; });
    graph.wakeAfter(std::chrono::milliseconds(20));
    graph.wakeAfter(std::chrono::hours(1));
    graph.unlock();
    EXPECT_TRUE(waitUntil([&] { return changes.load() > 0; }, kHangBound));
    graph.lock();
    graph.setChangeHandler(nullptr);
    graph.unlock();
}

}  // namespace
}  // namespace sorvane::testing_tools
