// Switching a route on and off while its application plays, with the speakers at a small and a
// large quantum: the application is handed over between its output and its route without a
// silence longer than a few quanta and without a dropout at most switch-ons, it is never heard
// twice (straight and processed) for more than a moment, it is linked only into its route or only
// to its output and never to both, every start adds no latency, and the moved player never crashes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

// Switch-ons, each followed by its switch-off.
constexpr std::size_t kSwitchCount = 6;

struct SilentRun {
    std::size_t start;   // frame
    std::size_t length;  // frames
};

// The runs of stereo frames in which both channels stay below `floor`, from the first frame above
// it on.
std::vector<SilentRun> silentRuns(const std::vector<float>& interleaved, float floor) {
    std::vector<SilentRun> runs;
    std::size_t run = 0;
    bool started = false;
    const std::size_t frames = interleaved.size() / 2;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const bool quiet = std::abs(interleaved[2 * frame]) < floor && std::abs(interleaved[2 * frame + 1]) < floor;
        if (!quiet && run != 0) runs.push_back({frame - run, run});
        if (!quiet) started = true;
        run = quiet && started ? run + 1 : 0;
    }
    if (run != 0) runs.push_back({frames - run, run});
    return runs;
}

// The peak of the left channel over `count` frames from `from` on.
float peakAfter(const std::vector<float>& interleaved, std::size_t from, std::size_t count) {
    float peak = 0.0f;
    for (std::size_t frame = from; frame < from + count && 2 * frame < interleaved.size(); ++frame) {
        peak = std::max(peak, std::abs(interleaved[2 * frame]));
    }
    return peak;
}

// The stretches of stereo frames in which the sine plays twice, by length: peaks above `single`
// (what one path reaches alone), no more than `period` frames apart.
std::vector<std::size_t> doubledStretches(const std::vector<float>& interleaved, float single, std::size_t period) {
    std::vector<std::size_t> stretches;
    std::size_t first = 0;
    std::size_t last = 0;
    bool inStretch = false;
    for (std::size_t frame = 0; 2 * frame + 1 < interleaved.size(); ++frame) {
        if (std::abs(interleaved[2 * frame]) <= single && std::abs(interleaved[2 * frame + 1]) <= single) continue;
        if (!inStretch || frame - last > period) {
            if (inStretch) stretches.push_back(last - first + 1);
            first = frame;
        }
        inStretch = true;
        last = frame;
    }
    if (inStretch) stretches.push_back(last - first + 1);
    return stretches;
}

// Where each output port of the player (pw-cat) is linked to, as "node:port" texts, one per link.
std::map<std::string, std::vector<std::string>> playerLinks() {
    std::map<std::string, std::vector<std::string>> links;
    const std::string text = runCommand({"pw-link", "--output", "--links"}).value_or("");
    std::string port;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t arrow = line.find("|-> ");
        if (arrow == std::string::npos) {
            port = line.rfind("pw-cat:output_", 0) == 0 ? line : "";
            if (!port.empty()) links[port];
        } else if (!port.empty()) {
            links[port].push_back(line.substr(arrow + 4));
        }
    }
    return links;
}

// Whether every output port of the player is linked exactly once, into a node whose name starts
// with `prefix`: never twice (heard twice) nor to nothing.
bool playerLinkedOnlyInto(const std::string& prefix) {
    const auto links = playerLinks();
    return !links.empty() && std::all_of(links.begin(), links.end(), [&](const auto& entry) {
        return entry.second.size() == 1 && entry.second.front().rfind(prefix, 0) == 0;
    });
}

std::string describeLinks() {
    std::string text;
    for (const auto& [port, targets] : playerLinks()) {
        text += port + " ->";
        for (const auto& target : targets) text += " " + target;
        text += "; ";
    }
    return text;
}

// A quantum, and how many dropouts of most of a quantum may lead into the route's processed sound.
// Moved by the session manager alone, a playing stream drops a cycle at most switch-ons; handed
// over, it drops none at the large quantum. At the small quantum the graph changes of the route's
// own streams drop cycles of their own as well, and only a hand-over that drops at most
// switch-ons is caught.
// Where the speakers may play the application twice: at the small quantum a cycle or two go by at
// each switch-off before the route hears the output's new link appear. At the large one the route
// falls silent before that link carries the application, and a route that is not silent while the
// application still plays straight to its output plays it twice at every switch-on; a loaded
// machine may still let a cycle through now and then.
struct SwitchCase {
    std::uint32_t quantum;
    std::size_t maxSwitchOnDropouts;
    std::size_t maxDoubledFrames;
    // How many stretches of at least half a quantum may play the application twice.
    std::size_t maxDoubledStretches;
};

class PipeWireSwitchOverTest : public PipeWireFixture, public ::testing::WithParamInterface<SwitchCase> {
protected:
    void TearDown() override {
        static_cast<void>(runCommand({"pw-metadata", "-n", "settings", "0", "clock.force-quantum", "0"}));
    }
};

TEST_P(PipeWireSwitchOverTest, HandOverLeavesNoGapAndThePlayerPlaysOn) {
    const std::uint32_t quantum = GetParam().quantum;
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
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        LayerRoute route(*hardware_, process, "org.example.Switched", device, 0.5f);
        ASSERT_EQ(route.start(quantum), hardware_status::noError) << "switch-on " << i;
        dwell(400);
        // The output plays each cycle's capture in that same cycle: between cycles nothing waits
        // in the ring. Audio held back for good is there at every look.
        EXPECT_TRUE(waitUntil([&] { return route.bufferedFrames() < quantum; }, std::chrono::seconds(2)))
            << "switch-on " << i << " keeps " << route.bufferedFrames() << " frames";
        EXPECT_TRUE(waitUntil([] { return playerLinkedOnlyInto("com.sorvane.tap."); }, std::chrono::seconds(2)))
            << "switch-on " << i << ": " << describeLinks();
        route.stop();
        EXPECT_TRUE(waitUntil([&] { return playerLinkedOnlyInto(speakers.nodeName() + ":"); }, std::chrono::seconds(2)))
            << "switch-off " << i << ": " << describeLinks();
        dwell(400);
    }
    recorder.stop(SIGINT);
    EXPECT_FALSE(app.waitForExit(std::chrono::milliseconds(0)).has_value()) << "the player ended";

    const std::vector<float> samples = readStereoSamples(recording);
    ASSERT_GT(samples.size(), 48000u * 2u);
    // A 440 Hz sine at 0.125 spends about two frames below 0.01 at each zero crossing.
    const std::vector<SilentRun> runs = silentRuns(samples, 0.01f);
    std::size_t gap = 0;
    std::size_t switchOnDropouts = 0;
    for (const SilentRun& run : runs) {
        gap = std::max(gap, run.length);
        // Straight the sine peaks at 0.25, processed at 0.125: what follows tells which way it went.
        const float next = peakAfter(samples, run.start + run.length, 512);
        if (run.length >= 3 * quantum / 4 && next > 0.10f && next < 0.15f) ++switchOnDropouts;
    }
    // One period of 440 Hz is 110 frames.
    const std::vector<std::size_t> stretches = doubledStretches(samples, 0.28f, 110);
    const std::size_t doubled = stretches.empty() ? 0 : *std::max_element(stretches.begin(), stretches.end());
    const auto doubledCycles = static_cast<std::size_t>(
        std::count_if(stretches.begin(), stretches.end(), [&](std::size_t length) { return length >= quantum / 2; }));
    RecordProperty("longest_gap_frames", static_cast<int>(gap));
    RecordProperty("switch_on_dropouts", static_cast<int>(switchOnDropouts));
    RecordProperty("longest_doubled_frames", static_cast<int>(doubled));
    EXPECT_LE(gap, 4u * quantum) << "longest silence " << gap << " frames at quantum " << quantum;
    EXPECT_LE(switchOnDropouts, GetParam().maxSwitchOnDropouts)
        << switchOnDropouts << " of " << kSwitchCount << " switch-ons dropped a cycle at quantum " << quantum;
    EXPECT_LE(doubled, GetParam().maxDoubledFrames)
        << "played twice for " << doubled << " frames at quantum " << quantum;
    EXPECT_LE(doubledCycles, GetParam().maxDoubledStretches)
        << "played twice " << doubledCycles << " times in " << kSwitchCount << " switch-ons at quantum " << quantum;
}

INSTANTIATE_TEST_SUITE_P(Quanta, PipeWireSwitchOverTest,
                         ::testing::Values(SwitchCase{256, 4, 1024, 2 * kSwitchCount},
                                           SwitchCase{1024, 1, 2048, kSwitchCount / 2}),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) {
                             return "Quantum" + std::to_string(info.param.quantum);
                         });

}  // namespace
}  // namespace sorvane::testing_tools
