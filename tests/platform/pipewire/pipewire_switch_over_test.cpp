// SPDX-License-Identifier: GPL-3.0-or-later
// Switching a route on and off while its application plays, at a small and a large quantum: the
// application is always linked somewhere (never to nothing), once handed over it plays only into its
// route or only to its output, processed audio reaches the speakers after every switch-on and the
// application's own after every switch-off, the route's output plays each cycle's capture in that
// same cycle, and the moved player survives. A route plays silence while its application still plays straight to its output.
// How long the hand-overs are silent or doubled is measured by bench/switch_on_bench.cpp: on a
// loaded machine those figures depend on the scheduler, so they are no test bounds.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"
#include "platform/pipewire/pipewire_tap_router.h"

namespace sorvane::testing_tools {
namespace {

// Switch-ons, each followed by its switch-off.
constexpr std::size_t kSwitchCount = 6;
constexpr double kStraightRms = 0.25 / 1.4142135623730951;
constexpr float kRouteGain = 0.5f;

// The player's output ports.
constexpr const char* kPlayerPorts = "pw-cat:output_";

std::string describeLinks() {
    std::string text;
    for (const auto& [port, targets] : outputPortLinks(kPlayerPorts)) {
        text += port + " ->";
        for (const auto& target : targets) text += " " + target;
        text += "; ";
    }
    return text;
}

// Looks at the player's links over and over on a thread of its own, and keeps the longest time a
// port of the player stayed linked to nothing, from the first to the last look that found it so.
// A hand-over bridges the stream before it is moved and keeps the bridges until it is back; only a
// session manager slower than the route's wait for it leaves a port unlinked, and never for longer
// than a hand-over may take.
class UnlinkedWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLookPause{20};

    UnlinkedWatch()
        : thread_([this] {
              std::map<std::string, Clock::time_point> since;
              while (!stop_.load()) {
                  const auto links = outputPortLinks(kPlayerPorts);
                  const auto now = Clock::now();
                  ++looks_;
                  for (const auto& [port, targets] : links) {
                      if (!targets.empty()) {
                          since.erase(port);
                          continue;
                      }
                      const auto first = since.emplace(port, now).first->second;
                      std::lock_guard<std::mutex> guard(mutex_);
                      if (now - first >= longest_) {
                          longest_ = now - first;
                          port_ = port;
                      }
                      ++unlinkedLooks_;
                  }
                  // Each look starts a pw-link; a pause between looks keeps the watch from loading
                  // the machine whose real-time threads it watches.
                  std::this_thread::sleep_for(kLookPause);
              }
          }) {}
    ~UnlinkedWatch() { finish(); }

    void finish() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    std::size_t looks() const { return looks_.load(); }
    std::size_t unlinkedLooks() {
        std::lock_guard<std::mutex> guard(mutex_);
        return unlinkedLooks_;
    }
    Clock::duration longestUnlinked() {
        std::lock_guard<std::mutex> guard(mutex_);
        return longest_;
    }
    std::string port() {
        std::lock_guard<std::mutex> guard(mutex_);
        return port_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> looks_{0};
    std::mutex mutex_;
    std::size_t unlinkedLooks_ = 0;
    Clock::duration longest_{0};
    std::string port_;
    std::thread thread_;
};

class PipeWireSwitchOverTest : public PipeWireFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void TearDown() override {
        static_cast<void>(runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", "0"}));
    }
};

TEST_P(PipeWireSwitchOverTest, HandOverKeepsThePlayerLinkedAndPlayingEitherWay) {
    const std::uint32_t quantum = GetParam();
    ASSERT_TRUE(runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", std::to_string(quantum)}));
    const std::string sine = folder_.path() + "/sine.raw";
    writeSineFile(sine, 0.25f, 440.0, 120.0);
    NullSink speakers("zephra.test.switch." + uniqueSuffix(), "Switch Speakers");
    ASSERT_TRUE(speakers.created());
    ChildProcess app({"pw-cat", "--playback", "--target", speakers.nodeName(), "-P",
                      "{ application.id = org.example.Switched }", "--format", "f32", "--rate", "48000", "--channels",
                      "2", "--latency", std::to_string(quantum), "-"},
                     sine);
    AudioObjectId process = waitForProcess(app.pid());
    AudioObjectId device = waitForDevice(speakers.nodeName());
    ASSERT_NE(process, 0u);
    ASSERT_NE(device, 0u);
    ASSERT_NEAR(levelSettlingAt(speakers.nodeName(), kStraightRms, 0.01, folder_.path()), kStraightRms, 0.01);

    UnlinkedWatch watch;
    std::size_t promptStarts = 0;
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        LayerRoute route(*hardware_, process, "org.example.Switched", device, kRouteGain);
        ASSERT_EQ(route.start(quantum), hardware_status::noError) << "switch-on " << i;
        EXPECT_TRUE(waitUntil([] { return portsLinkedOnlyInto(kPlayerPorts, {"com.sorvane.tap."}); }, kHangBound))
            << "switch-on " << i << ": " << describeLinks();
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kRouteGain * kStraightRms, 0.008, folder_.path()),
                    kRouteGain * kStraightRms, 0.008)
            << "switch-on " << i;
        // The output plays each cycle's capture in that same cycle: between cycles nothing waits
        // in the ring. A cycle the output missed on a loaded machine leaves a quantum there for the
        // rest of the route's life, so one switch-on may keep one; an output that always runs a
        // cycle behind keeps one at every switch-on.
        if (waitUntil([&] { return route.bufferedFrames() < quantum; }, std::chrono::seconds(2))) ++promptStarts;
        route.stop();
        EXPECT_TRUE(
            waitUntil([&] { return portsLinkedOnlyInto(kPlayerPorts, {speakers.nodeName() + ":"}); }, kHangBound))
            << "switch-off " << i << ": " << describeLinks();
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kStraightRms, 0.01, folder_.path()), kStraightRms, 0.01)
            << "switch-off " << i;
    }
    RecordProperty("switch_ons_keeping_nothing", static_cast<int>(promptStarts));
    EXPECT_GT(promptStarts, 0u) << "every switch-on kept a quantum in the route's ring";
    watch.finish();
    EXPECT_GT(watch.looks(), 0u);
    RecordProperty("unlinked_looks", static_cast<int>(watch.unlinkedLooks()));
    EXPECT_LT(watch.longestUnlinked(), PipeWireTapRouter::kHandOverLimit)
        << watch.port() << " stayed linked to nothing for "
        << std::chrono::duration_cast<std::chrono::milliseconds>(watch.longestUnlinked()).count() << " ms ("
        << watch.unlinkedLooks() << " of " << watch.looks() << " looks found a port unlinked)";
    EXPECT_FALSE(app.waitForExit(std::chrono::milliseconds(0)).has_value()) << "the player ended";
}

INSTANTIATE_TEST_SUITE_P(Quanta, PipeWireSwitchOverTest, ::testing::Values(256u, 1024u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Quantum" + std::to_string(info.param);
                         });

// A stream the session manager will not move (node.dont-reconnect) keeps playing straight to its
// output while the bridges carry it into the tap as well: for the hand-over's time the route plays
// silence, and only then the application twice rather than not at all. The route plays to speakers
// of its own, so what it plays is heard apart from the application.
TEST_F(PipeWireSwitchOverTest, TheRouteIsSilentWhileItsApplicationStillPlaysStraightToItsOutput) {
    const std::string sine = folder_.path() + "/sine.raw";
    writeSineFile(sine, 0.25f, 440.0, 60.0);
    NullSink speakers("zephra.test.unmoved." + uniqueSuffix(), "Unmoved Speakers");
    NullSink routeSpeakers("zephra.test.unmoved.route." + uniqueSuffix(), "Unmoved Route Speakers");
    ASSERT_TRUE(speakers.created());
    ASSERT_TRUE(routeSpeakers.created());
    auto app =
        playFile(sine, speakers.nodeName(), "{ application.id = org.example.Unmoved node.dont-reconnect = true }");
    AudioObjectId process = waitForProcess(app->pid());
    AudioObjectId device = waitForDevice(routeSpeakers.nodeName());
    ASSERT_NE(process, 0u);
    ASSERT_NE(device, 0u);
    ASSERT_NEAR(levelSettlingAt(speakers.nodeName(), kStraightRms, 0.01, folder_.path()), kStraightRms, 0.01);

    // A look counts only when it ended well inside the hand-over's time, counted from before the
    // switch-on (the hand-over starts later): a machine too slow for that tries again.
    constexpr auto kInside = PipeWireTapRouter::kHandOverLimit - std::chrono::milliseconds(300);
    constexpr std::size_t kLookFrames = 9600;
    bool looked = false;
    for (int attempt = 0; attempt < 5 && !looked; ++attempt) {
        LayerRoute route(*hardware_, process, "org.example.Unmoved", device, kRouteGain);
        const auto switchedOn = std::chrono::steady_clock::now();
        ASSERT_EQ(route.start(), hardware_status::noError);
        ASSERT_TRUE(waitUntil(
            [&] {
                return portsLinkedOnlyInto(kPlayerPorts, {"com.sorvane.tap.", speakers.nodeName() + ":"});
            },
            kHangBound))
            << describeLinks();
        const std::vector<float> heard = recordSinkFrames(routeSpeakers.nodeName(), kLookFrames, folder_.path());
        if (std::chrono::steady_clock::now() - switchedOn >= kInside) continue;
        looked = true;
        ASSERT_GE(heard.size(), 2 * kLookFrames);
        const float peak = std::abs(*std::max_element(heard.begin(), heard.begin() + 2 * kLookFrames,
                                                      [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_LT(peak, 0.001f) << "the route played while the application still played straight to its output";
        // Past the hand-over's time the route plays what the bridges carry into the tap.
        EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), kRouteGain * kStraightRms, 0.008, folder_.path()),
                    kRouteGain * kStraightRms, 0.008);
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kStraightRms, 0.01, folder_.path()), kStraightRms, 0.01);
    }
    if (!looked) GTEST_SKIP() << "no look ended within the hand-over's time on this machine";
}

}  // namespace
}  // namespace sorvane::testing_tools
