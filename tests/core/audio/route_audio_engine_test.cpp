// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/route_audio_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/audio/analysis_tap.h"
#include "core/dsp/route_dsp_chain.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Call = SimulatedAudioHardware::Call;

// A 6-channel device and one application producing a 440 Hz tone on every channel.
class RouteAudioEngineTest : public ::testing::Test {
protected:
    // With manual IO, cycles run when a test asks for them through runCaptureCycle and
    // runRenderCycle, which lets tests expect exact frame counts.
    explicit RouteAudioEngineTest(bool manualIO = true) : hw(manualIO) {}

    void SetUp() override {
        SimulatedAudioHardware::DeviceSetup setup;
        setup.uid = "surround";
        setup.name = "Surround";
        // One output stream of six channels; tests that pass stream 0 mean this one.
        setup.outputStreamChannels = {6};
        device = hw.addDevice(setup);
        // The phase depends on the frame alone, so the channels carry identical samples with a
        // peak of 0.25.
        process = hw.addProcess({7, "com.example.app", true, [](std::uint64_t frame, std::uint32_t) {
                                     return 0.25f * std::sin(2.0f * 3.14159265f * 440.0f * float(frame) / 48000.0f);
                                 }});
    }

    // A given stream selects multichannel capture, and nullopt selects the stereo fallback. The
    // ring holds 16384 frames and the preferred IO buffer is 512. Each call replaces the fixture's
    // chain, so the member refers to the latest engine's chain.
    std::unique_ptr<RouteAudioEngine> makeEngine(std::int64_t channels, std::optional<std::uint64_t> stream) {
        RouteAudioFormat format{
            device,   "surround", stream,
            channels, "",         stream ? RouteCaptureMode::multichannelStream : RouteCaptureMode::stereoFallback};
        chain = std::make_shared<RouteDSPChain>(channels, 48000.0);
        auto engine = std::make_unique<RouteAudioEngine>(hw, "com.example.app", process, format, chain, 16384, 512);
        return engine;
    }

    SimulatedAudioHardware hw;
    AudioObjectId device = 0;
    AudioObjectId process = 0;
    std::shared_ptr<RouteDSPChain> chain;
};

TEST_F(RouteAudioEngineTest, BuildsOneSharedRingAndStartsCaptureBeforeOutput) {
    auto engine = makeEngine(6, 0);
    EXPECT_EQ(engine->ringBuffer()->channelCount(), 6);
    EXPECT_EQ(engine->ringBuffer()->frameCapacity(), 16384);
    // These compare pointers: both sides must hold the very same ring, because equal but separate
    // rings would carry no audio across.
    EXPECT_EQ(engine->capture().ringBuffer(), engine->ringBuffer());
    EXPECT_EQ(engine->renderer().ringBuffer(), engine->ringBuffer());
    EXPECT_EQ(engine->dspStage(), RouteDSPStage::capture);
    // The rate and channel count are learned from the running capture, so they are empty until
    // start().
    EXPECT_EQ(engine->captureSampleRate(), std::nullopt);
    EXPECT_EQ(engine->captureChannelCount(), std::nullopt);

    engine->start();
    auto log = hw.callLog();
    // Gives the index of the first entry that begins with the name, or log.size() if there is
    // none. It captures log by reference, so it searches the new log after the reassignment below.
    auto position = [&](const char* name) {
        return std::find_if(log.begin(), log.end(), [&](auto& e) { return e.rfind(name, 0) == 0; }) - log.begin();
    };
    EXPECT_LT(position("startDevice"), position("newOutputUnit"));
    EXPECT_EQ(hw.outputUnitFormat(device)->sampleRate, 48000);
    EXPECT_EQ(hw.outputUnitFormat(device)->channelsPerFrame, 6u);
    EXPECT_EQ(engine->captureSampleRate(), 48000.0);
    EXPECT_EQ(engine->captureChannelCount(), 6);

    // Audio captured by the IO procedure reaches the device through the ring.
    for (int i = 0; i < 8; ++i) {
        // Capturing before rendering puts 512 fresh frames in the ring for each output cycle to
        // read.
        hw.runCaptureCycle(engine->capture().aggregateDeviceID(), 512);
        hw.runRenderCycle(device, 512);
    }
    auto recorded = hw.recording(device);
    float peak = 0;
    // Looks at the last rendered cycle alone, 6 channels x 512 frames = 3072 samples. At 440 Hz
    // and 48 kHz a period is about 109 frames, so this window spans more than four periods and
    // must contain a peak.
    for (std::size_t i = recorded.size() - 6 * 512; i < recorded.size(); ++i)
        peak = std::max(peak, std::fabs(recorded[i]));
    EXPECT_GT(peak, 0.1f);

    // Clearing the log leaves just the calls made by stop() for the order check.
    hw.clearCallLog();
    engine->stop();
    log = hw.callLog();
    // Stopping runs in the reverse order of starting: the output unit goes first, then the capture
    // device that feeds the ring.
    EXPECT_LT(position("disposeOutputUnit"), position("stopDevice"));
    EXPECT_EQ(engine->ringBuffer()->availableFramesToRead(), 0);
    EXPECT_TRUE(hw.liveTaps().empty());
    EXPECT_EQ(engine->captureSampleRate(), 48000.0);  // still known after stop
}

TEST_F(RouteAudioEngineTest, RendererFailureStopsCaptureBeforeReporting) {
    // The failure is placed in the output unit's start, a point where capture is already running
    // and has to be undone.
    hw.failCall(Call::startOutputUnit, -50);
    auto engine = makeEngine(2, std::nullopt);
    try {
        engine->start();
        FAIL() << "no error";
    } catch (const RouteAudioEngine::StartError& e) {
        // The text nests the renderer's own error inside the side that failed, and the original
        // status stays readable through render().
        EXPECT_EQ(e.description(), "render(startFailed(-50))");
        ASSERT_NE(e.render(), nullptr);
        EXPECT_EQ(e.render()->status(), -50);
    }
    // A failed start must leave nothing behind: no tap, aggregate device, IO procedure or output
    // unit.
    EXPECT_TRUE(hw.liveTaps().empty());
    EXPECT_TRUE(hw.liveAggregateDevices().empty());
    EXPECT_EQ(hw.liveIOProcCount(), 0u);
    EXPECT_EQ(hw.liveOutputUnitCount(), 0u);
    EXPECT_FALSE(engine->capture().isRunning());
}

TEST_F(RouteAudioEngineTest, CaptureFailureNeverStartsTheRenderer) {
    hw.failCall(Call::createAggregateDevice, -50);
    auto engine = makeEngine(2, std::nullopt);
    try {
        engine->start();
        FAIL() << "no error";
    } catch (const RouteAudioEngine::StartError& e) {
        // The backslashes keep the question marks from forming a trigraph; two of them followed by
        // a quote would otherwise be read as a different character.
        EXPECT_EQ(e.description(), "capture(aggregateCreationFailed(-50 '?\?\?\?'))");
        EXPECT_TRUE(e.isCapture());
    }
    // The search covers the whole entry, so a call naming an output unit anywhere in its text
    // fails the test, including creation.
    for (const auto& entry : hw.callLog()) EXPECT_EQ(entry.find("OutputUnit"), std::string::npos) << entry;
}

TEST_F(RouteAudioEngineTest, StopOnANewEngineChangesNothing) {
    auto engine = makeEngine(2, std::nullopt);
    // stop() must accept an engine that was not started and make no hardware call for it.
    engine->stop();
    EXPECT_TRUE(hw.callLog().empty());
    EXPECT_EQ(engine->ringBuffer()->availableFramesToRead(), 0);
}

TEST_F(RouteAudioEngineTest, PreferredIOBufferReachesBothSides) {
    auto engine = makeEngine(2, std::nullopt);
    engine->start();
    // 512 is the preferred size makeEngine passes; the output device and the capture aggregate
    // must both be set to it.
    EXPECT_EQ(hw.deviceBufferFrameSize(device), 512u);
    EXPECT_EQ(hw.deviceBufferFrameSize(engine->capture().aggregateDeviceID()), 512u);
}

// The capture side's rate is the route's rate: the renderer feeds its unit at it and the chain is
// rebuilt for it, whatever rate the chain was made with.
TEST_F(RouteAudioEngineTest, RendererAndChainFollowTheCaptureRate) {
    // The chain is made at 48000 each time, so 44100 and 96000 force a rebuild while 48000 covers
    // the case where the rates already agree.
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        SimulatedAudioHardware::DeviceSetup setup;
        // The devices stay in the same simulated hardware across passes, so each needs its own
        // uid.
        setup.uid = "rate" + std::to_string(int(rate));
        setup.outputStreamChannels = {2};
        setup.sampleRate = rate;
        const auto rateDevice = hw.addDevice(setup);
        RouteAudioFormat format{rateDevice, setup.uid, std::nullopt, 2, "", RouteCaptureMode::stereoFallback};
        auto rateChain = std::make_shared<RouteDSPChain>(2, 48000.0);
        hw.setDefaultOutputDevice(rateDevice);  // the stereo mixdown tap runs at the default device's rate
        RouteAudioEngine engine(hw, "com.example.app", process, format, rateChain, 16384, std::nullopt);
        engine.start();
        EXPECT_EQ(engine.captureSampleRate(), rate);
        ASSERT_TRUE(hw.outputUnitFormat(rateDevice).has_value());
        EXPECT_EQ(hw.outputUnitFormat(rateDevice)->sampleRate, rate);
        EXPECT_EQ(rateChain->customEQ().sampleRate(), rate);
        engine.stop();
    }
}

// However much the ring held, stopping empties it (the count of frames written stays), so a
// restarted route never plays audio from before the stop.
TEST_F(RouteAudioEngineTest, StopEmptiesTheRingWhateverItHeld) {
    // 0 covers an empty ring, 1 and 5 a partly filled one, and 40 more than it can hold.
    for (int cycles : {0, 1, 5, 40}) {
        SCOPED_TRACE(std::to_string(cycles) + " capture cycles");
        auto engine = makeEngine(2, std::nullopt);
        engine->start();
        for (int i = 0; i < cycles; ++i) hw.runCaptureCycle(engine->capture().aggregateDeviceID(), 512);
        // The ring takes at most 16383 frames, one less than its capacity. 5 cycles write 2560
        // frames; 40 would write 20480 and are cut to 16383. Nothing reads meanwhile, so frames
        // that do not fit are dropped and left out of the written total.
        const auto expectedWritten = static_cast<std::uint64_t>(std::min(cycles * 512, 16383));
        EXPECT_EQ(engine->ringBuffer()->availableFramesToRead(), static_cast<std::int64_t>(expectedWritten));
        engine->stop();
        EXPECT_EQ(engine->ringBuffer()->availableFramesToRead(), 0);
        EXPECT_EQ(engine->ringBuffer()->totalFramesWritten(), expectedWritten);

        // The same engine is started again and rendered without a capture cycle, so a nonzero
        // sample could only be audio left from before the stop.
        engine->start();
        hw.clearRecording(device);
        hw.runRenderCycle(device, 512);
        const auto recording = hw.recording(device);
        EXPECT_EQ(std::count_if(recording.begin(), recording.end(), [](float s) { return s != 0.0f; }), 0)
            << "stale audio after a restart";
        engine->stop();
    }
}

// The output device going away while the route runs is reported at once, and only once; after
// stop() the engine listens no more.
TEST_F(RouteAudioEngineTest, OutputDeviceThatGoesAwayIsReportedOnceThroughTheFailureHandler) {
    auto engine = makeEngine(2, std::nullopt);
    std::vector<std::string> failures;
    engine->setFailureHandler(
        [&](const RouteAudioEngine::RunError& error) { failures.push_back(error.description()); });
    // Without a started engine there is no listener, so this notification must go unreported.
    hw.notify(device, HardwareProperty::deviceIsAlive);
    EXPECT_TRUE(failures.empty()) << "reported before start";

    engine->start();
    EXPECT_EQ(hw.listenerCount(device, HardwareProperty::deviceIsAlive), 1u);
    // The device is removed before the notification, so it is really gone when the engine is told.
    // The second notification checks that a repeat adds no second report.
    hw.removeDevice(device);
    hw.notify(device, HardwareProperty::deviceIsAlive);
    hw.notify(device, HardwareProperty::deviceIsAlive);
    EXPECT_EQ(failures, std::vector<std::string>{"render(outputDeviceLost)"});

    engine->stop();
    // stop() must also remove the listener when the device it was registered on no longer exists.
    EXPECT_EQ(hw.listenerCount(device, HardwareProperty::deviceIsAlive), 0u);
    EXPECT_TRUE(hw.liveTaps().empty());
}

}  // namespace
}  // namespace sorvane
