// SPDX-License-Identifier: GPL-3.0-or-later
// The graph model's own timing (a state that only time settles is looked at again when asked) and
// what it knows of links other clients make.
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

// A link the session manager makes exists before the server runs its nodes together; the layer
// hands a stream back only once that link is prepared, so it must learn when it is, and that it no
// longer is once the link goes.
TEST(PipeWireGraphTest, ALinkAnotherClientMakesIsKnownPreparedOnceTheServerRunsIt) {
    NullSink from("zephra.test.link.from." + uniqueSuffix(), "Link From");
    NullSink to("zephra.test.link.to." + uniqueSuffix(), "Link To");
    ASSERT_TRUE(from.created() && to.created());
    const auto fromNode = sessionNodeNamed(from.nodeName());
    const auto toNode = sessionNodeNamed(to.nodeName());
    ASSERT_TRUE(fromNode && toNode);
    auto connected = PipeWireGraph::connect(kHangBound);
    ASSERT_TRUE(connected.ok()) << "no PipeWire session";
    PipeWireGraph& graph = **connected.value;
    const auto linkState = [&]() -> std::optional<bool> {
        graph.lock();
        std::optional<bool> prepared;
        for (const auto& [id, link] : graph.links()) {
            if (link.outputNode == fromNode->id && link.inputNode == toNode->id) prepared = link.prepared;
        }
        graph.unlock();
        return prepared;
    };
    const std::string fromPort = from.nodeName() + ":monitor_FL";
    const std::string toPort = to.nodeName() + ":playback_FL";
    ASSERT_TRUE(runCommand({"pw-link", fromPort, toPort}));
    EXPECT_TRUE(waitUntil([&] { return linkState() == std::optional<bool>(true); }, kHangBound))
        << "the link is " << (linkState() ? "known, not prepared" : "unknown");
    ASSERT_TRUE(runCommand({"pw-link", "-d", fromPort, toPort}));
    EXPECT_TRUE(waitUntil([&] { return !linkState(); }, kHangBound)) << "the link stayed";
}

}  // namespace
}  // namespace sorvane::testing_tools
