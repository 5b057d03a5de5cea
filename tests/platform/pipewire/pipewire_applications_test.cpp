// SPDX-License-Identifier: GPL-3.0-or-later
// Applications as the layer sees them: clients of the PulseAudio compatibility server are
// separate processes with their own pids and names, a route takes only its own application, and
// a client that closes its stream stays listed (paused) while it is connected.
#include <gtest/gtest.h>

#include "core/audio/route_audio_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "pipewire_fixture.h"
#include "pipewire_tools/in_process_app.h"
#include "pipewire_tools/layer_route.h"

namespace sorvane::testing_tools {
namespace {

constexpr double kSineRms = 0.25 / 1.4142135623730951;

class PipeWireApplicationsTest : public PipeWireFixture {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        sine_ = folder_.path() + "/sine.raw";
        writeSineFile(sine_, 0.25f, 440.0, 60.0);
    }

    // A PulseAudio client playing `file` to `sink`, with its application id from PULSE_PROP and its
    // name as the client name (paplay sets application.name itself).
    std::unique_ptr<ChildProcess> paplay(const std::string& file, const std::string& sink, const std::string& id,
                                         const std::string& name) {
        return std::make_unique<ChildProcess>(std::vector<std::string>{
            "env", "PULSE_PROP=application.id=" + id, "paplay", "--client-name=" + name, "--raw", "--format=float32le",
            "--rate=48000", "--channels=2", "--device=" + sink, file});
    }

    AudioObjectId processWithBundle(const std::string& bundleID) {
        for (AudioObjectId id : hardware_->processObjectList().value.value_or(std::vector<AudioObjectId>{})) {
            if (hardware_->processBundleID(id).value == std::optional<std::string>(bundleID)) return id;
        }
        return 0;
    }

    std::string sine_;
};

TEST_F(PipeWireApplicationsTest, PulseClientsAreSeparateProcessesAndARouteTakesOnlyItsOwn) {
    NullSink speakers("zephra.test.pulse." + uniqueSuffix(), "Pulse Speakers");
    NullSink routeSpeakers("zephra.test.pulse.route." + uniqueSuffix(), "Pulse Route Speakers");
    ASSERT_TRUE(speakers.created());
    ASSERT_TRUE(routeSpeakers.created());
    // Two frequencies, so that the two applications' levels add up (as powers) when both play.
    const std::string otherSine = folder_.path() + "/other.raw";
    writeSineFile(otherSine, 0.25f, 660.0, 60.0);
    auto routed = paplay(sine_, speakers.nodeName(), "org.example.PulseRouted", "Routed Player");
    auto neighbour = paplay(otherSine, speakers.nodeName(), "org.example.PulseNeighbour", "Neighbour Player");

    // Each is its own process, with the application's pid, identity and name.
    AudioObjectId routedProcess = waitForProcess(routed->pid());
    AudioObjectId neighbourProcess = waitForProcess(neighbour->pid());
    ASSERT_NE(routedProcess, 0u);
    ASSERT_NE(neighbourProcess, 0u);
    EXPECT_NE(routedProcess, neighbourProcess);
    EXPECT_EQ(hardware_->processBundleID(routedProcess).value, std::optional<std::string>("org.example.PulseRouted"));
    EXPECT_EQ(hardware_->objectName(routedProcess).value, std::optional<std::string>("Routed Player"));
    EXPECT_EQ(hardware_->objectName(neighbourProcess).value, std::optional<std::string>("Neighbour Player"));

    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.25, 0.01, folder_.path()), 0.25, 0.01);

    AudioObjectId device = waitForDevice(routeSpeakers.nodeName());
    ASSERT_NE(device, 0u);
    LayerRoute route(*hardware_, routedProcess, "org.example.PulseRouted", device, 0.5f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    // The neighbour stays on its speakers, alone and at its own level; the routed one plays on the
    // route's speakers at the route's gain.
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kSineRms, 0.01, folder_.path()), kSineRms, 0.01);
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.5 * kSineRms, 0.01, folder_.path()), 0.5 * kSineRms, 0.01);

    route.stop();
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.0, 0.001, folder_.path()), 0.0, 0.001);
    // Both again, the routed one back next to its neighbour: the level rises by √2.
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.25, 0.01, folder_.path()), 0.25, 0.01);
}

// A player that closes its stream on pause is paused, not gone: same process, not running, and its
// route takes the stream it opens when it plays again.
TEST_F(PipeWireApplicationsTest, ClientThatClosesAndReopensItsStreamStaysOneProcessAndStaysRouted) {
    NullSink speakers("zephra.test.reopen." + uniqueSuffix(), "Reopen Speakers");
    NullSink routeSpeakers("zephra.test.reopen.route." + uniqueSuffix(), "Reopen Route Speakers");
    ASSERT_TRUE(speakers.created());
    ASSERT_TRUE(routeSpeakers.created());
    InProcessApp app;
    ASSERT_TRUE(app.connected());
    ASSERT_EQ(app.openStream(speakers.nodeName(), 0.25f, 440.0, "org.example.Reopen"), hardware_status::noError);
    AudioObjectId process = 0;
    ASSERT_TRUE(waitUntil([&] { return (process = processWithBundle("org.example.Reopen")) != 0; }, kHangBound));
    AudioObjectId device = waitForDevice(routeSpeakers.nodeName());
    ASSERT_NE(device, 0u);
    LayerRoute route(*hardware_, process, "org.example.Reopen", device, 0.5f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.5 * kSineRms, 0.01, folder_.path()), 0.5 * kSineRms, 0.01);

    NotificationLog log;
    auto listener = log.listener();
    ASSERT_EQ(
        hardware_->addPropertyListener(process, HardwareProperty::processIsRunningOutput, mainQueue_.queue(), listener),
        hardware_status::noError);
    ASSERT_EQ(app.closeStream(0), hardware_status::noError);
    EXPECT_TRUE(waitForNotification(log, process, HardwareProperty::processIsRunningOutput));
    EXPECT_TRUE(waitUntil([&] { return hardware_->processIsRunningOutput(process).value == std::optional(false); },
                          kHangBound));
    EXPECT_EQ(processWithBundle("org.example.Reopen"), process);
    EXPECT_EQ(hardware_->processBundleID(process).value, std::optional<std::string>("org.example.Reopen"));

    ASSERT_EQ(app.openStream(speakers.nodeName(), 0.25f, 440.0, "org.example.Reopen"), hardware_status::noError);
    EXPECT_TRUE(
        waitUntil([&] { return hardware_->processIsRunningOutput(process).value == std::optional(true); }, kHangBound));
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.5 * kSineRms, 0.01, folder_.path()), 0.5 * kSineRms, 0.01);
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.0, 0.001, folder_.path()), 0.0, 0.001);
    EXPECT_EQ(hardware_->removePropertyListener(process, HardwareProperty::processIsRunningOutput, listener),
              hardware_status::noError);
}

// The route's output device disappears: the engine says so at once, and stopping it (what its
// owner does then) gives the application back to its speakers.
TEST_F(PipeWireApplicationsTest, RouteWhoseOutputDeviceVanishesFailsAtOnceAndStopGivesTheAppBack) {
    NullSink speakers("zephra.test.vanish." + uniqueSuffix(), "Vanish Speakers");
    auto routeSpeakers = std::make_unique<NullSink>("zephra.test.vanish.route." + uniqueSuffix(), "Vanishing");
    ASSERT_TRUE(speakers.created());
    ASSERT_TRUE(routeSpeakers->created());
    auto app = playFile(sine_, speakers.nodeName(), "{ application.id = org.example.Vanish }");
    AudioObjectId process = waitForProcess(app->pid());
    AudioObjectId device = waitForDevice(routeSpeakers->nodeName());
    ASSERT_NE(process, 0u);
    ASSERT_NE(device, 0u);

    RouteAudioFormat format{device, routeSpeakers->nodeName(), std::nullopt, 2, "", RouteCaptureMode::stereoFallback};
    RouteAudioEngine engine(*hardware_, "org.example.Vanish", process, format,
                            std::make_shared<RouteDSPChain>(2, 48000.0), 16384, std::nullopt);
    std::atomic<int> failures{0};
    engine.setFailureHandler([&](const RouteAudioEngine::RunError& error) {
        EXPECT_EQ(error.description(), "render(outputDeviceLost)");
        ++failures;
    });
    ASSERT_NO_THROW(engine.start());
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.0, 0.001, folder_.path()), 0.0, 0.001);

    routeSpeakers->destroy();
    EXPECT_TRUE(waitUntil([&] { return failures.load() == 1; }, kHangBound));
    engine.stop();
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kSineRms, 0.01, folder_.path()), kSineRms, 0.01);
    EXPECT_EQ(failures.load(), 1);
}

}  // namespace
}  // namespace sorvane::testing_tools
