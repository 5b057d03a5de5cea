// SPDX-License-Identifier: GPL-3.0-or-later
// Several live routes in one process, and routes started and stopped in quick succession: the
// server and this process keep running, and each route plays at its own gain throughout.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kSineRms = 0.25 / 1.4142135623730951;

class PipeWireConcurrentRoutesTest : public PipeWireFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        sine_ = folder_.path() + "/sine.raw";
        writeSineFile(sine_, 0.25f, 440.0, 60.0);
    }

    std::string sine_;
};

// One application per speaker; route i plays it at gain (i + 1) / (n + 1).
TEST_P(PipeWireConcurrentRoutesTest, EveryRouteDeliversItsOwnGainWhileTheOthersRun) {
    const int count = GetParam();
    std::vector<std::unique_ptr<NullSink>> speakers;
    std::vector<std::unique_ptr<ChildProcess>> apps;
    std::vector<std::unique_ptr<LayerRoute>> routes;
    auto gainOf = [&](int i) { return static_cast<float>(i + 1) / static_cast<float>(count + 1); };
    for (int i = 0; i < count; ++i) {
        speakers.push_back(std::make_unique<NullSink>("zephra.test.multi." + uniqueSuffix(), "Multi Speakers"));
        ASSERT_TRUE(speakers.back()->created());
        const std::string id = "org.example.Multi" + std::to_string(i);
        apps.push_back(playFile(sine_, speakers.back()->nodeName(), "{ application.id = " + id + " }"));
        AudioObjectId process = waitForProcess(apps.back()->pid());
        AudioObjectId device = waitForDevice(speakers.back()->nodeName());
        ASSERT_NE(process, 0u);
        ASSERT_NE(device, 0u);
        routes.push_back(std::make_unique<LayerRoute>(*hardware_, process, id, device, gainOf(i)));
        ASSERT_EQ(routes.back()->start(), hardware_status::noError)
            << "route " << i << ", failed at " << routes.back()->failedStep();
    }
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("route " + std::to_string(i));
        const double expected = gainOf(i) * kSineRms;
        EXPECT_NEAR(levelSettlingAt(speakers[i]->nodeName(), expected, 0.008, folder_.path()), expected, 0.008);
    }
    // Stopping one leaves the others playing, and gives its application back at full level.
    routes.front()->stop();
    EXPECT_NEAR(levelSettlingAt(speakers.front()->nodeName(), kSineRms, 0.008, folder_.path()), kSineRms, 0.008);
    const double lastExpected = gainOf(count - 1) * kSineRms;
    EXPECT_NEAR(levelSettlingAt(speakers.back()->nodeName(), lastExpected, 0.008, folder_.path()), lastExpected, 0.008);
    EXPECT_EQ(hardware_->connectionStatus(), hardware_status::noError);
}

INSTANTIATE_TEST_SUITE_P(RouteCounts, PipeWireConcurrentRoutesTest, ::testing::Values(2, 6));

// Many quick starts and stops with audio flowing: none crashes, each start succeeds and the
// application comes back at full level at the end. At least kMinCycles, then more while time is left.
TEST_F(PipeWireFixture, RepeatedStartAndStopOfALiveRouteStaysSound) {
    const std::string sine = folder_.path() + "/stress.raw";
    writeSineFile(sine, 0.25f, 440.0, 120.0);
    NullSink speakers("zephra.test.stress." + uniqueSuffix(), "Stress Speakers");
    ASSERT_TRUE(speakers.created());
    auto app = playFile(sine, speakers.nodeName(), "{ application.id = org.example.Stress }");
    AudioObjectId process = waitForProcess(app->pid());
    AudioObjectId device = waitForDevice(speakers.nodeName());
    ASSERT_NE(process, 0u);
    ASSERT_NE(device, 0u);

    constexpr int kMinCycles = 100;
    constexpr int kMaxCycles = 400;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int cycles = 0;
    for (; cycles < kMinCycles || (cycles < kMaxCycles && std::chrono::steady_clock::now() < deadline); ++cycles) {
        LayerRoute route(*hardware_, process, "org.example.Stress", device, 0.5f);
        ASSERT_EQ(route.start(cycles % 2 == 0 ? 256 : 0), hardware_status::noError)
            << "cycle " << cycles << ", failed at " << route.failedStep();
        // Stopped at varying points of its first cycles.
        std::this_thread::sleep_for(std::chrono::microseconds(500 * (cycles % 7)));
        if (cycles % 50 == 49) std::fprintf(stderr, "%d cycles\n", cycles + 1);
    }
    RecordProperty("cycles", cycles);
    std::fprintf(stderr, "start/stop cycles run: %d\n", cycles);
    EXPECT_EQ(hardware_->connectionStatus(), hardware_status::noError);
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kSineRms, 0.01, folder_.path()), kSineRms, 0.01);
}

// Probes raise the number of rounds with ZEPHRA_HAND_BACK_ROUNDS; the suite runs a few.
int handBackRounds() {
    return roundsFromEnvironment("ZEPHRA_HAND_BACK_ROUNDS", 2);
}

// Six applications of either protocol, each on its own output, routed together to another output
// and stopped, round after round: every application is back on its own output at full level each
// time, whatever order the session manager handles the hand-backs in.
TEST_F(PipeWireFixture, SixRoutesToAnotherOutputGiveEveryApplicationBackWhenStopped) {
    constexpr int kApps = 6;
    constexpr double kFullLevel = 0.25 / 1.4142135623730951;
    const std::string raw = folder_.path() + "/sine.raw";
    const std::string wave = folder_.path() + "/sine.wav";
    writeSineFile(raw, 0.25f, 440.0, 600.0);
    writeSineWaveFile(wave, 0.25f, 440.0, 600.0);
    NullSink target("zephra.test.handback.target." + uniqueSuffix(), "Hand-back Target");
    ASSERT_TRUE(target.created());
    const AudioObjectId device = waitForDevice(target.nodeName());
    ASSERT_NE(device, 0u);
    std::vector<std::unique_ptr<NullSink>> outputs;
    std::vector<std::unique_ptr<ChildProcess>> apps;
    std::vector<AudioObjectId> processes;
    for (int i = 0; i < kApps; ++i) {
        outputs.push_back(std::make_unique<NullSink>("zephra.test.handback." + uniqueSuffix(), "Hand-back Output"));
        ASSERT_TRUE(outputs.back()->created());
        apps.push_back(playerInTurn(i, raw, wave, outputs.back()->nodeName(), "org.example.HandBack"));
        processes.push_back(waitForProcess(apps.back()->pid()));
        ASSERT_NE(processes.back(), 0u) << "player " << i;
    }

    const int rounds = handBackRounds();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<LayerRoute>> routes;
        for (int i = 0; i < kApps; ++i) {
            routes.push_back(std::make_unique<LayerRoute>(*hardware_, processes[i],
                                                          "org.example.HandBack" + std::to_string(i), device, 0.5f));
            ASSERT_EQ(routes.back()->start(), hardware_status::noError)
                << "route " << i << ", failed at " << routes.back()->failedStep();
        }
        for (int i = 0; i < kApps; ++i) {
            EXPECT_NEAR(levelSettlingAt(outputs[i]->nodeName(), 0.0, 0.002, folder_.path()), 0.0, 0.002)
                << "player " << i;
        }
        for (auto& route : routes) route->stop();
        for (int i = 0; i < kApps; ++i) {
            EXPECT_NEAR(levelSettlingAt(outputs[i]->nodeName(), kFullLevel, 0.01, folder_.path()), kFullLevel, 0.01)
                << "player " << i;
        }
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace sorvane::testing_tools
