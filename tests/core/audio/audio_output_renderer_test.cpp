// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/audio_output_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/dsp/route_dsp_chain.h"
#include "support/simulated_audio_hardware.h"

namespace sorvane {
namespace {

using Call = SimulatedAudioHardware::Call;
using Case = AudioOutputRenderer::StartError::Case;

// A stereo renderer on a simulated 48 kHz device whose IO cycles the test runs by hand.
class AudioOutputRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimulatedAudioHardware::DeviceSetup setup;
        setup.uid = "speakers";
        setup.name = "Speakers";
        device = hw.addDevice(setup);
        // Renderer and test share the ring: the test writes interleaved stereo into it and the
        // renderer reads it during a cycle. 16384 frames is more than any case queues at once.
        ring = std::make_shared<AudioRingBuffer>(2, 16384);
        chain = std::make_shared<RouteDSPChain>(2, 48000.0);
    }

    // The wait that stop performs for its fade-out is replaced by running render cycles directly,
    // so the fade advances without real time passing. The default of 3 cycles gives 384 frames,
    // more than the 240 that a fade takes at 48 kHz.
    std::unique_ptr<AudioOutputRenderer> makeRenderer(RouteDSPStage stage = RouteDSPStage::capture) {
        auto r = std::make_unique<AudioOutputRenderer>(hw, device, chain, ring, stage);
        r->setFadeOutWait([this] {
            for (int i = 0; i < fadeOutCycles; ++i) hw.runRenderCycle(device, 128);
        });
        return r;
    }

    void feed(std::int64_t frames, float value) {
        // Frames are counted per channel pair, so the block holds twice as many samples. The check
        // below makes sure that the ring accepted all of them.
        std::vector<float> block(static_cast<std::size_t>(frames * 2), value);
        ASSERT_EQ(ring->write(block.data(), frames), frames);
    }

    // Left-channel samples of the last `frames` rendered frames.
    std::vector<float> lastLeft(std::size_t frames) {
        auto rec = hw.recording(device);
        std::vector<float> left;
        // The recording is interleaved, so its size is halved to get frames. At least the
        // requested number must have been recorded, because the start index is an unsigned
        // subtraction.
        for (std::size_t f = rec.size() / 2 - frames; f < rec.size() / 2; ++f) left.push_back(rec[2 * f]);
        return left;
    }

    SimulatedAudioHardware hw{true};
    AudioObjectId device = 0;
    std::shared_ptr<AudioRingBuffer> ring;
    std::shared_ptr<RouteDSPChain> chain;
    int fadeOutCycles = 3;
};

// The gain at frame f is (f + 1) / (rate * 0.005), capped at 1. At 48 kHz the ramp takes 240
// frames, so frame 119 has 120 / 240 = 0.5. At 44.1 kHz it takes 220.5, so frame 219 is just below
// 1 and frame 220 is capped.
TEST_F(AudioOutputRendererTest, MasterFadeRampsInOneStepPerFrame) {
    struct Golden {
        double rate;
        std::size_t frame;
        float gain;
    };
    const std::vector<Golden> golden = {
        {48000, 0, 1.0f / 240}, {48000, 119, 0.5f},        {48000, 238, 239.0f / 240}, {48000, 239, 1.0f},
        {48000, 400, 1.0f},     {44100, 0, 1.0f / 220.5f}, {44100, 219, 220 / 220.5f}, {44100, 220, 1.0f},
    };
    for (double rate : {48000.0, 44100.0}) {
        SCOPED_TRACE(rate);
        auto renderer = makeRenderer();
        renderer->start(rate);
        // A constant input of 1.0 makes each output sample equal to the gain. The cycle consumes
        // exactly what is fed, so the shared ring is empty again for the next rate.
        feed(512, 1.0f);
        hw.runRenderCycle(device, 512);
        auto left = lastLeft(512);
        for (const auto& g : golden)
            if (g.rate == rate) {
                EXPECT_NEAR(left[g.frame], g.gain, 2e-6) << "frame " << g.frame;
            }
        // With no cycles during the wait, stop returns without rendering more frames.
        fadeOutCycles = 0;
        renderer->stop();
    }
}

TEST_F(AudioOutputRendererTest, UnderrunHoldsAndDecaysThenResumesOverThreeMilliseconds) {
    auto renderer = makeRenderer();
    renderer->start(48000);
    feed(512, 0.25f);
    hw.runRenderCycle(device, 512);  // the master fade-in completes

    // Only 100 of the 512 requested frames exist, so the last 412 must be made up from the final
    // value.
    feed(100, 0.5f);
    hw.runRenderCycle(device, 512);
    auto block = lastLeft(512);
    EXPECT_EQ(block[99], 0.5f);
    // Missing frame k is the held value times 0.94 to the power k + 1. The first is already
    // lowered, 0.5 * 0.94 = 0.47, and k = 411 is the last frame of the block.
    for (std::size_t k : {0u, 1u, 9u, 99u, 411u})
        EXPECT_NEAR(block[100 + k], 0.5 * std::pow(0.94, double(k + 1)), 1e-6) << "missing frame " << k;

    hw.runRenderCycle(device, 0);  // an empty callback moves nothing
    feed(512, 0.8f);
    hw.runRenderCycle(device, 512);
    block = lastLeft(512);
    // Three milliseconds at 48 kHz are 144 frames, so audio returns with gain (f + 1) / 144. It
    // rises from near zero and not from the decayed held value, and it is back at full level on
    // frame 143.
    EXPECT_NEAR(block[0], 0.8 / 144, 1e-6);
    EXPECT_NEAR(block[71], 0.8 * 72 / 144, 1e-5);
    EXPECT_NEAR(block[143], 0.8, 1e-5);
    EXPECT_EQ(block[300], 0.8f);
}

// Each channel holds and decays its own last value during an underrun, then resumes.
TEST_F(AudioOutputRendererTest, UnderrunHoldsEachChannelsOwnLastValue) {
    struct HoldCase {
        std::vector<float> lastFrame;  // one value per channel
        std::int64_t delivered;        // frames the ring has for a 256-frame block
    };
    // The cases cover channels with opposite signs, a single delivered frame, a channel resting at
    // zero, and six distinct values. A value taken from a neighbouring channel would show up in
    // each.
    const HoldCase cases[] = {
        {{0.5f, -0.25f}, 100},
        {{-0.75f, 0.0f}, 1},
        {{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 37},
    };
    for (const auto& c : cases) {
        const auto channels = static_cast<std::int64_t>(c.lastFrame.size());
        SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(c.delivered) + " frames");
        SimulatedAudioHardware::DeviceSetup setup;
        // The channel count alone would repeat for the two stereo cases, so the delivered count is
        // added to keep the UIDs distinct.
        setup.uid = "hold" + std::to_string(channels) + "." + std::to_string(c.delivered);
        setup.outputStreamChannels = {static_cast<std::uint32_t>(channels)};
        const auto holdDevice = hw.addDevice(setup);
        auto holdRing = std::make_shared<AudioRingBuffer>(channels, 16384);
        AudioOutputRenderer renderer(hw, holdDevice, std::make_shared<RouteDSPChain>(channels, 48000.0), holdRing,
                                     RouteDSPStage::capture);
        // An empty wait lets stop return without rendering.
        renderer.setFadeOutWait([] {});
        renderer.start(48000);
        // Silence carries the renderer through its 240-frame fade-in. Exactly one block is
        // supplied, so no underrun happens before the one being tested.
        std::vector<float> warmUp(static_cast<std::size_t>(512 * channels), 0.0f);
        holdRing->write(warmUp.data(), 512);
        hw.runRenderCycle(holdDevice, 512);  // the master fade-in completes

        std::vector<float> block;
        // Repeating the same frame means the held value is known whatever number of frames was
        // delivered.
        for (std::int64_t f = 0; f < c.delivered; ++f)
            block.insert(block.end(), c.lastFrame.begin(), c.lastFrame.end());
        holdRing->write(block.data(), c.delivered);
        // Clearing here makes index 0 of the recording the first frame of the block under test.
        hw.clearRecording(holdDevice);
        hw.runRenderCycle(holdDevice, 256);
        const auto out = hw.recording(holdDevice);
        EXPECT_EQ(out.size(), static_cast<std::size_t>(256 * channels));
        // The size expectation does not end the test, so this guard keeps the indexing below
        // within the recording.
        if (out.size() != static_cast<std::size_t>(256 * channels)) continue;
        // The last value of k is the final frame of the block: with 100 frames delivered, k = 155
        // lands on frame 255.
        for (std::int64_t k : {std::int64_t{0}, std::int64_t{1}, std::int64_t{10}, 255 - c.delivered}) {
            for (std::int64_t ch = 0; ch < channels; ++ch) {
                const double expected = c.lastFrame[ch] * std::pow(0.94, double(k + 1));
                // Sign and level stay per channel; the first missing frame after -0.25 is -0.25 *
                // 0.94 = -0.235.
                EXPECT_NEAR(out[static_cast<std::size_t>((c.delivered + k) * channels + ch)], expected, 1e-6)
                    << "channel " << ch << ", missing frame " << k;
            }
        }
        renderer.stop();
    }
}

// The master fade and the resume ramp last 5 ms and 3 ms at whatever rate the renderer runs.
TEST_F(AudioOutputRendererTest, FadeAndResumeStepsFollowTheRate) {
    for (double rate : {44100.0, 48000.0, 96000.0}) {
        SCOPED_TRACE(rate);
        auto renderer = makeRenderer();
        // The device and ring are shared by all three rates, so each pass begins with an empty
        // recording and an empty ring.
        hw.clearRecording(device);
        ring->reset();
        renderer->start(rate);
        EXPECT_EQ(hw.outputUnitFormat(device)->sampleRate, rate);
        feed(2048, 1.0f);
        hw.runRenderCycle(device, 2048);
        // The step shrinks as the rate grows: 1 / 220.5 at 44.1 kHz, 1 / 240 at 48 kHz and 1 / 480
        // at 96 kHz.
        const double fadeStep = 1.0 / (rate * 0.005);
        auto ramp = lastLeft(2048);
        for (std::size_t f : {0u, 1u, 100u}) EXPECT_NEAR(ramp[f], (f + 1) * fadeStep, 1e-4) << "fade frame " << f;
        // Rounding up picks a frame past the end of the ramp even for a fractional length, such as
        // 221 for 220.5, so the gain there is exactly 1.
        EXPECT_EQ(ramp[static_cast<std::size_t>(std::ceil(rate * 0.005))], 1.0f);

        hw.runRenderCycle(device, 64);  // an underrun: the next audio resumes over 3 ms
        feed(1024, 1.0f);
        hw.runRenderCycle(device, 1024);
        // The resume ramp is measured alone, because the 2048 frames above outlast the master fade
        // at each rate. Its length is 132.3, 144 or 288 frames.
        const double resumeStep = 1.0 / (rate * 0.003);
        auto resume = lastLeft(1024);
        for (std::size_t f : {0u, 1u, 50u}) EXPECT_NEAR(resume[f], (f + 1) * resumeStep, 1e-4) << "resume frame " << f;
        renderer->stop();
    }
}

// With no sample played yet there is nothing but zero to hold, so an underrun at the start gives
// exact silence and no click.
TEST_F(AudioOutputRendererTest, EmptyRingAtStartIsSilence) {
    auto renderer = makeRenderer();
    renderer->start(48000);
    hw.runRenderCycle(device, 256);
    for (float s : hw.recording(device)) ASSERT_EQ(s, 0.0f);
}

TEST_F(AudioOutputRendererTest, StopFadesToSilenceThenReleasesEverything) {
    auto renderer = makeRenderer();
    renderer->start(48000);
    // After the first cycle 3488 frames remain, far more than the 384 rendered during the stop.
    // The silence checked below therefore comes from the fade and not from an empty ring.
    feed(4000, 1.0f);
    hw.runRenderCycle(device, 512);
    // Both records are cleared so that only the output and the hardware calls made by stop are
    // examined.
    hw.clearRecording(device);
    hw.clearCallLog();

    renderer->stop();  // three 128-frame cycles run while it waits
    auto left = lastLeft(384);
    // The fade-out mirrors the fade-in: the first frame is already one step down at 239 / 240,
    // frame 119 is at 120 / 240, and frames from 240 on must be exactly zero.
    EXPECT_NEAR(left[0], 239.0f / 240, 1e-6);
    EXPECT_NEAR(left[119], 0.5f, 1e-5);
    for (std::size_t f = 240; f < 384; ++f) ASSERT_EQ(left[f], 0.0f) << f;
    EXPECT_FALSE(renderer->isRunning());
    EXPECT_EQ(hw.liveOutputUnitCount(), 0u);
    auto log = hw.callLog();
    // The unit has to be stopped before it is uninitialized, and uninitialized before it is
    // disposed of. Searching backward from position 0 matches only a prefix, so further text in a
    // log entry does not matter.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind("stopOutputUnit", 0), 0u);
    EXPECT_EQ(log[1].rfind("uninitializeOutputUnit", 0), 0u);
    EXPECT_EQ(log[2].rfind("disposeOutputUnit", 0), 0u);

    // A restart fades in again: the fade-out request did not outlive the stop.
    renderer->start(48000);
    hw.clearRecording(device);
    hw.runRenderCycle(device, 64);
    // No new audio is fed: the ring still holds frames of 1.0 from before the stop, so the output
    // again equals the gain, 64 / 240 on the 64th frame.
    EXPECT_NEAR(lastLeft(64)[63], 64.0f / 240, 1e-6);
}

// Neither a stop before any start nor a repeated one may reach the hardware.
TEST_F(AudioOutputRendererTest, StopWhenIdleTouchesNothing) {
    auto renderer = makeRenderer();
    renderer->stop();
    renderer->stop();
    EXPECT_TRUE(hw.callLog().empty());
}

TEST_F(AudioOutputRendererTest, SecondStartKeepsTheFirstRate) {
    auto renderer = makeRenderer();
    renderer->start(44100);
    // A start on a running renderer does nothing, whatever rate it names; the single live unit
    // counted below confirms that no second one was made.
    renderer->start(96000);
    ASSERT_TRUE(hw.outputUnitFormat(device));
    EXPECT_EQ(hw.outputUnitFormat(device)->sampleRate, 44100);
    EXPECT_EQ(hw.outputUnitFormat(device)->channelsPerFrame, 2u);
    EXPECT_EQ(hw.outputUnitFormat(device)->formatFlags, 9u);
    // Two interleaved channels of 4-byte floats make 8 bytes per frame.
    EXPECT_EQ(hw.outputUnitFormat(device)->bytesPerFrame, 8u);
    EXPECT_EQ(hw.liveOutputUnitCount(), 1u);
}

// Each case fails one hardware call of the start sequence. Whatever was created before that call
// must be released again, and the error text must name the step, with the status as a signed
// decimal where there is one.
TEST_F(AudioOutputRendererTest, StartFailuresLeaveNothingBehind) {
    struct FailCase {
        Call call;
        HardwareStatus status;
        const char* description;
    };
    const std::vector<FailCase> cases = {
        {Call::hasOutputUnitComponent, hardware_status::unspecified, "auComponentNotFound"},
        {Call::newOutputUnit, hardware_status::paramError, "auInstantiationFailed(-50)"},
        {Call::newOutputUnit, hardware_status::noError, "auInstantiationFailed(0)"},
        {Call::setOutputUnitEnableIO, -10851, "enableIOFailed(-10851)"},
        {Call::setOutputUnitDevice, hardware_status::badDevice, "setDeviceFailed(560227702)"},
        {Call::setOutputUnitStreamFormat, -10868, "setStreamFormatFailed(-10868)"},
        {Call::setOutputUnitRenderCallback, -50, "setRenderCallbackFailed(-50)"},
        {Call::initializeOutputUnit, -10875, "initFailed(-10875)"},
        {Call::startOutputUnit, -50, "startFailed(-50)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Faults set without a count stay active, so the previous case's fault is removed first
        // and only one call fails at a time.
        hw.clearFaults();
        hw.failCall(c.call, c.status);
        auto renderer = makeRenderer();
        try {
            renderer->start(48000);
            ADD_FAILURE() << "not raised";
        } catch (const AudioOutputRenderer::StartError& e) {
            EXPECT_EQ(e.description(), c.description);
        }
        EXPECT_FALSE(renderer->isRunning());
        EXPECT_EQ(hw.liveOutputUnitCount(), 0u);
    }
}

// The slice limit and the device buffer size are requests that a start can do without, so their
// errors must not raise a StartError.
TEST_F(AudioOutputRendererTest, IgnoredFailuresDoNotStopTheStart) {
    hw.failCall(Call::setOutputUnitMaximumFramesPerSlice, -50);
    hw.failCall(Call::setBufferFrameSize, hardware_status::illegalOperation);
    auto renderer = makeRenderer();
    // Gives the renderer a buffer size to request, so that the second failing call comes into
    // play.
    renderer->preferredIOBufferFrames = 512;
    renderer->start(48000);
    EXPECT_TRUE(renderer->isRunning());
}

TEST_F(AudioOutputRendererTest, NonFiniteRateIsRefusedAsStreamFormat) {
    auto renderer = makeRenderer();
    // No hardware fault is set, so the rate alone causes each refusal. The same renderer is
    // reused, which shows that a refused start can be followed by another attempt.
    for (double rate : {std::nan(""), 0.0, -48000.0, double(INFINITY)}) {
        SCOPED_TRACE(rate);
        try {
            renderer->start(rate);
            ADD_FAILURE() << "started";
        } catch (const AudioOutputRenderer::StartError& e) {
            EXPECT_EQ(e.kind(), Case::setStreamFormatFailed);
        }
        EXPECT_EQ(hw.liveOutputUnitCount(), 0u);
    }
}

TEST_F(AudioOutputRendererTest, PreferredIOBufferIsAskedOfTheDevice) {
    auto renderer = makeRenderer();
    // The preference is read during start, so it has to be set beforehand.
    renderer->preferredIOBufferFrames = 2048;
    renderer->start(48000);
    EXPECT_EQ(hw.deviceBufferFrameSize(device), 2048u);
}

TEST_F(AudioOutputRendererTest, RenderStageRunsTheChainAfterTheRing) {
    auto renderer = makeRenderer(RouteDSPStage::render);
    renderer->start(48000);
    // A separate chain with the same settings computes the expected output. It processes both
    // blocks in the same order as the renderer's chain, so state carried from one block to the
    // next agrees.
    auto reference = std::make_shared<RouteDSPChain>(2, 48000.0);

    std::vector<float> input(2 * 512);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = 0.5f * std::sin(0.01f * float(i));
    for (int block = 0; block < 2; ++block) {
        ASSERT_EQ(ring->write(input.data(), 512), 512);
        hw.runRenderCycle(device, 512);
        // The chain works in place, so it gets a copy and the input stays intact for the next
        // block.
        std::vector<float> expected = input;
        reference->processInterleaved({expected.data(), 512, reference->channelCount()});
        // The first block still contains the 240-frame fade and is only processed to keep both
        // chains in step. In the second the gain is exactly 1, which allows comparison for
        // equality.
        if (block == 1) {  // the master fade is complete by now
            auto rec = hw.recording(device);
            std::vector<float> out(rec.end() - 1024, rec.end());
            for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected[i]) << i;
        }
    }

    // Blocks over the render scratch are silence and leave the ring alone.
    ring->write(input.data(), 512);
    hw.runRenderCycle(device, 8192);
    auto rec = hw.recording(device);
    for (std::size_t i = rec.size() - 2 * 8192; i < rec.size(); ++i) ASSERT_EQ(rec[i], 0.0f);
    // All 512 frames are still queued, so the oversized request consumed none of them.
    EXPECT_EQ(ring->availableFramesToRead(), 512);
}

}  // namespace
}  // namespace sorvane
