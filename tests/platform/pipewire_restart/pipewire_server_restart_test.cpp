// SPDX-License-Identifier: GPL-3.0-or-later
// The session's server goes away under a live route and comes back: listeners hear the lists
// empty, the route fails at once, no call hangs meanwhile, and the layer lists the session again.
// Restarting stops every daemon of the session, so this test runs on its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "core/audio/route_audio_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "pipewire/pipewire_fixture.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

using Clock = std::chrono::steady_clock;

// Longer than any bounded wait of the layer takes on a loaded machine; only a call that ignores its
// bound (or a wait the layer forgot to bound) reaches it.
const auto kHang = 5 * PipeWireAudioHardware::Options{}.timeout;

class PipeWireServerRestartTest : public PipeWireFixture {};

TEST_F(PipeWireServerRestartTest, LiveRouteFailsListsEmptyAndTheLayerListsTheNewServer) {
    const char* restart = std::getenv("ZEPHRA_PIPEWIRE_RESTART");
    if (restart == nullptr) GTEST_SKIP() << "needs scripts/pipewire-session.sh, which can restart its server";
    const std::string sine = folder_.path() + "/sine.raw";
    writeSineFile(sine, 0.25f, 440.0, 60.0);
    NullSink routeSpeakers("zephra.test.restart." + uniqueSuffix(), "Restart Speakers");
    ASSERT_TRUE(routeSpeakers.created());
    auto app = playFile(sine, "zephra.speakers.a", "{ application.id = org.example.Restart }");
    AudioObjectId process = waitForProcess(app->pid());
    AudioObjectId device = waitForDevice(routeSpeakers.nodeName());
    ASSERT_NE(process, 0u);
    ASSERT_NE(device, 0u);

    RouteAudioFormat format{device, routeSpeakers.nodeName(), std::nullopt, 2, "", RouteCaptureMode::stereoFallback};
    RouteAudioEngine engine(*hardware_, "org.example.Restart", process, format,
                            std::make_shared<RouteDSPChain>(2, 48000.0), 16384, std::nullopt);
    std::atomic<int> failures{0};
    engine.setFailureHandler([&](const RouteAudioEngine::RunError&) { ++failures; });
    ASSERT_NO_THROW(engine.start());

    NotificationLog log;
    auto listener = log.listener();
    ASSERT_EQ(hardware_->addPropertyListener(kAudioSystemObject, HardwareProperty::processObjectList,
                                             mainQueue_.queue(), listener),
              hardware_status::noError);
    ASSERT_EQ(
        hardware_->addPropertyListener(kAudioSystemObject, HardwareProperty::devices, mainQueue_.queue(), listener),
        hardware_status::noError);

    ChildProcess restarter({"sh", "-c", restart});
    ASSERT_TRUE(restarter.started());
    // While the server is away and coming back, every call answers within its bound.
    bool sawEmptyList = false;
    auto slowest = Clock::duration::zero();
    waitUntil(
        [&] {
            const auto before = Clock::now();
            auto list = hardware_->processObjectList();
            slowest = std::max(slowest, Clock::now() - before);
            if (!list.ok() || list.value->empty()) sawEmptyList = true;
            return restarter.waitForExit(std::chrono::milliseconds(0)).has_value();
        },
        std::chrono::seconds(60));
    ASSERT_EQ(restarter.waitForExit(std::chrono::seconds(1)), std::optional<int>(0)) << "the session did not restart";
    EXPECT_TRUE(sawEmptyList);
    EXPECT_LT(slowest, kHang);
    EXPECT_EQ(failures.load(), 1) << "the route's output device went away with the server";
    EXPECT_TRUE(waitForNotification(log, kAudioSystemObject, HardwareProperty::processObjectList));
    EXPECT_TRUE(waitForNotification(log, kAudioSystemObject, HardwareProperty::devices));

    // Stopping the failed route returns at once; the layer is back with the new server's graph.
    const auto stopStarted = Clock::now();
    engine.stop();
    EXPECT_LT(Clock::now() - stopStarted, kHang);
    EXPECT_TRUE(
        waitUntil([&] { return hardware_->connectionStatus() == hardware_status::noError; }, std::chrono::seconds(10)));
    AudioObjectId speakersB = waitForDevice("zephra.speakers.b");
    ASSERT_NE(speakersB, 0u);
    EXPECT_EQ(deviceWithUID(routeSpeakers.nodeName()), 0u) << "that sink lived on the old server";

    auto newcomer = playFile(sine, "zephra.speakers.a", "{ application.id = org.example.Newcomer }");
    AudioObjectId newProcess = waitForProcess(newcomer->pid());
    ASSERT_NE(newProcess, 0u);
    LayerRoute route(*hardware_, newProcess, "org.example.Newcomer", speakersB, 0.5f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    double level = 0;
    waitUntil(
        [&] {
            level = rms(recordSinkFrames("zephra.speakers.b", 48000, folder_.path()), 19200);
            return std::abs(level - 0.5 * 0.25 / std::sqrt(2.0)) < 0.01;
        },
        std::chrono::seconds(30));
    EXPECT_NEAR(level, 0.5 * 0.25 / std::sqrt(2.0), 0.01);
    EXPECT_EQ(hardware_->removePropertyListener(kAudioSystemObject, HardwareProperty::processObjectList, listener),
              hardware_status::noError);
    EXPECT_EQ(hardware_->removePropertyListener(kAudioSystemObject, HardwareProperty::devices, listener),
              hardware_status::noError);
}

// With every real sink gone the tap may be the only sink left, but any real output that comes
// outranks it: the session manager makes the new output the default, never the tap. (The speakers
// come back with a restart of the session.)
TEST_F(PipeWireServerRestartTest, AnyRealOutputOutranksTheTapAfterEverySinkWentAway) {
    const char* restart = std::getenv("ZEPHRA_PIPEWIRE_RESTART");
    if (restart == nullptr) GTEST_SKIP() << "needs scripts/pipewire-session.sh, which can restart its server";
    const std::string sine = folder_.path() + "/sine.raw";
    writeSineFile(sine, 0.25f, 440.0, 30.0);
    auto app = playFile(sine, "zephra.speakers.a", "{ application.id = org.example.Tapped }");
    AudioObjectId process = waitForProcess(app->pid());
    ASSERT_NE(process, 0u);
    ProcessTapDescription description;
    description.processes = {process};
    description.name = "Sorvane Tap org.example.Tapped";
    description.isPrivate = true;
    description.muteBehavior = ProcessTapDescription::MuteBehavior::muted;
    auto tap = hardware_->createProcessTap(description);
    ASSERT_TRUE(tap.ok());

    for (const char* speakers : {"zephra.speakers.a", "zephra.speakers.b"}) {
        ASSERT_TRUE(runCommand({"pw-cli", "destroy", speakers}).has_value()) << speakers;
    }
    // Only what the session manager puts in place of missing speakers (a dummy sink) may remain.
    EXPECT_TRUE(
        waitUntil([&] { return deviceWithUID("zephra.speakers.a") == 0 && deviceWithUID("zephra.speakers.b") == 0; },
                  std::chrono::seconds(5)));
    NullSink fresh("zephra.speakers.fresh", "Fresh Speakers");
    ASSERT_TRUE(fresh.created());
    std::optional<std::string> defaultSink;
    EXPECT_TRUE(waitUntil(
        [&] {
            defaultSink = runCommand({"pw-metadata", "-n", "default", "0", "default.audio.sink"});
            return defaultSink && defaultSink->find("zephra.speakers.fresh") != std::string::npos;
        },
        std::chrono::seconds(10)))
        << (defaultSink ? *defaultSink : std::string("no default metadata"));
    auto dump = runCommand({"pw-dump"});
    ASSERT_TRUE(dump.has_value());
    EXPECT_NE(dump->find("\"node.virtual\": true"), std::string::npos) << "the tap is marked virtual";

    EXPECT_EQ(hardware_->destroyProcessTap(*tap.value), hardware_status::noError);
    ChildProcess restarter({"sh", "-c", restart});
    EXPECT_EQ(restarter.waitForExit(std::chrono::seconds(60)), std::optional<int>(0));
}

}  // namespace
}  // namespace sorvane::testing_tools
