// SPDX-License-Identifier: GPL-3.0-or-later
// Routes next to players on one shared output never change the quantum the players run at: while
// routes start, are switched off and on, hand over from one application to another, stop (handing
// their players back), move to another output and back, and die with their owner, every player runs
// at the quantum it ran at before in each of its cycles, stays alive and is heard at its own level. The
// players ask one latency in some cases and several in others (a native player at its own 100 ms,
// one at 256 frames and a PulseAudio-protocol player on one output).
// The PipeWire of Debian 12 wedges or crashes a player whose quantum rises and falls quickly.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

#include "pipewire_fixture.h"
#include "pipewire_tools/held_session_daemon.h"
#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/quantum_recorder.h"
#include "platform/pipewire/pipewire_tap_router.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kSineRms = 0.25 / 1.4142135623730951;
constexpr float kRouteGain = 0.5f;
constexpr double kTolerance = 0.01;
// What a desk asks for when several routes are live, well below what the players ask.
constexpr std::uint32_t kRouteFrames = 256;

// Rounds per case: ZEPHRA_QUANTUM_ROUNDS, else 2.
int rounds() {
    return roundsFromEnvironment("ZEPHRA_QUANTUM_ROUNDS", 2);
}

enum class PlayerKind {
    pwCat,   // native, from a pipe
    pwPlay,  // native, a file
    paplay,  // PulseAudio protocol, a file
};

struct Player {
    PlayerKind kind;
    std::vector<std::string> latency;  // pw-cat's latency option; none for its own 100 ms
};

struct QuantumCase {
    const char* name;
    std::vector<Player> players;
    std::uint32_t quantum;  // the quantum the players run at together on their output
};

void PrintTo(const QuantumCase& quantumCase, std::ostream* out) {
    *out << quantumCase.name;
}

class PipeWireQuantumTest : public PipeWireFixture, public ::testing::WithParamInterface<QuantumCase> {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        output_ = std::make_unique<NullSink>("zephra.test.quantum." + uniqueSuffix(), "Quantum Speakers");
        ASSERT_TRUE(output_->created());
        device_ = waitForDevice(output_->nodeName());
        ASSERT_NE(device_, 0u);
        otherOutput_ = std::make_unique<NullSink>("zephra.test.quantum.other." + uniqueSuffix(), "Other Speakers");
        ASSERT_TRUE(otherOutput_->created());
        otherDevice_ = waitForDevice(otherOutput_->nodeName());
        ASSERT_NE(otherDevice_, 0u);
        const double seconds = 90.0 + 90.0 * rounds();
        for (int i = 0; i < players(); ++i) {
            players_.push_back(startPlayer(i, seconds));
            pids_.push_back(players_.back()->pid());
            ASSERT_NE(waitForProcess(pids_.back()), 0u) << "player " << i;
        }
        routes_.resize(static_cast<std::size_t>(players()));
        routeOutputs_.resize(routes_.size());
    }

    void TearDown() override { routes_.clear(); }

    static int players() { return static_cast<int>(GetParam().players.size()); }
    static double frequency(int i) { return 330.0 + 110.0 * i; }
    static std::string bundleID(int i) { return "org.example.Quantum" + std::to_string(i); }
    std::string playerName(int i) const { return "zephra.test.quantum.player" + std::to_string(i); }

    std::unique_ptr<ChildProcess> startPlayer(int i, double seconds) {
        const Player& player = GetParam().players[static_cast<std::size_t>(i)];
        const std::string file = folder_.path() + "/sine" + std::to_string(i);
        if (player.kind == PlayerKind::paplay) {
            writeSineWaveFile(file + ".wav", 0.25f, frequency(i), seconds);
            return std::make_unique<ChildProcess>(
                std::vector<std::string>{"paplay", "-d", output_->nodeName(), "--property=node.name=" + playerName(i),
                                         "--property=application.id=" + bundleID(i), file + ".wav"});
        }
        std::vector<std::string> argv{
            "pw-cat",   "--playback",
            "--target", output_->nodeName(),
            "-P",       "{ application.id = " + bundleID(i) + " node.name = " + playerName(i) + " }"};
        argv.insert(argv.end(), player.latency.begin(), player.latency.end());
        if (player.kind == PlayerKind::pwPlay) {
            writeSineWaveFile(file + ".wav", 0.25f, frequency(i), seconds);
            argv.push_back(file + ".wav");
            return std::make_unique<ChildProcess>(argv);
        }
        writeSineFile(file + ".raw", 0.25f, frequency(i), seconds);
        argv.insert(argv.end(), {"--format", "f32", "--rate", "48000", "--channels", "2", "-"});
        return std::make_unique<ChildProcess>(argv, file + ".raw");
    }

    // The recorder records, and every player runs at the case's quantum before anything else
    // happens; the changes seen until then are forgotten.
    void awaitSettledPlayers(QuantumRecorder& recorder) const {
        ASSERT_TRUE(recorder.started()) << "no profiled cycle: is the server's profiler module loaded?";
        const auto settled = [&] {
            for (int i = 0; i < players(); ++i) {
                if (recorder.quantum(playerName(i)) != GetParam().quantum) return false;
            }
            return true;
        };
        ASSERT_TRUE(waitUntil(settled, kHangBound)) << "the players do not run at " << GetParam().quantum;
        recorder.forgetChanges();
    }

    // A route of this process for player i to the shared output, or to the other one; returns once it
    // has captured half a second.
    void startRoute(int i, bool toOtherOutput = false) {
        const auto at = static_cast<std::size_t>(i);
        const AudioObjectId process = waitForProcess(pids_[at]);
        ASSERT_NE(process, 0u) << "player " << i;
        routes_[at] = std::make_unique<LayerRoute>(*hardware_, process, bundleID(i),
                                                   toOtherOutput ? otherDevice_ : device_, kRouteGain);
        routeOutputs_[at] = toOtherOutput ? otherOutput_->nodeName() : output_->nodeName();
        ASSERT_EQ(routes_[at]->start(kRouteFrames), hardware_status::noError) << "player " << i;
        EXPECT_TRUE(waitUntil([&] { return routes_[at]->framesCaptured() >= 24000; }, kHangBound)) << "player " << i;
    }

    // In the table's order, and stopped in the opposite one: an application left alone on an output
    // plays at its own latency whatever a route asks, so the one that asks least moves last and
    // comes back first.
    void startAllRoutes(bool toOtherOutput = false) {
        for (int i = 0; i < players(); ++i) startRoute(i, toOtherOutput);
    }

    void stopRoute(int i) { routes_[static_cast<std::size_t>(i)].reset(); }

    void stopAllRoutes() {
        for (auto route = routes_.rbegin(); route != routes_.rend(); ++route) route->reset();
    }

    // A desk in its own process with a route per player, killed once its routes play.
    void killDesk() {
        std::vector<std::string> argv{ZEPHRA_ROUTE_HOLDER, "--frames", std::to_string(kRouteFrames),
                                      output_->nodeName(), "0.5"};
        for (pid_t pid : pids_) argv.push_back(std::to_string(pid));
        ChildProcess holder(argv, {}, {}, true);
        ASSERT_EQ(holder.readLine(std::chrono::seconds(20)), std::optional<std::string>("ready"));
        // Long enough for every player to be moved into its tap on a loaded machine.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        holder.stop(SIGKILL);
    }

    // After a step: every player is alive and heard at its level where it plays now (through its
    // route at the route's gain, or straight on the shared output), and no player's quantum changed
    // since the last step.
    void expectSteady(const std::string& step, QuantumRecorder& recorder) {
        SCOPED_TRACE(step);
        for (int i = 0; i < players(); ++i) {
            const auto at = static_cast<std::size_t>(i);
            EXPECT_FALSE(players_[at]->waitForExit(std::chrono::milliseconds(0))) << "player " << i << " died";
            const bool routed = routes_[at] != nullptr;
            const double expected = routed ? kSineRms * kRouteGain : kSineRms;
            const std::string& sink = routed ? routeOutputs_[at] : output_->nodeName();
            EXPECT_NEAR(toneLevelSettlingAt(sink, frequency(i), expected, kTolerance, folder_.path()), expected,
                        kTolerance)
                << "player " << i << (routed ? " through its route" : " straight");
        }
        for (int i = 0; i < players(); ++i) {
            EXPECT_EQ(recorder.changes(playerName(i)).size(), 0u)
                << "player " << i << " quantum changes: " << describe(recorder.changes(playerName(i)));
        }
        recorder.forgetChanges();
    }

    std::unique_ptr<NullSink> output_;
    AudioObjectId device_ = 0;
    std::vector<std::unique_ptr<ChildProcess>> players_;
    std::vector<pid_t> pids_;
    std::unique_ptr<NullSink> otherOutput_;
    AudioObjectId otherDevice_ = 0;
    std::vector<std::unique_ptr<LayerRoute>> routes_;  // per player, while routed
    std::vector<std::string> routeOutputs_;            // per player, where its route plays
};

// Every step a desk takes with its routes (the user's switch On, Off and Auto, an Auto winner
// handing over to another application, stops, and a change of the routes' output).
TEST_P(PipeWireQuantumTest, RoutesNeverChangeThePlayersQuantumAndEveryPlayerIsHeardThroughout) {
    QuantumRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(awaitSettledPlayers(recorder));

    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        startAllRoutes();
        expectSteady("start all", recorder);
        stopRoute(0);
        expectSteady("switch off", recorder);
        startRoute(0);
        expectSteady("switch on", recorder);
        stopRoute(1);
        expectSteady("stop one", recorder);
        stopAllRoutes();
        expectSteady("stop all", recorder);
        // Automatic: the sole playing application's route starts; when another becomes the one
        // that plays, the first route stops and the other's starts in the same step.
        startRoute(0);
        expectSteady("auto start", recorder);
        stopRoute(0);
        startRoute(players() - 1);
        expectSteady("auto hand-over", recorder);
        stopAllRoutes();
        // Every route to another output, then back to the shared one.
        startAllRoutes(true);
        expectSteady("routes to another output", recorder);
        stopAllRoutes();
        startAllRoutes();
        expectSteady("routes back to the shared output", recorder);
        stopAllRoutes();
        if (HasFailure()) {
            std::printf("links:\n%s\n", runCommand({"pw-link", "-l"}).value_or("?").c_str());
            return;
        }
    }
}

// A desk that dies with its routes playing hands every player back (the janitor) at the quantum it
// played at. Players of one latency only.
class PipeWireKilledDeskQuantumTest : public PipeWireQuantumTest {};

TEST_P(PipeWireKilledDeskQuantumTest, AKilledDeskNeverChangesThePlayersQuantumAndEveryPlayerIsHeardAfterwards) {
    QuantumRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(awaitSettledPlayers(recorder));

    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        killDesk();
        expectSteady("desk killed", recorder);
        if (HasFailure()) {
            std::printf("links:\n%s\n", runCommand({"pw-link", "-l"}).value_or("?").c_str());
            return;
        }
    }
}

// A stream that a stopped route has just sent back plays into no output until the session
// manager links it there again. A route that starts meanwhile for another application on that
// output asks that stream's latency too: the desk's change of output stops every route and starts
// them again at once, and the route would otherwise ask a larger latency than its application
// plays at, which its application then rides.
class PipeWireReturningStreamQuantumTest : public PipeWireQuantumTest {};

TEST_P(PipeWireReturningStreamQuantumTest, ARouteStartedWhileAnotherStreamIsSentBackAsksItsLatencyToo) {
    QuantumRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(awaitSettledPlayers(recorder));
    const int smallest = players() - 1;
    startRoute(smallest);
    ProcessTapDescription description;
    description.processes = {waitForProcess(pids_[0])};
    description.name = "Sorvane Tap " + bundleID(0);
    description.isPrivate = true;
    HardwareResult<AudioObjectId> tap = HardwareResult<AudioObjectId>::failure(hardware_status::unspecified);
    {
        HeldSessionDaemon manager("wireplumber");
        ASSERT_TRUE(manager.held());
        stopRoute(smallest);
        tap = hardware_->createProcessTap(description);
    }
    ASSERT_TRUE(tap.ok());
    const auto tapNode =
        sessionNodeNamed(PipeWireTapRouter::nodeNameFor(description.name, [](const std::string&) { return false; }));
    EXPECT_EQ(tapNode ? tapNode->props.value("node.latency", "") : "no tap", "256/48000");
    EXPECT_EQ(hardware_->destroyProcessTap(*tap.value), hardware_status::noError);
}

const QuantumCase kOwnLatency{
    "OwnLatency", {{PlayerKind::pwCat, {}}, {PlayerKind::pwCat, {}}, {PlayerKind::pwCat, {}}}, 2048};
const QuantumCase kFrames256{"Frames256",
                             {{PlayerKind::pwCat, {"--latency", "256"}},
                              {PlayerKind::pwCat, {"--latency", "256"}},
                              {PlayerKind::pwCat, {"--latency", "256"}}},
                             256};
// The player that asks least comes last (see startAllRoutes).
const QuantumCase kMixedLatencies{
    "MixedLatencies",
    {{PlayerKind::pwPlay, {}}, {PlayerKind::paplay, {}}, {PlayerKind::pwCat, {"--latency", "256"}}},
    256};

std::string caseName(const ::testing::TestParamInfo<QuantumCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Players, PipeWireQuantumTest, ::testing::Values(kOwnLatency, kFrames256, kMixedLatencies),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Players, PipeWireKilledDeskQuantumTest, ::testing::Values(kOwnLatency, kFrames256), caseName);
INSTANTIATE_TEST_SUITE_P(Players, PipeWireReturningStreamQuantumTest, ::testing::Values(kMixedLatencies), caseName);

}  // namespace
}  // namespace sorvane::testing_tools
