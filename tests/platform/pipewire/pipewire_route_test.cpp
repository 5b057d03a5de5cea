// SPDX-License-Identifier: GPL-3.0-or-later
// Live routes on a real session: the tap takes the application off its sink, the route's output
// reaches the speakers at its gain, and every way a route ends gives the application back.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <thread>

#include "core/audio/audio_capture_permission.h"
#include "core/audio/output_device_lookup.h"
#include "core/audio/route_audio_engine.h"
#include "core/dsp/route_dsp_chain.h"
#include "pipewire_fixture.h"
#include "pipewire_tools/held_session_daemon.h"
#include "pipewire_tools/in_process_app.h"
#include "pipewire_tools/layer_route.h"
#include "pipewire_tools/registry_connection.h"
#include "platform/pipewire/pipewire_own_objects.h"

namespace sorvane::testing_tools {
namespace {

constexpr std::size_t kMeasuredFrames = 24000;  // the last half second of a recording
constexpr std::size_t kRecordedFrames = 57600;  // 1.2 s of audio, however long the recorder takes to start
constexpr double kSineRms = 0.25 / 1.4142135623730951;

class PipeWireRouteTest : public PipeWireFixture {
protected:
    void SetUp() override {
        PipeWireFixture::SetUp();
        if (HasFatalFailure()) return;
        sine_ = folder_.path() + "/sine.raw";
        writeSineFile(sine_, 0.25f, 440.0, 40.0);
    }

    double level(const std::string& sink) {
        return rms(recordSinkFrames(sink, kRecordedFrames, folder_.path()), kMeasuredFrames);
    }

    // Records until the level is within `tolerance` of `expected` and returns the last level. The
    // bound is reached only by a wrong level: on a loaded machine a recording may catch a late cycle,
    // and the next one is clean.
    double levelSettlingAt(const std::string& sink, double expected, double tolerance) {
        double last = 0;
        waitUntil(
            [&] {
                last = level(sink);
                return std::abs(last - expected) <= tolerance;
            },
            std::chrono::seconds(30));
        return last;
    }

    // An application on the speakers, then a layer route of it there at half gain: the speakers
    // carry the route alone.
    void expectBareRouteAtHalfGain(const NullSink& speakers, const std::string& bundleID) {
        ASSERT_TRUE(speakers.created());
        auto app = playFile(sine_, speakers.nodeName(), "{ application.id = " + bundleID + " }");
        AudioObjectId process = waitForProcess(app->pid());
        AudioObjectId device = waitForDevice(speakers.nodeName());
        ASSERT_NE(process, 0u);
        ASSERT_NE(device, 0u);
        LayerRoute route(*hardware_, process, bundleID, device, 0.5f);
        ASSERT_EQ(route.start(), hardware_status::noError);
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.5 * kSineRms, 0.008), 0.5 * kSineRms, 0.008);
        EXPECT_GT(route.framesCaptured(), 0u);
    }

    std::string sine_;
};

TEST_F(PipeWireRouteTest, RouteReplacesTheApplicationOnItsSpeakersAtItsGainAndStopGivesItBack) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Route Speakers");
    ASSERT_TRUE(speakers.created());
    auto app = playFile(sine_, speakers.nodeName(), "{ application.id = org.example.Routed }");
    AudioObjectId process = waitForProcess(app->pid());
    ASSERT_NE(process, 0u);
    ASSERT_NE(waitForDevice(speakers.nodeName()), 0u);
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kSineRms, 0.01), kSineRms, 0.01);

    auto format = OutputDeviceLookup::resolveRouteFormat(*hardware_, speakers.nodeName(), std::nullopt, true);
    ASSERT_TRUE(format.has_value());
    EXPECT_EQ(format->channelCount, 2);
    // The chain's route gain and its fixed output make-up: -10 dB + 4 dB is a factor of 0.501.
    auto chain = std::make_shared<RouteDSPChain>(2, 48000.0);
    chain->setRouteGain(-10.0);
    const double expected = kSineRms * std::pow(10.0, (-10.0 + RouteDSPChain::outputMakeupDb) / 20.0);
    RouteAudioEngine engine(*hardware_, "org.example.Routed", process, *format, chain, 16384, std::nullopt);

    // With the route the speakers carry only its output. Were the application still heard
    // directly as well, the level would be one and a half times the original.
    ASSERT_NO_THROW(engine.start());
    EXPECT_EQ(engine.captureSampleRate(), std::optional<double>(48000.0));
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), expected, 0.01), expected, 0.01);

    engine.stop();
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kSineRms, 0.01), kSineRms, 0.01);
}

// The layer on its own, without a chain: the gain at the speakers is exactly the route's.
TEST_F(PipeWireRouteTest, BareLayerRouteDeliversItsExactGain) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Layer Speakers");
    expectBareRouteAtHalfGain(speakers, "org.example.Layered");
}

// A route takes its application once its output's clock runs the route's streams. An output with a
// lower driver priority than the tap never runs them itself: the route takes its application all the
// same, after a short wait.
TEST_F(PipeWireRouteTest, ARouteToAnOutputThatNeverDrivesStillTakesItsApplication) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Follower Speakers", 0);
    expectBareRouteAtHalfGain(speakers, "org.example.Follower");
}

// The route's output runs right after its capture in each cycle; whichever way the capture ends
// first, the speakers it plays on keep running for everything else on them.
TEST_F(PipeWireRouteTest, OutputThatOutlivesItsCaptureNeverHoldsUpItsSpeakers) {
    std::string otherSine = folder_.path() + "/other.raw";
    writeSineFile(otherSine, 0.25f, 660.0, 40.0);
    for (bool destroyCapture : {false, true}) {
        SCOPED_TRACE(destroyCapture ? "capture destroyed" : "capture stopped");
        NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Shared Speakers");
        ASSERT_TRUE(speakers.created());
        auto app = playFile(sine_, speakers.nodeName(), "{ application.id = org.example.Paired }");
        auto bystander = playFile(otherSine, speakers.nodeName(), "{ application.id = org.example.Bystander }");
        AudioObjectId process = waitForProcess(app->pid());
        AudioObjectId device = waitForDevice(speakers.nodeName());
        ASSERT_NE(process, 0u);
        ASSERT_NE(device, 0u);
        LayerRoute route(*hardware_, process, "org.example.Paired", device, 1.0f);
        ASSERT_EQ(route.start(256), hardware_status::noError);
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.25, 0.01), 0.25, 0.01);

        if (destroyCapture) {
            EXPECT_EQ(hardware_->destroyAggregateDevice(route.aggregate()), hardware_status::noError);
        } else {
            EXPECT_EQ(hardware_->stopDevice(route.aggregate(), route.ioProc()), hardware_status::noError);
        }
        // A stopped capture still runs the output (silent), so the application stays in its tap and
        // only the bystander is heard; without its capture the output stops, and the application
        // plays straight to its speakers again: two sines of equal level, √2 times one.
        const double expected = destroyCapture ? 0.25 : kSineRms;
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), expected, 0.01), expected, 0.01);
        route.stop();
        EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.25, 0.01), 0.25, 0.01);
    }
}

// A route whose output device is gone still runs (until its owner stops it) and its application
// still plays into the tap, but its output is run no more: the session manager destroys that
// output's stream soon after, freeing its buffers on the layer's loop thread, and a capture cycle
// running it then writes into freed memory. The manager is held back here, so the output stays as
// the device's removal left it.
TEST_F(PipeWireRouteTest, AnOutputIsRunNoMoreOnceItsDeviceIsGone) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Unplugged Speakers");
    ASSERT_TRUE(speakers.created());
    std::atomic<std::uint32_t> speakersNode{0};
    const auto noteSpeakers = [&](std::uint32_t id, const char* type, const spa_dict* props) {
        const char* name = spa_dict_lookup(props, PW_KEY_NODE_NAME);
        if (std::string(type) == PW_TYPE_INTERFACE_Node && name != nullptr && speakers.nodeName() == name) {
            speakersNode = id;
        }
    };
    RegistryConnection registry("zephra-unplug", {noteSpeakers, {}});
    auto app = playFile(sine_, speakers.nodeName(), "{ application.id = org.example.Unplugged }");
    AudioObjectId process = waitForProcess(app->pid());
    AudioObjectId device = waitForDevice(speakers.nodeName());
    ASSERT_NE(process, 0u);
    ASSERT_NE(device, 0u);
    ASSERT_TRUE(waitUntil([&] { return speakersNode != 0; }, kHangBound));
    LayerRoute route(*hardware_, process, "org.example.Unplugged", device, 1.0f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    ASSERT_TRUE(waitUntil([&] { return route.framesPlayed() > 0; }, kHangBound));

    {
        HeldSessionDaemon manager("wireplumber");
        ASSERT_TRUE(manager.held());
        registry.destroyObject(speakersNode);
        ASSERT_TRUE(waitUntil([&] { return deviceWithUID(speakers.nodeName()) == 0; }, kHangBound));
        const std::uint64_t played = route.framesPlayed();
        const std::uint64_t captured = route.framesCaptured();
        // The tap drives the capture now: a few of its cycles, well within the ring.
        ASSERT_TRUE(waitUntil([&] { return route.framesCaptured() >= captured + 4800; }, kHangBound));
        EXPECT_EQ(route.framesPlayed(), played);
    }
    route.stop();
}

TEST_F(PipeWireRouteTest, TapNamesFollowTheBundleIdentifier) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Route Speakers");
    ASSERT_TRUE(speakers.created());
    auto app = playFile(sine_, speakers.nodeName(), "{ application.id = org.example.Named }");
    AudioObjectId process = waitForProcess(app->pid());
    ASSERT_NE(process, 0u);
    LayerRoute route(*hardware_, process, "org.example.Named", waitForDevice(speakers.nodeName()), 1.0f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    std::string uid = hardware_->tapUID(route.tap()).value.value_or("");
    auto dump = runCommand({"pw-dump"});
    ASSERT_TRUE(dump.has_value());
    EXPECT_NE(dump->find("\"Sorvane Tap org.example.Named\""), std::string::npos);
    EXPECT_NE(dump->find("\"Sorvane Capture org.example.Named\""), std::string::npos);
    EXPECT_NE(dump->find("\"com.sorvane.aggregate." + uid + "\""), std::string::npos);
    route.stop();
    dump = runCommand({"pw-dump"});
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->find("\"Sorvane Tap org.example.Named\""), std::string::npos);
    EXPECT_EQ(dump->find("\"Sorvane Capture org.example.Named\""), std::string::npos);
}

// A stream the process opens while its route plays goes into the tap as well; a tap whose route
// does not play leaves the application on its own output.
TEST_F(PipeWireRouteTest, StreamsOpenedLaterGoIntoThePlayingRoute) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Later Speakers");
    ASSERT_TRUE(speakers.created());
    InProcessApp app;
    ASSERT_TRUE(app.connected());
    ASSERT_EQ(app.openStream(speakers.nodeName(), 0.25f, 440.0, "org.example.Later"), hardware_status::noError);
    AudioObjectId process = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (AudioObjectId id : hardware_->processObjectList().value.value_or(std::vector<AudioObjectId>{})) {
                if (hardware_->processBundleID(id).value == std::optional<std::string>("org.example.Later")) {
                    process = id;
                }
            }
            return process != 0;
        },
        kHangBound));

    ProcessTapDescription description;
    description.processes = {process};
    description.name = "Sorvane Tap org.example.Later";
    description.isPrivate = true;
    description.muteBehavior = ProcessTapDescription::MuteBehavior::muted;
    auto idleTap = hardware_->createProcessTap(description);
    ASSERT_TRUE(idleTap.ok());
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), kSineRms, 0.01), kSineRms, 0.01);
    EXPECT_EQ(hardware_->destroyProcessTap(*idleTap.value), hardware_status::noError);

    LayerRoute route(*hardware_, process, "org.example.Later", waitForDevice(speakers.nodeName()), 0.5f);
    ASSERT_EQ(route.start(), hardware_status::noError);
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.5 * kSineRms, 0.008), 0.5 * kSineRms, 0.008);

    // Two sines of equal level: the level rises by √2, through the route and after it.
    ASSERT_EQ(app.openStream(speakers.nodeName(), 0.25f, 660.0, "org.example.Later"), hardware_status::noError);
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.125, 0.008), 0.125, 0.008);
    route.stop();
    EXPECT_NEAR(levelSettlingAt(speakers.nodeName(), 0.25, 0.01), 0.25, 0.01);
}

// The node.latency of every node whose name starts with `prefix` (an empty string for one that asks
// none), read from the session as it is now.
std::vector<std::string> latenciesOfNodesNamed(const std::string& prefix) {
    std::vector<std::string> latencies;
    for (const SessionNode& node : sessionNodesNamedFrom(prefix))
        latencies.push_back(node.props.value("node.latency", ""));
    return latencies;
}

// A route's capture and output ask for the latency its application plays at: asking less would
// change the quantum the application plays at, asking more would add delay to what it hears.
TEST_F(PipeWireRouteTest, ARoutesStreamsAskForTheLatencyOfItsApplication) {
    NullSink speakers("zephra.test.speakers." + uniqueSuffix(), "Latency Speakers");
    ASSERT_TRUE(speakers.created());
    for (const char* frames : {"256", "1024"}) {
        SCOPED_TRACE(frames);
        const std::string bundleID = std::string("org.example.Latency") + frames;
        ChildProcess app({"pw-cat", "--playback", "--target", speakers.nodeName(), "-P",
                          "{ application.id = " + bundleID + " }", "--format", "f32", "--rate", "48000", "--channels",
                          "2", "--latency", frames, "-"},
                         sine_);
        const AudioObjectId process = waitForProcess(app.pid());
        ASSERT_NE(process, 0u);
        const std::string asked = std::string(frames) + "/48000";
        ASSERT_TRUE(
            waitUntil([&] { return latenciesOfNodesNamed("pw-cat") == std::vector<std::string>{asked}; }, kHangBound));

        LayerRoute route(*hardware_, process, bundleID, waitForDevice(speakers.nodeName()), 0.5f);
        ASSERT_EQ(route.start(), hardware_status::noError);
        std::vector<std::string> ours;
        const bool same = waitUntil(
            [&] {
                ours = latenciesOfNodesNamed(pipewire_own_nodes::kMonitorCapturePrefix);
                const auto outputs = latenciesOfNodesNamed(pipewire_own_nodes::kPlaybackPrefix);
                ours.insert(ours.end(), outputs.begin(), outputs.end());
                return ours == std::vector<std::string>{asked, asked};
            },
            kHangBound);
        EXPECT_TRUE(same) << "capture and output ask " << ::testing::PrintToString(ours);
        route.stop();
    }
}

// A route owner that dies without cleaning up takes its tap with it; the application plays on.
TEST_F(PipeWireRouteTest, KilledRouteOwnerLeavesTheApplicationOnARealSink) {
    NullSink routeSpeakers("zephra.test.speakers." + uniqueSuffix(), "Holder Speakers");
    ASSERT_TRUE(routeSpeakers.created());
    // Plays on the default sink (no target), so the session manager must put it back there.
    auto app = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pw-cat", "--playback", "-P", "{ application.id = org.example.Orphan }", "--format",
                                 "f32", "--rate", "48000", "--channels", "2", "--latency", "1024", "-"},
        sine_);
    ASSERT_NE(waitForProcess(app->pid()), 0u);
    ASSERT_NE(waitForDevice(routeSpeakers.nodeName()), 0u);
    const std::string speakersA = "zephra.speakers.a";
    ASSERT_GT(levelSettlingAt(speakersA, kSineRms, 0.02), kSineRms - 0.02);

    ChildProcess holder({ZEPHRA_ROUTE_HOLDER, routeSpeakers.nodeName(), "0.5", std::to_string(app->pid())}, {}, {},
                        true);
    ASSERT_EQ(holder.readLine(kHangBound), std::optional<std::string>("ready"));
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.5 * kSineRms, 0.01), 0.5 * kSineRms, 0.01);
    EXPECT_LT(level(speakersA), 0.5 * kSineRms);

    // Another application of the same media role that starts now plays where it always would:
    // the session manager must not have learnt the tap as the target for that role.
    std::string otherSine = folder_.path() + "/other.raw";
    writeSineFile(otherSine, 0.25f, 660.0, 40.0);
    ChildProcess other({"pw-cat", "--playback", "-P", "{ application.id = org.example.Bystander }", "--format", "f32",
                        "--rate", "48000", "--channels", "2", "--latency", "1024", "-"},
                       otherSine);
    ASSERT_NE(waitForProcess(other.pid()), 0u);
    EXPECT_NEAR(levelSettlingAt(speakersA, kSineRms, 0.02), kSineRms, 0.02);
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.5 * kSineRms, 0.01), 0.5 * kSineRms, 0.01);

    // Both sines of equal level on the speakers again: the level rises by √2.
    holder.stop(SIGKILL);
    EXPECT_NEAR(levelSettlingAt(speakersA, 0.25, 0.02), 0.25, 0.02);
    EXPECT_NEAR(levelSettlingAt(routeSpeakers.nodeName(), 0.0, 0.001), 0.0, 0.001);
}

TEST_F(PipeWireRouteTest, PermissionProbeIsGrantedAndLeavesNoTapBehind) {
    std::optional<std::string> stored;
    auto status = AudioCapturePermission::request(
        *hardware_, [&](const std::string&, const std::string& value) { stored = value; });
    EXPECT_EQ(status, AudioCapturePermission::Status::granted);
    EXPECT_EQ(stored, std::optional<std::string>("granted"));
    auto dump = runCommand({"pw-dump"});
    ASSERT_TRUE(dump.has_value());
    EXPECT_EQ(dump->find(AudioCapturePermission::kProbeTapName), std::string::npos);
}

TEST_F(PipeWireRouteTest, FailuresCarryTheStatusTheEnginesExpect) {
    ProcessTapDescription unknownProcess;
    unknownProcess.processes = {0xfffffff0u};
    EXPECT_EQ(hardware_->createProcessTap(unknownProcess).status, hardware_status::badObject);
    ProcessTapDescription unknownDevice;
    unknownDevice.kind = ProcessTapDescription::Kind::deviceStream;
    unknownDevice.deviceUID = "zephra.no.such.sink";
    EXPECT_EQ(hardware_->createProcessTap(unknownDevice).status, hardware_status::badDevice);
    AggregateDeviceDescription noTap;
    noTap.taps = {AggregateTapEntry{"no-such-tap", true}};
    EXPECT_EQ(hardware_->createAggregateDevice(noTap).status, hardware_status::badObject);
    EXPECT_EQ(hardware_->destroyProcessTap(0xfffffff0u), hardware_status::badObject);

    auto unit = hardware_->newOutputUnit();
    ASSERT_TRUE(unit.ok());
    const AudioStreamFormat stereo = AudioStreamFormat::interleavedFloat32(48000, 2);
    AudioStreamFormat integer = stereo;
    integer.formatFlags = AudioStreamFormat::kFormatFlagIsPacked;
    AudioStreamFormat notFinite = stereo;
    notFinite.sampleRate = std::numeric_limits<double>::quiet_NaN();

    EXPECT_EQ(hardware_->setOutputUnitDevice(*unit.value, 0xfffffff0u), hardware_status::badDevice);
    EXPECT_EQ(hardware_->setOutputUnitSourceDevice(*unit.value, 0xfffffff0u), hardware_status::badDevice);
    EXPECT_EQ(hardware_->setOutputUnitStreamFormat(*unit.value, integer), hardware_status::paramError);
    EXPECT_EQ(hardware_->setOutputUnitStreamFormat(*unit.value, notFinite), hardware_status::paramError);
    EXPECT_EQ(hardware_->startOutputUnit(*unit.value), hardware_status::illegalOperation);
    EXPECT_EQ(hardware_->setOutputUnitStreamFormat(*unit.value, stereo), hardware_status::noError);
    EXPECT_EQ(hardware_->initializeOutputUnit(*unit.value), hardware_status::badDevice);
    EXPECT_EQ(hardware_->setOutputUnitEnableIO(*unit.value, AudioUnitScope::output, 0, true), hardware_status::noError);
    EXPECT_EQ(hardware_->setOutputUnitEnableIO(*unit.value, AudioUnitScope::input, 1, false), hardware_status::noError);

    // Once its stream is made from them, a unit's device and format stay as they are.
    const auto speakers = hardware_->defaultOutputDevice().value;
    ASSERT_TRUE(speakers);
    ASSERT_EQ(hardware_->setOutputUnitDevice(*unit.value, *speakers), hardware_status::noError);
    ASSERT_EQ(hardware_->initializeOutputUnit(*unit.value), hardware_status::noError);
    EXPECT_EQ(hardware_->setOutputUnitDevice(*unit.value, *speakers), hardware_status::illegalOperation);
    EXPECT_EQ(hardware_->setOutputUnitStreamFormat(*unit.value, stereo), hardware_status::illegalOperation);
    EXPECT_EQ(hardware_->disposeOutputUnit(*unit.value), hardware_status::noError);
    EXPECT_EQ(hardware_->startOutputUnit(*unit.value), hardware_status::badObject);
}

}  // namespace
}  // namespace sorvane::testing_tools
