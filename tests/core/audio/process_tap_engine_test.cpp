// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/process_tap_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/audio/analysis_tap.h"
#include "core/audio/audio_ring_buffer.h"
#include "core/dsp/route_dsp_chain.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Call = SimulatedAudioHardware::Call;
using Case = ProcessTapEngine::StartError::Case;

// Tests the engine that captures one application's sound: start() creates a process tap, an
// aggregate device around it and an IO procedure, then starts the device, and stop() takes them
// down in reverse. The simulated hardware records its calls and keeps the live objects, so the
// tests can check order and leftovers after a success, a failure at a chosen step or a repeated
// stop. Audio arrives only when a test delivers a buffer list to the aggregate device. It then
// passes the optional analysis tap and DSP chain and ends in a shared ring buffer, which the tests
// drain.
RouteAudioFormat formatFor(AudioObjectId device, std::optional<std::uint64_t> stream, std::int64_t channels,
                           RouteCaptureMode mode) {
    return RouteAudioFormat{device, "speakers", stream, channels, "", mode};
}

// A status of 0 reads as four NUL characters.
std::string zeroCode(const std::string& name) {
    // The string is built with an explicit length because a literal converted from a char pointer
    // would end at its first NUL.
    return name + "(0 '" + std::string(4, '\0') + "')";
}

// One application process and a device with a stereo and a 6-channel stream; IO run by hand.
class ProcessTapEngineTest : public ::testing::Test {
protected:
    // Stream 0 is stereo and stream 1 has six channels, so a stream index in a test also decides
    // the channel count it has to ask for.
    void SetUp() override {
        SimulatedAudioHardware::DeviceSetup setup;
        setup.uid = "speakers";
        setup.name = "Speakers";
        setup.outputStreamChannels = {2, 6};
        setup.sampleRate = 44100;
        device = hw.addDevice(setup);
        process = hw.addProcess({4242, "com.example.player", true, nullptr});
    }

    // The ring gets the same channel count as the route format. Without arguments, the route is
    // the stereo fallback with no stream index. Each call replaces the fixture's ring, so
    // drainRing() reads that of the newest engine.
    std::unique_ptr<ProcessTapEngine> makeEngine(std::int64_t channels = 2, std::int64_t capacity = 16384,
                                                 std::optional<std::uint64_t> stream = std::nullopt,
                                                 RouteCaptureMode mode = RouteCaptureMode::stereoFallback) {
        ring = std::make_shared<AudioRingBuffer>(channels, capacity);
        return std::make_unique<ProcessTapEngine>(hw, process, "com.example.player",
                                                  formatFor(device, stream, channels, mode), ring);
    }

    // Input is delivered on the test's own thread, so the available count cannot change between
    // the sizing and the read.
    std::vector<float> drainRing() {
        std::vector<float> out(static_cast<std::size_t>(ring->availableFramesToRead() * ring->channelCount()));
        ring->read(out.data(), ring->availableFramesToRead());
        return out;
    }

    SimulatedAudioHardware hw{true};
    AudioObjectId device = 0;
    AudioObjectId process = 0;
    std::shared_ptr<AudioRingBuffer> ring;
};

TEST_F(ProcessTapEngineTest, StartBuildsPrivateMutedTapInsidePrivateAggregate) {
    auto engine = makeEngine();
    // The rate returned is the device's own, set to 44100 in SetUp.
    EXPECT_EQ(engine->start(nullptr), 44100.0);
    ASSERT_EQ(hw.liveTaps().size(), 1u);
    auto tapId = hw.liveTaps()[0];
    auto tap = *hw.tapDescription(tapId);
    EXPECT_EQ(tap.kind, ProcessTapDescription::Kind::stereoMixdown);
    EXPECT_EQ(tap.processes, std::vector<AudioObjectId>{process});
    EXPECT_FALSE(tap.exclusive);
    EXPECT_EQ(tap.name, "Sorvane Tap com.example.player");
    EXPECT_TRUE(tap.isPrivate);
    // The tap mutes the process; otherwise the original sound would play along with the processed
    // one. The check on the process below shows that the mute has taken effect.
    EXPECT_EQ(tap.muteBehavior, ProcessTapDescription::MuteBehavior::muted);
    EXPECT_TRUE(hw.isProcessMuted(process));

    auto aggregate = *hw.aggregateDescription(engine->aggregateDeviceID());
    const std::string tapUID = *hw.tapUIDOf(tapId);
    // Building the uid from the tap's uid gives each start an aggregate of its own, since a
    // restart gets a new tap uid.
    EXPECT_EQ(aggregate.uid, "com.sorvane.aggregate." + tapUID);
    EXPECT_EQ(aggregate.name, "Sorvane Capture com.example.player");
    EXPECT_TRUE(aggregate.isPrivate);
    EXPECT_FALSE(aggregate.isStacked);
    ASSERT_EQ(aggregate.taps.size(), 1u);
    EXPECT_EQ(aggregate.taps[0].uid, tapUID);
    EXPECT_TRUE(aggregate.taps[0].driftCompensation);
    EXPECT_EQ(engine->captureFormat()->channelsPerFrame, 2u);

    // A second start creates nothing and answers the stored rate.
    hw.clearCallLog();
    EXPECT_EQ(engine->start(nullptr), 44100.0);
    EXPECT_TRUE(hw.callLog().empty());

    engine->stop();
    EXPECT_TRUE(hw.liveTaps().empty());
    EXPECT_TRUE(hw.liveAggregateDevices().empty());
    EXPECT_EQ(hw.liveIOProcCount(), 0u);
    EXPECT_FALSE(hw.isProcessMuted(process));
    EXPECT_EQ(engine->captureFormat()->sampleRate, 44100.0);  // kept after stop

    // A new start builds new objects.
    engine->start(nullptr);
    // tapUID is a copy taken during the first start, so it can still be compared after that tap
    // has been destroyed.
    EXPECT_NE(*hw.tapUIDOf(hw.liveTaps()[0]), tapUID);
}

TEST_F(ProcessTapEngineTest, TapKindFollowsCaptureModeAndStream) {
    struct KindCase {
        std::optional<std::uint64_t> stream;
        RouteCaptureMode mode;
        ProcessTapDescription::Kind kind;
        std::int64_t channels;
    };
    // A device stream tap needs both a stream index and multichannel mode. If either is missing,
    // the engine takes the stereo mixdown, and the capture format has 2 channels even though
    // stream 1 carries 6.
    const std::vector<KindCase> cases = {
        {1, RouteCaptureMode::multichannelStream, ProcessTapDescription::Kind::deviceStream, 6},
        {1, RouteCaptureMode::stereoFallback, ProcessTapDescription::Kind::stereoMixdown, 2},
        {std::nullopt, RouteCaptureMode::multichannelStream, ProcessTapDescription::Kind::stereoMixdown, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, stream " +
                     (c.stream ? std::to_string(*c.stream) : std::string("none")) + ", mode " +
                     std::to_string(static_cast<int>(c.mode)));
        auto engine = makeEngine(c.channels, 16384, c.stream, c.mode);
        engine->start(nullptr);
        auto tap = *hw.tapDescription(hw.liveTaps().at(0));
        EXPECT_EQ(tap.kind, c.kind);
        if (c.kind == ProcessTapDescription::Kind::deviceStream) {
            EXPECT_EQ(tap.deviceUID, "speakers");
            EXPECT_EQ(tap.streamIndex, 1u);
        }
        EXPECT_EQ(engine->captureFormat()->channelsPerFrame, static_cast<std::uint32_t>(c.channels));
        // Stopping here leaves no live taps, so the first live tap of the next round belongs to
        // its own engine.
        engine->stop();
    }
}

TEST(ProcessTapStartError, DescribesStatusWithFourCharacterCode) {
    // The code is the status read as four bytes, highest first: 1852797029 is 0x6E6F7065, which
    // spells "nope". One byte outside ASCII replaces the whole code with question marks, as 0x80
    // does in 0x41424380, while control characters are kept as they are. The escapes in '?\?\?\?'
    // prevent trigraphs.
    const std::vector<std::pair<HardwareStatus, std::string>> cases = {
        {-50, "tapCreationFailed(-50 '?\?\?\?')"},
        {fourCharCode("nope"), "tapCreationFailed(1852797029 'nope')"},
        {fourCharCode("!obj"), "tapCreationFailed(560947818 '!obj')"},
        {0, zeroCode("tapCreationFailed")},
        {0x01020304, "tapCreationFailed(16909060 '\x01\x02\x03\x04')"},
        {0x41424380, "tapCreationFailed(1094861696 '?\?\?\?')"},
    };
    for (const auto& [status, text] : cases) {
        SCOPED_TRACE(status);
        EXPECT_EQ(ProcessTapEngine::StartError(Case::tapCreationFailed, status).description(), text);
    }
}

// Each failure point undoes exactly what was created before it, in reverse order.
TEST_F(ProcessTapEngineTest, EachFailurePointUndoesItsPredecessors) {
    struct FailCase {
        Call call;
        HardwareStatus status;
        std::string description;
        std::size_t tapsLeft;                // until stop()
        std::vector<std::string> undoCalls;  // the calls after the failing one
    };
    // Unreadable tap uids and formats leave the tap alive until stop(), hence one tap left and no
    // undo calls. Failures from the aggregate onwards clean up at once: a failed device start
    // destroys the IO procedure, the aggregate and the tap, in that order. The cases with status 0
    // show that a step without a usable result must raise an error even when its status reports
    // none.
    const std::vector<FailCase> cases = {
        {Call::createProcessTap, -50, "tapCreationFailed(-50 '?\?\?\?')", 0, {}},
        {Call::tapUID, fourCharCode("nope"), "tapUIDQueryFailed(1852797029 'nope')", 1, {}},
        {Call::tapUID, 0, zeroCode("tapUIDQueryFailed"), 1, {}},
        {Call::tapFormat, fourCharCode("who?"), "tapFormatQueryFailed(2003332927 'who?')", 1, {}},
        {Call::createAggregateDevice, -50, "aggregateCreationFailed(-50 '?\?\?\?')", 0, {"destroyProcessTap"}},
        {Call::createIOProc,
         fourCharCode("nope"),
         "ioProcCreationFailed(1852797029 'nope')",
         0,
         {"destroyAggregateDevice", "destroyProcessTap"}},
        {Call::createIOProc, 0, zeroCode("ioProcCreationFailed"), 0, {"destroyAggregateDevice", "destroyProcessTap"}},
        {Call::startDevice,
         fourCharCode("stop"),
         "deviceStartFailed(1937010544 'stop')",
         0,
         {"destroyIOProc", "destroyAggregateDevice", "destroyProcessTap"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SimulatedAudioHardware::callName(c.call));
        // Faults stay set until cleared, so without this the previous case would fail the engine
        // at an earlier step.
        hw.clearFaults();
        hw.failCall(c.call, c.status);
        auto engine = makeEngine();
        hw.clearCallLog();
        try {
            engine->start(nullptr);
            ADD_FAILURE() << "no error";
        } catch (const ProcessTapEngine::StartError& e) {
            EXPECT_EQ(e.description(), c.description);
            EXPECT_EQ(e.status(), c.status);
        }
        auto log = hw.callLog();
        // Log entries start with the call's name and may go on with arguments after a space, so
        // the search compares only the beginning.
        auto failing = std::find_if(log.begin(), log.end(), [&](const std::string& entry) {
            return entry.rfind(SimulatedAudioHardware::callName(c.call), 0) == 0;
        });
        ASSERT_NE(failing, log.end());
        std::vector<std::string> after;
        // Cutting at the first space leaves the bare call name, which keeps object ids out of the
        // comparison.
        for (auto it = failing + 1; it != log.end(); ++it) after.push_back(it->substr(0, it->find(' ')));
        EXPECT_EQ(after, c.undoCalls);
        EXPECT_EQ(hw.liveTaps().size(), c.tapsLeft);
        EXPECT_TRUE(hw.liveAggregateDevices().empty());
        EXPECT_EQ(hw.liveIOProcCount(), 0u);
        EXPECT_FALSE(engine->isRunning());

        // stop() has to release a tap left behind by the failed start. After that the engine holds
        // nothing, so a second stop() must not reach the hardware at all.
        engine->stop();
        EXPECT_TRUE(hw.liveTaps().empty());
        hw.clearCallLog();
        engine->stop();
        EXPECT_TRUE(hw.callLog().empty());
    }
}

// stop() takes down what the engine holds, IO first: the procedure is never running on a
// destroyed device or tap. A running engine stops its device; one left partial by a failed start
// only destroys what exists.
TEST_F(ProcessTapEngineTest, StopTearsDownInOrderFromWhateverStateItIsIn) {
    struct StopCase {
        const char* state;
        std::optional<Call> failing;
        std::vector<std::string> stopCalls;
    };
    // With the tap uid or format unreadable, only the tap exists and one call is enough. The
    // "stopped" case expects no calls, because its engine has already been stopped once.
    const StopCase cases[] = {
        {"running", std::nullopt, {"stopDevice", "destroyIOProc", "destroyAggregateDevice", "destroyProcessTap"}},
        {"tap UID unreadable", Call::tapUID, {"destroyProcessTap"}},
        {"tap format unreadable", Call::tapFormat, {"destroyProcessTap"}},
        {"stopped", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        hw.clearFaults();
        if (c.failing) hw.failCall(*c.failing, -50);
        auto engine = makeEngine();
        try {
            // The error is expected in the failing cases; the state it leaves behind is what this
            // test looks at.
            engine->start(nullptr);
        } catch (const ProcessTapEngine::StartError&) {}
        // The state is more than a label: this case gets an extra stop(), which makes the one
        // measured below its second.
        if (std::string(c.state) == "stopped") engine->stop();
        // Clearing here leaves only the calls of the final stop() in the log.
        hw.clearCallLog();
        engine->stop();
        std::vector<std::string> calls;
        for (const auto& entry : hw.callLog()) calls.push_back(entry.substr(0, entry.find(' ')));
        EXPECT_EQ(calls, c.stopCalls);
        EXPECT_TRUE(hw.liveTaps().empty());
        EXPECT_TRUE(hw.liveAggregateDevices().empty());
        EXPECT_EQ(hw.liveIOProcCount(), 0u);
        EXPECT_FALSE(engine->isRunning());
    }
}

TEST_F(ProcessTapEngineTest, StopWithoutStartTouchesNothing) {
    auto engine = makeEngine();
    engine->stop();
    engine->stop();
    // The log has not been cleared since the engine was made, so this also shows that constructing
    // one makes no logged calls.
    EXPECT_TRUE(hw.callLog().empty());
}

TEST_F(ProcessTapEngineTest, LongCyclesAreCopiedInOrderInChunks) {
    auto engine = makeEngine(2, 32768);
    auto tap = std::make_shared<AnalysisTap>(32768);
    tap->setEnabled(true);
    // The tap is attached before start(), so it sees every frame from the first cycle on.
    engine->analysisTap = tap;
    engine->start(nullptr);

    for (std::uint32_t frames : {5000u, 10000u}) {
        std::vector<float> input(2 * frames);
        // Increasing values make a lost, repeated or swapped chunk show up in the comparison. They
        // stay below 20000, which a float holds exactly.
        for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i);
        // The size is in bytes: 2 channels of 4-byte floats make 8 bytes a frame, so 5000 frames
        // are 40000 bytes.
        AudioBuffer buffer{2, frames * 8, input.data()};
        AudioBufferList list{1, &buffer};
        hw.deliverInput(engine->aggregateDeviceID(), &list);
        // Draining after each delivery leaves the ring empty for the next one, and the exact match
        // proves that all frames arrived in order.
        EXPECT_EQ(drainRing(), input);
    }
    EXPECT_EQ(tap->framesObservedCount(), 15000u);
}

TEST_F(ProcessTapEngineTest, PerChannelBuffersFanOutToRingChannels) {
    // Stream 1 in multichannel mode gives a six-channel capture, so the ring has more channels
    // than any of the buffer lists below.
    auto engine = makeEngine(6, 1024, 1, RouteCaptureMode::multichannelStream);
    engine->start(nullptr);
    std::vector<float> a(8, 1.0f), b(8, 2.0f);

    // One interleaved buffer whose channel count differs from the ring's is dropped.
    std::vector<float> stereo(16, 9.0f);
    // 64 bytes are 8 stereo frames: a well-formed buffer, refused only for its channel count.
    AudioBuffer single{2, 64, stereo.data()};
    AudioBufferList singleList{1, &single};
    hw.deliverInput(engine->aggregateDeviceID(), &singleList);
    EXPECT_EQ(ring->availableFramesToRead(), 0);

    // Two mono buffers: channels 0 and 1 from them, channels 2..5 repeat the second.
    AudioBuffer two[2] = {{1, 32, a.data()}, {1, 32, b.data()}};
    AudioBufferList twoList{2, two};
    hw.deliverInput(engine->aggregateDeviceID(), &twoList);
    auto out = drainRing();
    // Each mono buffer holds 32 bytes, or 8 frames; 8 frames of 6 channels make 48 samples.
    ASSERT_EQ(out.size(), 48u);
    for (std::size_t f = 0; f < 8; ++f)
        EXPECT_EQ(std::vector<float>(out.begin() + 6 * f, out.begin() + 6 * f + 6),
                  (std::vector<float>{1, 2, 2, 2, 2, 2}));

    // A null buffer leaves its channel as the scratch held it; a short one is not overrun.
    std::vector<float> c(8, 3.0f), shortBuffer(2, 5.0f);
    // The third buffer has only 8 bytes, or 2 frames, where the cycle has 8. It is not copied even
    // in part.
    AudioBuffer three[3] = {{1, 32, c.data()}, {1, 32, nullptr}, {1, 8, shortBuffer.data()}};
    AudioBufferList threeList{3, three};
    hw.deliverInput(engine->aggregateDeviceID(), &threeList);
    out = drainRing();
    ASSERT_EQ(out.size(), 48u);
    // Channel 0 has the new value 3. Channel 1 keeps the 2 of the previous cycle because its
    // buffer is null, and channels 2 to 5 keep theirs because the short buffer is passed over;
    // otherwise the first frame would show a 5.
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 6), (std::vector<float>{3, 2, 2, 2, 2, 2}));
}

TEST_F(ProcessTapEngineTest, MalformedCyclesAreDropped) {
    auto engine = makeEngine();
    engine->start(nullptr);
    std::vector<float> data(8, 1.0f);
    // Without channels there is no frame size to divide the byte count by.
    AudioBuffer noChannels{0, 32, data.data()};
    // Four bytes are half a stereo frame, so the buffer holds no complete frame.
    AudioBuffer tooSmall{2, 4, data.data()};
    AudioBuffer nullData{2, 32, nullptr};
    for (AudioBuffer* b : {&noChannels, &tooSmall, &nullData}) {
        AudioBufferList list{1, b};
        hw.deliverInput(engine->aggregateDeviceID(), &list);
    }
    AudioBufferList empty{0, nullptr};
    hw.deliverInput(engine->aggregateDeviceID(), &empty);
    // The list pointer itself may be null and must be checked before its buffers are counted.
    hw.deliverInput(engine->aggregateDeviceID(), nullptr);
    EXPECT_EQ(ring->availableFramesToRead(), 0);
}

TEST_F(ProcessTapEngineTest, FullRingDropsNewestFramesAndKeepsRunning) {
    // A ring made with capacity 100 takes at most 99 frames, which is where the 99 in the checks
    // comes from.
    auto engine = makeEngine(2, 100);
    engine->start(nullptr);
    std::vector<float> input(2 * 150);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i);
    AudioBuffer buffer{2, 150 * 8, input.data()};
    AudioBufferList list{1, &buffer};
    hw.deliverInput(engine->aggregateDeviceID(), &list);
    // The ring is full by now, so nothing of this second delivery is stored and the older frames
    // are not overwritten.
    hw.deliverInput(engine->aggregateDeviceID(), &list);
    auto out = drainRing();
    EXPECT_EQ(out, std::vector<float>(input.begin(), input.begin() + 2 * 99));
    // Only frames that were stored are counted: 99 of the 300 delivered.
    EXPECT_EQ(ring->totalFramesWritten(), 99u);
}

TEST_F(ProcessTapEngineTest, AnalysisSeesSourceBeforeTheChain) {
    auto chain = std::make_shared<RouteDSPChain>(2, 48000.0);
    // A muted chain makes the order visible: a tap placed after the chain would end up recording
    // silence instead of 0.5.
    chain->setMuted(true);
    auto tap = std::make_shared<AnalysisTap>(32768);
    tap->setEnabled(true);
    auto engine = makeEngine();
    engine->analysisTap = tap;
    engine->start(chain);

    std::vector<float> input(2 * 512, 0.5f);
    AudioBuffer buffer{2, 512 * 8, input.data()};
    AudioBufferList list{1, &buffer};
    // Twenty cycles of 512 frames are 10240 frames, which fit in the default ring of 16384 without
    // draining in between.
    for (int i = 0; i < 20; ++i) hw.deliverInput(engine->aggregateDeviceID(), &list);

    std::vector<float> mono(static_cast<std::size_t>(tap->framesAvailable()));
    tap->read(mono.data(), static_cast<std::int64_t>(mono.size()));
    ASSERT_EQ(mono.size(), 20u * 512u);
    // Both channels carry the same 0.5, so the mono mix has to be exactly 0.5 as well.
    for (float v : mono) ASSERT_EQ(v, 0.5f);
    auto out = drainRing();
    // Only the last 1024 samples, one cycle of 512 stereo frames, have to be silent. Earlier
    // output is left unchecked, so the test does not depend on how quickly the mute takes hold.
    for (std::size_t i = out.size() - 1024; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "muted output " << i;
}

TEST_F(ProcessTapEngineTest, PreferredIOBufferIsAskedOfTheAggregate) {
    auto engine = makeEngine();
    // The preference is set before start(), since that is when the aggregate device is created and
    // asked for the size.
    engine->preferredIOBufferFrames = 1024;
    engine->start(nullptr);
    EXPECT_EQ(hw.deviceBufferFrameSize(engine->aggregateDeviceID()), 1024u);
}

}  // namespace
}  // namespace sorvane
