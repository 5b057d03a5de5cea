// Switching a route on and off while its application plays, with the speakers at a small and a
// large quantum: the application is handed over between its output and its route without a
// silence longer than a few quanta, every start adds no latency, and the moved player never
// crashes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>

#include "pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

// The longest run of stereo frames in which both channels stay below `floor`, from the first
// frame above it on.
std::size_t longestSilence(const std::vector<float>& interleaved, float floor) {
    std::size_t longest = 0;
    std::size_t run = 0;
    bool started = false;
    for (std::size_t frame = 0; frame + 1 < interleaved.size(); frame += 2) {
        const bool quiet = std::abs(interleaved[frame]) < floor && std::abs(interleaved[frame + 1]) < floor;
        if (!quiet) started = true;
        run = quiet && started ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

class PipeWireSwitchOverTest : public PipeWireFixture, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    void TearDown() override {
        static_cast<void>(runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", "0"}));
    }
};

TEST_P(PipeWireSwitchOverTest, HandOverLeavesNoGapAndThePlayerPlaysOn) {
    const std::uint32_t quantum = GetParam();
    ASSERT_TRUE(runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", std::to_string(quantum)}));
    const std::string sine = folder_.path() + "/sine.raw";
    writeSineFile(sine, 0.25f, 440.0, 60.0);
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
    ASSERT_NEAR(levelSettlingAt(speakers.nodeName(), 0.25 / std::sqrt(2.0), 0.01, folder_.path()),
                0.25 / std::sqrt(2.0), 0.01);

    const std::string recording = folder_.path() + "/switch.raw";
    ChildProcess recorder({"pw-cat", "--record", "--target", speakers.nodeName(), "-P",
                           "{ stream.capture.sink = true }", "--format", "f32", "--rate", "48000", "--channels", "2",
                           "--latency", std::to_string(quantum), "-"},
                          {}, recording);
    auto dwell = [](int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        waitUntil([&] { return std::chrono::steady_clock::now() >= until; }, std::chrono::seconds(5));
    };
    dwell(500);
    constexpr int kSwitches = 6;
    for (int i = 0; i < kSwitches; ++i) {
        LayerRoute route(*hardware_, process, "org.example.Switched", device, 0.5f);
        ASSERT_EQ(route.start(quantum), hardware_status::noError) << "switch-on " << i;
        dwell(400);
        // The output plays each cycle's capture in that same cycle: between cycles nothing waits
        // in the ring. Audio held back for good is there at every look.
        EXPECT_TRUE(waitUntil([&] { return route.bufferedFrames() < quantum; }, std::chrono::seconds(2)))
            << "switch-on " << i << " keeps " << route.bufferedFrames() << " frames";
        route.stop();
        dwell(400);
    }
    recorder.stop(SIGINT);
    EXPECT_FALSE(app.waitForExit(std::chrono::milliseconds(0)).has_value()) << "the player ended";

    const std::vector<float> samples = readStereoSamples(recording);
    ASSERT_GT(samples.size(), 48000u * 2u);
    // A 440 Hz sine at 0.125 spends about two frames below 0.01 at each zero crossing.
    const std::size_t gap = longestSilence(samples, 0.01f);
    RecordProperty("longest_gap_frames", static_cast<int>(gap));
    EXPECT_LE(gap, 4u * quantum) << "longest silence " << gap << " frames at quantum " << quantum;
}

INSTANTIATE_TEST_SUITE_P(Quanta, PipeWireSwitchOverTest, ::testing::Values(256u, 1024u));

}  // namespace
}  // namespace sorvane::testing_tools
