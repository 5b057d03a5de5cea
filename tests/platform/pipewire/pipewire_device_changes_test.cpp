// SPDX-License-Identifier: GPL-3.0-or-later
// Output devices coming and going under live routes, as an owner that follows the default output
// does it: the default output goes and the routes restart on the other; that one goes too, so no
// output is left, and the routes restart on a fresh one. The desk survives, each output loss is
// reported once per route, the default output comes to rest after a few changes and never on a tap,
// and every route plays processed on the fresh output at its own level, as does every application
// once the routes stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/audio/route_audio_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "pipewire_fixture.h"
#include "pipewire_tools/default_sink_writer.h"
#include "pipewire_tools/quantum_recorder.h"

namespace sorvane::testing_tools {
namespace {

constexpr int kRoutes = 3;
// The level of one application's tone as it plays it: a sine of amplitude 0.25.
constexpr double kSineRms = 0.25 / 1.4142135623730951;
// The buffer size a desk asks for with several routes live: the graph runs at a small quantum.
constexpr std::uint32_t kRouteFrames = 256;

// A key of the "default" metadata the test writes to mark a point in its watcher's reports.
constexpr const char* kMarkKey = "zephra.test.mark";
// With no output left the default output changes at most this often and then holds still this long.
constexpr int kFewDefaultChanges = 4;
constexpr auto kSettledFor = std::chrono::seconds(3);

// Rounds per case: ZEPHRA_DEVICE_CHANGE_ROUNDS, else 2. Routes that changed the quantum under the
// players made one of them crash (SIGSEGV in its own PipeWire library's audio converter) or play
// silence within a few rounds.
int rounds() {
    return roundsFromEnvironment("ZEPHRA_DEVICE_CHANGE_ROUNDS", 2);
}

// The players' latency: their own (100 ms) or a small one, as low-latency players ask.
struct PlayerLatency {
    const char* name;
    std::vector<std::string> option;
};

class PipeWireDeviceChangesTest : public PipeWireFixture, public ::testing::WithParamInterface<PlayerLatency> {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        // The players play for the whole test: a round takes well under a minute.
        const double seconds = 30.0 + 60.0 * rounds();
        for (int i = 0; i < kRoutes; ++i) {
            // One frequency per application, so each route's level is its own.
            sines_.push_back(folder_.path() + "/sine" + std::to_string(i) + ".raw");
            writeSineFile(sines_.back(), 0.25f, frequency(i), seconds);
            waves_.push_back(folder_.path() + "/sine" + std::to_string(i) + ".wav");
            writeSineWaveFile(waves_.back(), 0.25f, frequency(i), seconds);
        }
        metadataWatch_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"stdbuf", "-oL", "pw-metadata", "-n", "default", "-m", "0"}, "", "", true);
        // The session's own speakers go, so that the test's outputs are the only ones; they come
        // back (the same sinks by name, description and priority) afterwards.
        for (const auto& speakers : kSessionSpeakers) {
            ASSERT_TRUE(runCommand({"pw-cli", "destroy", speakers.nodeName}));
            ASSERT_TRUE(waitUntil([&] { return deviceWithUID(speakers.nodeName) == 0; }, std::chrono::seconds(5)));
        }
    }

    void TearDown() override {
        static_cast<void>(runCommand({"pw-metadata", "-n", "default", "-d", "0", kMarkKey}));
        for (const auto& speakers : kSessionSpeakers) {
            if (deviceWithUID(speakers.nodeName) != 0) continue;
            EXPECT_TRUE(createSpeakerSink(speakers.nodeName, speakers.description, speakers.priority));
            EXPECT_NE(waitForDevice(speakers.nodeName), 0u);
        }
        PipeWireFixture::TearDown();
    }

    static std::string playerName(int i) { return "zephra.test.devices.player" + std::to_string(i); }

    // Application i plays to the default output, whichever that is, and waits while there is none
    // (a PulseAudio-protocol player ends when its output goes and none is left): pw-cat from a
    // pipe, then pw-play from a file, in turn.
    std::unique_ptr<ChildProcess> player(int i) {
        const auto& latency = GetParam().option;
        if (i % 2 == 1) {
            std::vector<std::string> argv{"pw-play", "-P", "{ node.name = " + playerName(i) + " }"};
            argv.insert(argv.end(), latency.begin(), latency.end());
            argv.push_back(waves_[static_cast<std::size_t>(i)]);
            return std::make_unique<ChildProcess>(argv);
        }
        std::vector<std::string> argv{
            "pw-cat",     "--playback",
            "-P",         "{ application.id = org.example.Devices node.name = " + playerName(i) + " }",
            "--format",   "f32",
            "--rate",     "48000",
            "--channels", "2"};
        argv.insert(argv.end(), latency.begin(), latency.end());
        argv.push_back("-");
        return std::make_unique<ChildProcess>(argv, sines_[static_cast<std::size_t>(i)]);
    }

    // Starts a route per application to the named output; each counts the losses of its output.
    void startRoutes(const std::string& deviceName) {
        AudioObjectId device = waitForDevice(deviceName);
        ASSERT_NE(device, 0u) << deviceName;
        for (pid_t pid : pids_) {
            // Looked up at every start, as an owner does: an application's process object may
            // change while no output is left.
            AudioObjectId process = waitForProcess(pid);
            ASSERT_NE(process, 0u) << "pid " << pid;
            RouteAudioFormat format{device, deviceName, std::nullopt, 2, "", RouteCaptureMode::stereoFallback};
            auto engine =
                std::make_unique<RouteAudioEngine>(*hardware_, "org.example.Devices", process, format,
                                                   std::make_shared<RouteDSPChain>(2, 48000.0), 16384, kRouteFrames);
            engine->setFailureHandler([this](const RouteAudioEngine::RunError&) { ++losses_; });
            engines_.push_back(std::move(engine));
            ASSERT_NO_THROW(engines_.back()->start());
        }
    }

    void stopRoutes() {
        for (auto& engine : engines_) engine->stop();
        engines_.clear();
    }

    // Unplugs the routes' output and waits for each route to say so; their taps are still there.
    void lose(NullSink& device) {
        const int expected = losses_.load() + static_cast<int>(engines_.size());
        device.destroy();
        EXPECT_TRUE(waitUntil([&] { return losses_.load() >= expected; }, std::chrono::seconds(5)));
        EXPECT_EQ(losses_.load(), expected);
    }

    // Unplugs the routes' output, waits for each route to say so, and stops them (what their owner
    // does then).
    void unplug(NullSink& device) {
        lose(device);
        stopRoutes();
    }

    static bool isTap(const std::string& nodeName) { return nodeName.rfind("com.sorvane.tap.", 0) == 0; }

    // The session's default output (its node name; empty when there is none) as one watcher, bound
    // since SetUp, follows it. (The server holds back metadata events from the clients already bound
    // while another one binds, so a tool started for each look would hide changes from the layer.)
    // Its next report (bounded); a change of the default output is taken in and counted.
    std::optional<std::string> readWatcher(std::chrono::milliseconds timeout) {
        auto line = metadataWatch_->readLine(timeout);
        if (!line || line->find("key:'default.audio.sink'") == std::string::npos) return line;
        defaultOutput_ = metadataNodeName(*line);
        ++defaultOutputChanges_;
        return line;
    }

    // What the session holds when a wait for the default output fails.
    static std::string sessionState() {
        return "\n" + runCommand({"pw-metadata", "-n", "default", "0"}).value_or("(no metadata)") + "\n" +
               runCommand({"pactl", "list", "short", "sinks"}).value_or("(no sink list)") + "\nsession manager " +
               (runCommand({"pgrep", "-x", "wireplumber"}) ? "running" : "gone");
    }

    // The default output as the layer shows it: none while no output device is left (the placeholder
    // sink the PulseAudio compatibility server then keeps is none either).
    bool layerShowsNoDefaultOutput() {
        auto device = hardware_->defaultOutputDevice();
        return !device.ok() || *device.value == 0;
    }

    bool isDefaultOutput(const std::string& nodeName) {
        auto device = hardware_->defaultOutputDevice();
        return device.ok() && *device.value != 0 && *device.value == deviceWithUID(nodeName);
    }

    // Takes in what the watcher has reported so far and counts the changes from here on. Its reports
    // may lag behind: all of them up to a mark written now come before this call.
    bool followDefaultOutputFromNow() {
        const std::string mark = "mark" + std::to_string(++marks_);
        if (!runCommand({"pw-metadata", "-n", "default", "0", kMarkKey, mark})) return false;
        const std::string markLine = std::string("key:'") + kMarkKey + "' value:'" + mark + "'";
        for (auto line = readWatcher(kHangBound); line; line = readWatcher(kHangBound)) {
            if (line->find(markLine) != std::string::npos) {
                defaultOutputChanges_ = 0;
                return true;
            }
        }
        return false;
    }

    // Waits (bounded) until the default output has changed since followDefaultOutputFromNow and
    // satisfies `wanted`.
    bool defaultOutputBecomes(const std::function<bool(const std::string&)>& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + kHangBound;
        while (defaultOutputChanges_ == 0 || !wanted(defaultOutput_)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readWatcher(left)) return false;
        }
        return true;
    }

    // Waits (bounded) until the default output, followed since followDefaultOutputFromNow, holds
    // still; false when it changed more than a few times first.
    bool defaultOutputSettles() {
        const auto deadline = std::chrono::steady_clock::now() + kHangBound;
        auto quietSince = std::chrono::steady_clock::now();
        for (auto now = quietSince; now - quietSince < kSettledFor; now = std::chrono::steady_clock::now()) {
            if (defaultOutputChanges_ > kFewDefaultChanges || now >= deadline) return false;
            const int changes = defaultOutputChanges_;
            readWatcher(std::chrono::duration_cast<std::chrono::milliseconds>(
                std::min(kSettledFor - (now - quietSince), deadline - now)));
            if (defaultOutputChanges_ != changes) quietSince = std::chrono::steady_clock::now();
        }
        return defaultOutputChanges_ <= kFewDefaultChanges;
    }

    static double frequency(int i) { return 330.0 + 110.0 * i; }

    // Each application's tone on a sink once all of them play there and hold still over two
    // recordings (0 for a tone that does not within a few seconds).
    std::vector<double> steadyToneLevels(const std::string& sink) {
        std::vector<double> levels(kRoutes, 0.0);
        waitUntil(
            [&] {
                const auto samples = recordSinkFrames(sink, 28800, folder_.path());
                bool steady = true;
                for (int i = 0; i < kRoutes; ++i) {
                    const double level = toneLevel(samples, frequency(i), 19200);
                    steady = steady && level > 0.05 && std::abs(level - levels[static_cast<std::size_t>(i)]) < 0.005;
                    levels[static_cast<std::size_t>(i)] = level;
                }
                return steady;
            },
            std::chrono::seconds(8));
        for (double& level : levels) level = level > 0.05 ? level : 0.0;
        return levels;
    }

    // Every application's tone on a sink settles at its level in `levels`.
    void expectTonesAt(const std::string& sink, const std::vector<double>& levels, double tolerance) {
        for (int i = 0; i < kRoutes; ++i) {
            const double level = levels[static_cast<std::size_t>(i)];
            EXPECT_NEAR(toneLevelSettlingAt(sink, frequency(i), level, tolerance, folder_.path()), level, tolerance)
                << "player " << i << ", its quantum changes: " << quantumChanges(i);
        }
    }

    std::string quantumChanges(int i) const { return describe(recorder_.changes(playerName(i))); }

    // An application that came back on a fresh output silent, though linked to nothing but that
    // output and before any route plays there, has met a fault of PipeWire's own while no output
    // was left (before 1.4 its converter can fall silent for good; see the README): it is
    // restarted, as its user would, and counted. One silent for any other reason fails.
    void restartPlayersSilencedWithoutRoutes(std::vector<std::unique_ptr<ChildProcess>>& apps,
                                             const std::string& sink) {
        const std::vector<double> levels = steadyToneLevels(sink);
        for (int i = 0; i < kRoutes; ++i) {
            if (levels[static_cast<std::size_t>(i)] > 0.0) continue;
            ASSERT_TRUE(portsLinkedOnlyInto(playerName(i) + ":output_", {sink + ":"}))
                << "player " << i << " is silent and not linked to " << sink
                << " alone; its quantum changes: " << quantumChanges(i);
            std::fprintf(stderr,
                         "player %d came back on %s silent, linked to it alone (quantum changes: %s): restarted\n", i,
                         sink.c_str(), quantumChanges(i).c_str());
            RecordProperty("players_restarted", ++restarted_);
            apps[static_cast<std::size_t>(i)] = player(i);
            pids_[static_cast<std::size_t>(i)] = apps[static_cast<std::size_t>(i)]->pid();
            ASSERT_NE(waitForProcess(pids_[static_cast<std::size_t>(i)]), 0u) << "player " << i;
        }
    }

    std::vector<std::string> sines_;
    std::vector<std::string> waves_;
    std::vector<pid_t> pids_;
    std::vector<std::unique_ptr<RouteAudioEngine>> engines_;
    std::atomic<int> losses_{0};
    std::unique_ptr<ChildProcess> metadataWatch_;
    QuantumRecorder recorder_;
    int restarted_ = 0;
    std::string defaultOutput_;
    int defaultOutputChanges_ = 0;
    int marks_ = 0;
};

TEST_P(PipeWireDeviceChangesTest, RoutesFollowTheDefaultOutputAwayAndComeBackOnAFreshOneAtTheirLevel) {
    auto first = std::make_unique<NullSink>("zephra.test.devices.first." + uniqueSuffix(), "Devices First");
    ASSERT_TRUE(first->created());
    std::vector<std::unique_ptr<ChildProcess>> apps;
    for (int i = 0; i < kRoutes; ++i) {
        apps.push_back(player(i));
        pids_.push_back(apps.back()->pid());
        ASSERT_NE(waitForProcess(pids_.back()), 0u) << "player " << i;
    }
    // Each application's own level, a loaded machine's missed cycles aside (the tone levels look past them).
    const std::vector<double> unrouted(kRoutes, kSineRms);
    expectTonesAt(first->nodeName(), unrouted, 0.01);
    ASSERT_FALSE(HasFailure());

    const int count = rounds();
    for (int round = 0; round < count; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        NullSink second("zephra.test.devices.second." + uniqueSuffix(), "Devices Second");
        ASSERT_TRUE(second.created());
        startRoutes(first->nodeName());
        // The processed levels: the routes' chains set them, not the applications.
        const std::vector<double> processed = steadyToneLevels(first->nodeName());
        ASSERT_EQ(std::count(processed.begin(), processed.end(), 0.0), 0) << "a route is not heard";

        unplug(*first);
        startRoutes(second.nodeName());
        // The last output goes while the routes' taps are still there: once the session manager has
        // chosen anew, no tap is the default output, or other streams would play into a route.
        ASSERT_TRUE(followDefaultOutputFromNow());
        lose(second);
        EXPECT_TRUE(defaultOutputBecomes([&](const std::string& name) {
            return name != second.nodeName() && !isTap(name);
        })) << "default output: "
            << defaultOutput_ << sessionState();
        // It comes to rest there, after a few changes at most, and no tap is where it rests.
        EXPECT_TRUE(defaultOutputSettles()) << defaultOutputChanges_ << " changes, now " << defaultOutput_;
        EXPECT_FALSE(isTap(defaultOutput_)) << defaultOutput_;
        stopRoutes();
        // With no output left there is no default a route could start on, not even the placeholder
        // sink the PulseAudio compatibility server makes once our taps are gone: an owner that
        // follows the default waits instead of starting a route that the next output ends.
        EXPECT_TRUE(waitUntil([&] { return layerShowsNoDefaultOutput(); }, std::chrono::seconds(5)));
        EXPECT_EQ(deviceWithUID("auto_null"), 0u);

        // The fresh output is the first of the next round, and the default.
        ASSERT_TRUE(followDefaultOutputFromNow());
        first = std::make_unique<NullSink>("zephra.test.devices.fresh." + uniqueSuffix(), "Devices Fresh");
        ASSERT_TRUE(first->created());
        EXPECT_TRUE(defaultOutputBecomes([&](const std::string& name) { return name == first->nodeName(); }))
            << "default output: " << defaultOutput_ << sessionState();
        // It stays the default: nothing that follows takes it away again.
        EXPECT_TRUE(waitUntil([&] { return isDefaultOutput(first->nodeName()); }, std::chrono::seconds(5)));
        // Every application plays there at its own level before the routes start there.
        restartPlayersSilencedWithoutRoutes(apps, first->nodeName());
        ASSERT_FALSE(HasFatalFailure());
        expectTonesAt(first->nodeName(), unrouted, 0.01);
        startRoutes(first->nodeName());
        expectTonesAt(first->nodeName(), processed, 0.02);
        stopRoutes();
        // The applications are back on the output at their own level, and all of them alive.
        expectTonesAt(first->nodeName(), unrouted, 0.01);
        for (int i = 0; i < kRoutes; ++i) {
            EXPECT_FALSE(apps[static_cast<std::size_t>(i)]->waitForExit(std::chrono::milliseconds(0)))
                << "player " << i << " died";
        }
        if (HasFailure()) return;
    }
}

// When our deletion of a tap default reaches the server after the session manager has already named
// a real output, it deletes that choice, which the session manager does not write again: the layer
// gives it back. The two values are written back to back, so the deletion always crosses.
using PipeWireDefaultOutputTest = PipeWireFixture;

// Whether a watcher of the "default" metadata is bound: it has reported the default output it found.
// While a client binds, values on their way to the clients already bound are lost to them, the
// layer among them.
bool watcherBound(ChildProcess& watch) {
    for (auto line = watch.readLine(kHangBound); line; line = watch.readLine(kHangBound)) {
        if (line->find("key:'default.audio.sink'") != std::string::npos) return true;
    }
    return false;
}

TEST_F(PipeWireDefaultOutputTest, ADeletedTapDefaultThatCrossedANewerChoiceGivesThatChoiceBack) {
    ASSERT_NE(waitForDevice("zephra.speakers.b"), 0u);
    ChildProcess watch({"stdbuf", "-oL", "pw-metadata", "-n", "default", "-m", "0"}, "", "", true);
    ASSERT_TRUE(watcherBound(watch));
    ASSERT_TRUE(writeDefaultSinkInTurn({"com.sorvane.tap.crossing", "zephra.speakers.b"}));
    // The deletion has arrived once the watcher reports it; only what follows it counts.
    bool deleted = false;
    while (!deleted) {
        const auto line = watch.readLine(kHangBound);
        ASSERT_TRUE(line) << "the tap default was never deleted";
        deleted = line->find("remove: id:0 key:'default.audio.sink'") != std::string::npos;
    }
    const bool restored = waitUntil(
        [&] {
            auto device = hardware_->defaultOutputDevice();
            return device.ok() && *device.value == deviceWithUID("zephra.speakers.b");
        },
        std::chrono::seconds(5));
    EXPECT_TRUE(restored) << runCommand({"pw-metadata", "-n", "default", "0"}).value_or("(no metadata)");
}

// A tap the user chose as the default output (the session manager's configured choice) stays the
// default; a tap nobody chose is deleted. The layer answers each default as it arrives, so a
// deletion of the chosen tap would reach the server before the next value, which is written only
// once the watcher has reported the chosen one.
TEST_F(PipeWireDefaultOutputTest, ATapTheUserChoseStaysTheDefaultOutput) {
    const std::string chosen = "com.sorvane.tap.chosen";
    const std::string unchosen = "com.sorvane.tap.unchosen";
    ChildProcess watch({"stdbuf", "-oL", "pw-metadata", "-n", "default", "-m", "0"}, "", "", true);
    ASSERT_TRUE(watcherBound(watch));
    ASSERT_TRUE(runCommand({"pw-metadata", "-n", "default", "0", "default.configured.audio.sink",
                            "{\"name\":\"" + chosen + "\"}", "Spa:String:JSON"}));
    // Once the watcher has it, every bound client has: a value still on its way would be lost to
    // them while another client (the writer below) binds.
    for (auto line = watch.readLine(kHangBound);
         !line || line->find("key:'default.configured.audio.sink'") == std::string::npos ||
         line->find(chosen) == std::string::npos;
         line = watch.readLine(kHangBound))
        ASSERT_TRUE(line) << "the chosen tap never became the configured default output";
    ASSERT_TRUE(writeDefaultSinkInTurn({chosen}));
    std::string reported;  // what the watcher reported, for a failure's message
    const auto nextDefaultSinkLine = [&] {
        for (;;) {
            const auto line = watch.readLine(kHangBound);
            if (line) reported += *line + "\n";
            if (!line || line->find("key:'default.audio.sink'") != std::string::npos) return line;
        }
    };
    for (auto line = nextDefaultSinkLine(); !line || line->find(chosen) == std::string::npos;
         line = nextDefaultSinkLine())
        ASSERT_TRUE(line) << "the chosen tap never became the default:\n" << reported;

    ASSERT_TRUE(writeDefaultSinkInTurn({unchosen}));
    const auto second = nextDefaultSinkLine();
    EXPECT_TRUE(second && second->find(unchosen) != std::string::npos) << "the chosen tap was not left the default:\n"
                                                                       << reported;
    // The unchosen tap is deleted, the chosen one would not have been either way.
    std::optional<std::string> line;
    do {
        line = nextDefaultSinkLine();
        ASSERT_TRUE(line) << "the unchosen tap default was never deleted:\n" << reported;
    } while (line->find("remove: id:0 key:'default.audio.sink'") == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Players, PipeWireDeviceChangesTest,
                         ::testing::Values(PlayerLatency{"OwnLatency", {}},
                                           PlayerLatency{"Frames256", {"--latency", "256"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane::testing_tools
