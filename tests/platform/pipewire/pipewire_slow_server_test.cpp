// SPDX-License-Identifier: GPL-3.0-or-later
// A server that is slow to answer is no failure: a route started while the server stalls for
// longer than the layer's timeout waits for the server's real answer and plays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <thread>

#include "pipewire_fixture.h"
#include "pipewire_tools/held_session_daemon.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

constexpr std::chrono::milliseconds kLayerTimeout{300};
// Longer than several of the layer's timeouts, far shorter than a hang.
constexpr std::chrono::milliseconds kStall{1200};

TEST_F(PipeWireFixture, RouteStartedWhileTheServerStallsWaitsForItsAnswerAndPlays) {
    if (std::getenv("ZEPHRA_PW_SESSION_DIR") == nullptr)
        GTEST_SKIP() << "needs the session of scripts/pipewire-session.sh";
    PipeWireAudioHardware::Options options;
    options.timeout = kLayerTimeout;
    PipeWireAudioHardware hardware(options);
    ASSERT_EQ(hardware.connectionStatus(), hardware_status::noError);
    NullSink output("zephra.test.stall." + uniqueSuffix(), "Stall Speakers");
    ASSERT_TRUE(output.created());
    const std::string sine = folder_.path() + "/sine.raw";
    writeSineFile(sine, 0.25f, 440.0, 60.0);
    auto player = playFile(sine, output.nodeName(), "{ application.id = org.example.Stall }");
    const AudioObjectId process = testing_tools::waitForProcess(hardware, player->pid());
    ASSERT_NE(process, 0u);
    auto device = hardware.translateUIDToDevice(output.nodeName());
    ASSERT_TRUE(device.ok() && *device.value != 0);

    LayerRoute route(hardware, process, "org.example.Stall", *device.value, 0.5f);
    std::future<HardwareStatus> started;
    {
        HeldSessionDaemon server("pipewire");
        ASSERT_TRUE(server.held());
        started = std::async(std::launch::async, [&] { return route.start(); });
        std::this_thread::sleep_for(kStall);
    }
    EXPECT_EQ(started.get(), hardware_status::noError);
    EXPECT_TRUE(waitUntil([&] { return route.framesCaptured() >= 24000; }, std::chrono::seconds(10)));
    const double routed = 0.5 * 0.25 / std::sqrt(2.0);
    EXPECT_NEAR(levelSettlingAt(output.nodeName(), routed, 0.01, folder_.path()), routed, 0.01);
}

}  // namespace
}  // namespace sorvane::testing_tools
