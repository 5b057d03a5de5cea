// SPDX-License-Identifier: GPL-3.0-or-later
// Routes next to players on one shared output never change the quantum the players run at: while
// routes start, stop (handing their players back) and die with their owner, every player runs at
// the quantum it asked for in each of its cycles, stays alive and is heard at its own level.
// The PipeWire of Debian 12 wedges or crashes a player whose quantum rises and falls quickly.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/quantum_recorder.h"

namespace sorvane::testing_tools {
namespace {

constexpr int kPlayers = 3;
constexpr double kSineRms = 0.25 / 1.4142135623730951;
// What a desk asks for when several routes are live, well below what the players ask.
constexpr std::uint32_t kRouteFrames = 256;

// Rounds per case: ZEPHRA_QUANTUM_ROUNDS, else 2.
int rounds() {
    return roundsFromEnvironment("ZEPHRA_QUANTUM_ROUNDS", 2);
}

struct PlayerLatency {
    const char* name;
    std::vector<std::string> option;  // pw-cat's latency option; none for its own 100 ms
    std::uint32_t quantum;            // the quantum the players run at by themselves
};

std::string describe(const std::vector<QuantumRecorder::Change>& changes) {
    std::ostringstream text;
    for (const auto& change : changes) {
        text << change.from << "(" << change.fromDriver << ")->" << change.to << "(" << change.toDriver << ") ";
    }
    return text.str();
}

class PipeWireQuantumTest : public PipeWireFixture, public ::testing::WithParamInterface<PlayerLatency> {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        output_ = std::make_unique<NullSink>("zephra.test.quantum." + uniqueSuffix(), "Quantum Speakers");
        ASSERT_TRUE(output_->created());
        device_ = waitForDevice(output_->nodeName());
        ASSERT_NE(device_, 0u);
        const double seconds = 60.0 + 60.0 * rounds();
        for (int i = 0; i < kPlayers; ++i) {
            const std::string sine = folder_.path() + "/sine" + std::to_string(i) + ".raw";
            writeSineFile(sine, 0.25f, frequency(i), seconds);
            std::vector<std::string> argv{
                "pw-cat",
                "--playback",
                "--target",
                output_->nodeName(),
                "-P",
                "{ application.id = org.example.Quantum" + std::to_string(i) + " node.name = " + playerName(i) + " }",
                "--format",
                "f32",
                "--rate",
                "48000",
                "--channels",
                "2"};
            argv.insert(argv.end(), GetParam().option.begin(), GetParam().option.end());
            argv.push_back("-");
            players_.push_back(std::make_unique<ChildProcess>(argv, sine));
            pids_.push_back(players_.back()->pid());
            ASSERT_NE(waitForProcess(pids_.back()), 0u) << "player " << i;
        }
    }

    static double frequency(int i) { return 330.0 + 110.0 * i; }
    std::string playerName(int i) const { return "zephra.test.quantum.player" + std::to_string(i); }

    // Every player runs at the case's quantum before anything else happens.
    bool playersSettled(const QuantumRecorder& recorder) const {
        for (int i = 0; i < kPlayers; ++i) {
            if (recorder.quantum(playerName(i)) != GetParam().quantum) return false;
        }
        return true;
    }

    // Routes of this process for every player; returns once each has captured half a second.
    void startRoutes(std::vector<std::unique_ptr<LayerRoute>>& routes) {
        for (int i = 0; i < kPlayers; ++i) {
            const AudioObjectId process = waitForProcess(pids_[static_cast<std::size_t>(i)]);
            ASSERT_NE(process, 0u) << "player " << i;
            routes.push_back(std::make_unique<LayerRoute>(*hardware_, process,
                                                          "org.example.Quantum" + std::to_string(i), device_, 0.5f));
            ASSERT_EQ(routes.back()->start(kRouteFrames), hardware_status::noError) << "player " << i;
        }
        for (auto& route : routes) {
            EXPECT_TRUE(waitUntil([&] { return route->framesCaptured() >= 24000; }, std::chrono::seconds(10)));
        }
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

    std::unique_ptr<NullSink> output_;
    AudioObjectId device_ = 0;
    std::vector<std::unique_ptr<ChildProcess>> players_;
    std::vector<pid_t> pids_;
};

TEST_P(PipeWireQuantumTest, RoutesNeverChangeThePlayersQuantumAndEveryPlayerIsHeardAfterwards) {
    QuantumRecorder recorder;
    ASSERT_TRUE(recorder.started()) << "no profiled cycle: is the server's profiler module loaded?";
    ASSERT_TRUE(waitUntil([&] { return playersSettled(recorder); }, std::chrono::seconds(10)))
        << "the players do not run at " << GetParam().quantum;
    recorder.forgetChanges();

    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<LayerRoute>> routes;
        startRoutes(routes);
        // Handed back one at a time, then all at once.
        routes.front()->stop();
        routes.erase(routes.begin());
        std::vector<std::unique_ptr<LayerRoute>> again;
        startRoutes(again);
        routes.clear();
        again.clear();
        killDesk();
        for (int i = 0; i < kPlayers; ++i) {
            EXPECT_EQ(recorder.changes(playerName(i)).size(), 0u)
                << "player " << i << " quantum changes: " << describe(recorder.changes(playerName(i)));
        }
        for (int i = 0; i < kPlayers; ++i) {
            EXPECT_FALSE(players_[static_cast<std::size_t>(i)]->waitForExit(std::chrono::milliseconds(0)))
                << "player " << i << " died";
            EXPECT_NEAR(toneLevelSettlingAt(output_->nodeName(), frequency(i), kSineRms, 0.01, folder_.path()),
                        kSineRms, 0.01)
                << "player " << i;
        }
        if (HasFailure()) {
            std::printf("links:\n%s\n", runCommand({"pw-link", "-l"}).value_or("?").c_str());
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Players, PipeWireQuantumTest,
                         ::testing::Values(PlayerLatency{"OwnLatency", {}, 2048},
                                           PlayerLatency{"Frames256", {"--latency", "256"}, 256}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvane::testing_tools
