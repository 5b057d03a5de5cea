// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/route_dsp_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/dsp/passthrough_decision.h"
#include "core/dsp/render_stages.h"

namespace sorvane {
namespace {

// Builds an interleaved block; perChannel needs at least one value for each channel, because it is
// indexed without a check.
std::vector<float> constantBlock(std::int64_t channels, std::int64_t frames, std::vector<float> perChannel) {
    std::vector<float> block(std::size_t(channels * frames));
    for (std::int64_t k = 0; k < frames; ++k) {
        for (std::int64_t c = 0; c < channels; ++c) block[std::size_t(k * channels + c)] = perChannel[std::size_t(c)];
    }
    return block;
}

// The tone is 440 Hz at 48000 frames per second; a chain running at another rate sees it shifted
// in proportion. Passing the running frame count as offset joins successive blocks without a jump.
std::vector<float> sineBlock(std::int64_t channels, std::int64_t frames, float amplitude, std::int64_t offset) {
    std::vector<float> block(std::size_t(channels * frames));
    for (std::int64_t k = 0; k < frames; ++k) {
        const float v = amplitude * float(std::sin(6.283185307179586 * 440.0 * double(k + offset) / 48000.0));
        for (std::int64_t c = 0; c < channels; ++c) block[std::size_t(k * channels + c)] = v;
    }
    return block;
}

float peakOf(const std::vector<float>& block) {
    float m = 0;
    for (float v : block) m = std::max(m, std::fabs(v));
    return m;
}

// With no filters in the profile, the correction bank is a plain gain, which makes expected levels
// easy to compute.
HeadphoneProfile preampOnly(double preampDb) {
    HeadphoneProfile p;
    p.id = "preamp";
    p.preampDb = preampDb;
    return p;
}

TEST(RouteDSPChainTest, NewChainAndParameterPublication) {
    // Channel counts of 0 and below are raised to 1, and the equalisers are built with the
    // corrected count.
    RouteDSPChain chain(0, 48000);
    EXPECT_EQ(chain.channelCount(), 1);
    EXPECT_EQ(chain.customEQ().channelCount(), 1);
    EXPECT_EQ(chain.correctionEQ().channelCount(), 1);
    EXPECT_EQ(RouteDSPChain(-3, 48000).channelCount(), 1);
    EXPECT_EQ(chain.gainLinearFloat(), 1.0f);
    // A trim of 0 dB gives 10^(4/20) = 1.5849, because the chain adds 4 dB of makeup to the trim.
    // A trim of -4 therefore means a factor of exactly 1, which many tests below use to take the
    // makeup out of their numbers.
    EXPECT_EQ(chain.outputTrimLinearFloat(), 1.5848932f);
    EXPECT_EQ(chain.outputTrimLinear(), 1.5848931924611136);
    EXPECT_EQ(chain.ceilingAttenuationLinearFloat(), 1.0f);
    EXPECT_FALSE(chain.isMuted());
    EXPECT_FALSE(chain.safetyCeilingEnabled());
    EXPECT_FALSE(chain.isSafetyCeilingActive());

    chain.setOutputTrim(-4);
    EXPECT_EQ(chain.outputTrimLinear(), 1.0);
    EXPECT_EQ(chain.outputTrimLinearFloat(), 1.0f);
    chain.setOutputTrim(0);
    EXPECT_EQ(chain.outputTrimLinear(), 1.5848931924611136);
    chain.setRouteGain(-6);
    EXPECT_EQ(chain.gainLinear(), 0.5011872336272722);
    EXPECT_EQ(chain.gainLinearFloat(), 0.5011872f);
    chain.setRouteGain(6);
    EXPECT_EQ(chain.gainLinear(), 1.9952623149688795);

    // Values that are not finite are refused and the last good setting stays: 6 dB of route gain
    // and 0 dB of trim.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        chain.setRouteGain(bad);
        chain.setOutputTrim(bad);
    }
    EXPECT_EQ(chain.routeGainDb(), 6.0);
    EXPECT_EQ(chain.outputTrimDb(), 0.0);
    EXPECT_EQ(chain.gainLinear(), 1.9952623149688795);

    // A change callback that outlives its chain does nothing.
    auto orphan = std::make_unique<RouteDSPChain>(2, 48000);
    // The copied callback is called after its chain is destroyed, so it must not touch the chain
    // through a dangling pointer.
    const auto callback = orphan->customEQ().onChange();
    orphan.reset();
    callback();
}

TEST(RouteDSPChainTest, SafetyCeilingFollowsSettingsWhileEnabled) {
    RouteDSPChain chain(2, 48000);
    chain.customEQ().setBypassed(true);
    chain.setSafetyCeilingEnabled(true);
    // The ceiling is the reciprocal of the loudest gain: 4 dB of makeup gives 10^(-4/20) = 0.631.
    // Bringing the trim to -4 leaves nothing to take back, and the factor returns to 1.
    EXPECT_DOUBLE_EQ(chain.ceilingAttenuationLinear(), 0.6309573444801932);
    EXPECT_DOUBLE_EQ(chain.ceilingAttenuationLinearPublished(), 0.6309573444801932);
    EXPECT_TRUE(chain.isSafetyCeilingActive());
    chain.setOutputTrim(-4);
    EXPECT_EQ(chain.ceilingAttenuationLinear(), 1.0);
    EXPECT_FALSE(chain.isSafetyCeilingActive());
    // 30 dB would call for 10^(-30/20) = 0.0316, but the attenuation stops at 0.063.
    chain.setRouteGain(30);
    EXPECT_EQ(chain.ceilingAttenuationLinear(), 0.063);

    // Changes inside the equalisers reach the ceiling through their callbacks.
    chain.setRouteGain(0);
    chain.customEQ().setBypassed(false);
    chain.customEQ().setGain(6, 5);
    // A 6 dB band boost needs about 10^(-6/20) = 0.501. The -6 dB preamp loaded next cancels the
    // boost, so the ceiling goes back to 1.
    EXPECT_NEAR(chain.ceilingAttenuationLinear(), 0.5015, 1e-4);
    chain.correctionEQ().loadProfile(preampOnly(-6));
    EXPECT_EQ(chain.ceilingAttenuationLinear(), 1.0);

    chain.setRouteGain(12);
    EXPECT_TRUE(chain.isSafetyCeilingActive());
    // Switching the ceiling off has to publish 1 at once; the attenuation left over from the 12 dB
    // route gain must not stay in force.
    chain.setSafetyCeilingEnabled(false);
    EXPECT_EQ(chain.ceilingAttenuationLinearPublished(), 1.0);
    EXPECT_EQ(chain.ceilingAttenuationLinearFloat(), 1.0f);
    EXPECT_FALSE(chain.isSafetyCeilingActive());
}

// The trim of -4 cancels the makeup, so an unmuted sample leaves at its input level and the ramp
// can be checked with exact values.
struct MutedChainFixture : ::testing::Test {
    RouteDSPChain chain{2, 48000};
    void SetUp() override { chain.setOutputTrim(-4); }
};

TEST_F(MutedChainFixture, MuteRampsToSilenceAndBack) {
    auto block = constantBlock(2, 512, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 512, chain.channelCount()});
    EXPECT_EQ(block[0], 0.5f);

    chain.setMuted(true);
    block = constantBlock(2, 200, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 200, chain.channelCount()});
    // The mute gain moves by 1/256 per frame and has already taken its first step on the first
    // frame, so that frame is scaled by 255/256.
    EXPECT_EQ(block[0], 0.5f * (1.0f - 1.0f / 256));
    EXPECT_GT(block[2 * 199], 0.0f);
    block = constantBlock(2, 200, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 200, chain.channelCount()});
    // The ramp continues across blocks. The first 200 frames leave the gain at 56/256, so frame 54
    // of this block still has 1/256 and frame 55 is the first at zero.
    EXPECT_GT(block[2 * 54], 0.0f);
    for (std::size_t k = 55; k < 200; ++k) EXPECT_EQ(block[2 * k], 0.0f) << k;
    EXPECT_EQ(chain.muteGain(), 0.0f);

    // Taken before the silent block, to show that the output meter falls while muted although the
    // input meter goes on showing the incoming 0.7.
    const double outBefore = chain.outputMeter().currentPeak();
    block = constantBlock(2, 512, {0.7f, 0.7f});
    chain.processInterleaved({block.data(), 512, chain.channelCount()});
    EXPECT_EQ(peakOf(block), 0.0f);
    EXPECT_EQ(chain.inputMeter().currentPeak(), 0.7f);
    EXPECT_LT(chain.outputMeter().currentPeak(), outBefore);

    chain.setMuted(false);
    block = constantBlock(2, 512, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 512, chain.channelCount()});
    // The way back is the mirror image: frame 0 has 1/256 of the level and frame 255 is the first
    // at full level.
    EXPECT_EQ(block[0], 0.5f / 256);
    EXPECT_EQ(block[2 * 255], 0.5f);
    EXPECT_EQ(chain.muteGain(), 1.0f);
}

// With every stage bypassed the chain would pass blocks straight through; coming back from a mute it
// still fades in over the ramp, from near silence, instead of jumping to full level.
TEST(RouteDSPChainTest, UnmutingAChainOfBypassedStagesRampsUp) {
    RouteDSPChain chain(2, 48000);
    // The ten-band equaliser needs no switch here: with its gains untouched it does not stand in
    // the way of passthrough.
    chain.correctionEQ().setBypassed(true);
    chain.userParametricEQ().setBypassed(true);
    auto block = constantBlock(2, 256, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 256, chain.channelCount()});
    const float full = block[0];
    ASSERT_EQ(full, 0.5f * 1.5848932f) << "the passthrough path";

    chain.setMuted(true);
    // One block of 256 frames is as long as the ramp. The limit of four rounds keeps the test from
    // hanging if the gain never reaches zero; the assertion after the loop then reports it.
    for (int round = 0; round < 4 && chain.muteGain() != 0.0f; ++round) {
        block = constantBlock(2, 256, {0.5f, 0.5f});
        chain.processInterleaved({block.data(), 256, chain.channelCount()});
    }
    ASSERT_EQ(chain.muteGain(), 0.0f);

    chain.setMuted(false);
    block = constantBlock(2, 512, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 512, chain.channelCount()});
    EXPECT_EQ(block[0], full / 256) << "the first step of the ramp";
    // Checks that the level rises on every frame of the ramp, so a jump followed by a plateau
    // would fail even if both ends were right.
    for (std::size_t k = 1; k < 256; ++k) ASSERT_GT(block[2 * k], block[2 * (k - 1)]) << k;
    EXPECT_EQ(block[2 * 255], full);
    EXPECT_EQ(block[2 * 511], full);
    EXPECT_EQ(chain.muteGain(), 1.0f);
}

TEST(RouteDSPChainTest, PassthroughScalesByMakeupAndSoftClipsAboveTheKnee) {
    RouteDSPChain chain(2, 48000);
    chain.correctionEQ().setBypassed(true);
    chain.userParametricEQ().setBypassed(true);
    auto block = constantBlock(2, 256, {0.5f, -0.5f});
    chain.processInterleaved({block.data(), 256, chain.channelCount()});
    // 0.5 * 1.5849 = 0.792 is under the soft clip's knee at 0.83, so the sample is scaled and
    // nothing more. The 0.6 used further down becomes 0.951, which is over the knee and gets bent
    // and reported as clipping.
    EXPECT_EQ(block[0], 0.5f * 1.5848932f);
    EXPECT_NEAR(block[0], 0.7924466f, 1e-7);
    EXPECT_EQ(block[1], -block[0]);
    EXPECT_FALSE(chain.limiter().isClipping());
    EXPECT_NEAR(chain.outputMeter().currentPeak(), 0.7924466, 1e-7);

    block = constantBlock(2, 256, {0.6f, 0.6f});
    chain.processInterleaved({block.data(), 256, chain.channelCount()});
    bool saturated = false;
    EXPECT_EQ(block[7], Limiter::saturate(0.6f * 1.5848932f, saturated));
    EXPECT_TRUE(chain.limiter().isClipping());

    // A user parametric bank without a profile whose switch is off rules out passthrough: the
    // full path then runs, with the same result for this flat chain.
    chain.userParametricEQ().setBypassed(false);
    // A rebuild also puts the headroom governor back to 1, so the louder block before it cannot
    // affect the level expected here.
    chain.rebuild(48000);
    block = constantBlock(2, 256, {0.5f, 0.5f});
    chain.processInterleaved({block.data(), 256, chain.channelCount()});
    EXPECT_EQ(block[0], 0.5f * 1.5848932f);
}

TEST(RouteDSPChainTest, InputMeterShowsLevelBeforeRouteGain) {
    RouteDSPChain chain(2, 48000);
    chain.setRouteGain(6);
    auto block = constantBlock(2, 256, {0.25f, 0.1f});
    chain.processInterleaved({block.data(), 256, chain.channelCount()});
    // The meter shows the larger channel, 0.25. Measured after the 6 dB route gain it would read
    // about 0.499.
    EXPECT_NEAR(chain.inputMeter().currentPeak(), 0.25, 1e-7);
    EXPECT_NE(chain.inputMeter().currentPeak(), 0.5);
}

TEST(RouteDSPChainTest, SilentChannelStopsBeingFilteredAndComesBackAtOnce) {
    RouteDSPChain chain(2, 48000);
    chain.customEQ().setGain(6, 5);
    for (int n = 0; n < 2; ++n) {
        auto block = sineBlock(2, 256, 0.3f, n * 256);
        for (std::size_t k = 0; k < 256; ++k) block[2 * k + 1] = 0.0f;
        chain.processInterleaved({block.data(), 256, chain.channelCount()});
        // A channel is still processed during its first silent block and is dropped in the second,
        // so the filters get one block of zeros before they stop.
        EXPECT_EQ(chain.isChannelActive(1), n == 0);
    }
    EXPECT_EQ(chain.customEQ().filter(5).channelState(1).y1, 0.0f);
    EXPECT_TRUE(chain.isChannelActive(0));
    auto block = sineBlock(2, 256, 0.3f, 512);
    // A copy of the input is kept because the chain processes the block in place.
    const auto input = block;
    chain.processInterleaved({block.data(), 256, chain.channelCount()});
    EXPECT_TRUE(chain.isChannelActive(1));
    EXPECT_NE(chain.customEQ().filter(5).channelState(1).y1, 0.0f);
    // A sample that was merely trimmed would equal the right-hand side; the difference shows that
    // the filter worked on the channel in the very block in which sound came back.
    EXPECT_NE(block[2 * 100 + 1], input[2 * 100 + 1] * 1.5848932f);

    // Zero-length blocks count as silent for every channel.
    chain.processInterleaved({block.data(), 0, chain.channelCount()});
    // Two empty blocks are needed for the same reason as above: the first counts as the first
    // silent block, and the second makes the channels inactive.
    chain.processInterleaved({block.data(), 0, chain.channelCount()});
    EXPECT_FALSE(chain.isChannelActive(0));
    EXPECT_FALSE(chain.isChannelActive(1));
}

// With the trim at -4, the level before the clip is input times the preamp gain, and
// expectedTarget follows from that level.
struct GovernorCase {
    const char* name;
    float input;
    double preampDb;
    float expectedTarget;
};

TEST(RouteDSPChainTest, HeadroomGovernorPullsTheGainTowardTheKnee) {
    // In the first case the level is 0.6 * 2 = 1.2, and 0.83 / 1.2 = 0.692 brings it to the knee.
    // In the second it is 0.5 * 8 = 4, where 0.83 / 4 = 0.2075 is replaced by the floor of 0.25.
    const std::vector<GovernorCase> cases = {
        {"chain doubles the level", 0.6f, 20 * std::log10(2.0), 0.83f / 1.2f},
        {"0.83 / 4 is below the floor", 0.5f, 20 * std::log10(8.0), 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteDSPChain chain(2, 48000);
        chain.setOutputTrim(-4);
        chain.correctionEQ().loadProfile(preampOnly(c.preampDb));
        // 400 blocks of 512 frames last about 4.3 seconds, long enough for the averages to settle
        // and for the gain to arrive at its target.
        for (int n = 0; n < 400; ++n) {
            auto block = constantBlock(2, 512, {c.input, -c.input});
            chain.processInterleaved({block.data(), 512, chain.channelCount()});
        }
        EXPECT_NEAR(chain.headroomTarget(), c.expectedTarget, 1e-4);
        EXPECT_NEAR(chain.headroomGain(), c.expectedTarget, 1e-4);
        // Rebuilding drops the governor's history, so the next stream starts at full gain.
        chain.rebuild(48000);
        EXPECT_EQ(chain.headroomGain(), 1.0f);
        EXPECT_EQ(chain.headroomTarget(), 1.0f);
    }
}

TEST(RouteDSPChainTest, GovernedPassthroughBlockLeadsToTheFullPath) {
    RouteDSPChain chain(1, 48000);
    chain.correctionEQ().setBypassed(true);
    chain.userParametricEQ().setBypassed(true);
    chain.setOutputTrim(20);  // s = 10^(24/20): a loud passthrough block
    // One second of signal gives the governor full weight in a single block. The level is 0.5 *
    // 15.85 = 7.92 against a reference of 4 * 0.5 = 2, so the target drops to about 0.252.
    auto block = constantBlock(1, 48000, {0.5f});
    chain.processInterleaved({block.data(), 48000, chain.channelCount()});
    EXPECT_LT(chain.headroomTarget(), 1.0f);
    block = constantBlock(1, 512, {0.5f});
    chain.processInterleaved({block.data(), 512, chain.channelCount()});
    // Passthrough requires a headroom target of 1, so this block takes the full path, and that is
    // where the gain starts to move down.
    EXPECT_LT(chain.headroomGain(), 1.0f);
}

TEST(RouteDSPChainTest, NonFiniteSamplesLeaveAsSilenceAndDoNotPersist) {
    for (bool passthrough : {false, true}) {
        SCOPED_TRACE(passthrough ? "passthrough" : "full path");
        RouteDSPChain chain(2, 48000);
        // A boosted band makes the filters run on the full path. For passthrough the gain is set
        // back to 0, since a band that is not flat would keep the chain off that path.
        chain.customEQ().setGain(3, 4);
        if (passthrough) {
            chain.customEQ().setGain(0, 4);
            chain.correctionEQ().setBypassed(true);
            chain.userParametricEQ().setBypassed(true);
            chain.setOutputTrim(-4);
        }
        auto block = sineBlock(2, 256, 0.2f, 0);
        // Index 20 is frame 10 of channel 0 and index 41 is frame 20 of channel 1, so both
        // channels receive a bad sample.
        block[20] = std::numeric_limits<float>::quiet_NaN();
        block[41] = std::numeric_limits<float>::infinity();
        chain.processInterleaved({block.data(), 256, chain.channelCount()});
        for (float v : block) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_LE(std::fabs(v), 0.98f);
        }
        // A NaN that got into a recursive filter's memory would come back in all later samples.
        // The second block therefore has to be finite, and also louder than 0.1, so that a chain
        // gone silent does not pass.
        block = sineBlock(2, 256, 0.2f, 256);
        chain.processInterleaved({block.data(), 256, chain.channelCount()});
        EXPECT_GT(peakOf(block), 0.1f);
        for (float v : block) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(RouteDSPChainTest, LowDeviceRateKeepsTheTopBandStable) {
    RouteDSPChain chain(2, 48000);
    for (std::int64_t b = 0; b < 10; ++b) chain.customEQ().setGain(12, b);
    chain.setOutputTrim(-16);
    // At 16000 frames per second nothing above 8000 Hz can be represented, which is what makes the
    // upper bands critical here. All ten are set to +12 dB for the strongest effect.
    chain.rebuild(16000);
    float peak = 0;
    // 50 blocks last 1.6 seconds, time for an unstable filter to grow. The input of 0.001 leaves
    // the trim at about 0.00025, so it takes a filter gain of roughly 2000 to reach the limit of
    // 0.5.
    for (int n = 0; n < 50; ++n) {
        auto block = sineBlock(2, 512, 0.001f, n * 512);
        chain.processInterleaved({block.data(), 512, chain.channelCount()});
        peak = std::max(peak, peakOf(block));
    }
    EXPECT_LT(peak, 0.5f);
    EXPECT_FALSE(chain.limiter().isClipping());
}

// ---- headroom governor: target, margin, reference cap and slew rates ----

// A one-channel chain whose correction bank multiplies by `preampDb` and nothing else, so a constant
// input x reaches the soft clip as x · gain · trim and the governor's reference is min(trim, 4) · x.
std::unique_ptr<RouteDSPChain> governedChain(double rate, double trimDb, double preampDb) {
    auto chain = std::make_unique<RouteDSPChain>(1, rate);
    chain->setOutputTrim(trimDb);
    chain->correctionEQ().loadProfile(preampOnly(preampDb));
    return chain;
}

// Fills one value per frame, so it suits one-channel chains only; with more channels the chain
// would read past the end of the block.
void render(RouteDSPChain& chain, float value, std::int64_t frames) {
    std::vector<float> block(std::size_t(frames), value);
    chain.processInterleaved({block.data(), frames, chain.channelCount()});
}

// The inverse of the chain's dB conversion; the argument must be above zero.
double dbOf(double linear) {
    return 20 * std::log10(linear);
}

// One block of a quarter second makes both averages equal that block's peaks (weight 1), so the
// target is the governor's rule applied to them. Expected targets worked out by hand:
// pre-clip peak P = x · G · t, reference R = min(t, 4) · x; governed when P > 0.83 and 1.05 · R < P,
// then max(0.25, max(min(R / P, 1), 0.83 / P)).
TEST(RouteDSPChainTest, GovernorTargetFollowsMarginCapAndFloor) {
    struct Case {
        const char* name;
        double trimLinear;  // t, with the makeup
        double chainGain;   // G
        float input;        // x
        float expectedTarget;
    };
    // For the first two cases 1.05 * R is 0.945: P = 0.936 stays below it and is left alone, while
    // P = 0.954 is governed down to R / P = 0.943. For a trim of 8, P is 4 and R is 4 * 0.5 = 2,
    // so the target is 0.5 and not the floor.
    const Case cases[] = {
        {"4 % above the reference is within the margin", 1.0, 1.04, 0.9f, 1.0f},
        {"6 % above the reference is governed", 1.0, 1.06, 0.9f, float(0.9 / 0.954)},
        {"below the knee is never governed", 1.0, 1.5, 0.5f, 1.0f},
        {"knee bound above the level ratio", 1.0, 2.0, 0.6f, float(0.83 / 1.2)},
        {"floor", 1.0, 8.0, 0.5f, 0.25f},
        {"trim under the cap counts in full", 2.0, 1.5, 0.5f, float(1.0 / 1.5)},
        {"trim over the cap counts as 4", 8.0, 1.0, 0.5f, 0.5f},
        {"cap keeps a loud trim governed", 16.0, 1.0, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 4 dB makeup is subtracted so that t is the whole output factor: t = 2 is 6.02 dB,
        // set as a trim of 2.02.
        auto chain = governedChain(48000, dbOf(c.trimLinear) - 4, dbOf(c.chainGain));
        // 12000 frames are a quarter second at 48000, the block length that gives the averages
        // weight 1.
        render(*chain, c.input, 12000);
        EXPECT_NEAR(chain->headroomTarget(), c.expectedTarget, 2e-5);
        EXPECT_EQ(chain->headroomGain(), 1.0f);  // the gain only starts moving in the next block
    }
}

// The gain falls at 12 per second and rises at 0.24 per second at every sample rate; the per-frame
// steps add up in 32-bit floats, hence a tolerance of half a percent of the movement.
TEST(RouteDSPChainTest, HeadroomGainSlewsAtTheSameSpeedAtEveryRate) {
    for (const std::int64_t rate : {16000, 44100, 48000, 96000}) {
        SCOPED_TRACE(rate);
        const double seconds = 1.0 / double(rate);
        // Eightfold gain on an input of 0.5 puts the target at the floor of 0.25, which leaves the
        // gain a long way to travel and makes its speed measurable.
        auto chain = governedChain(double(rate), -4, dbOf(8.0));
        render(*chain, 0.5f, rate / 4);  // target 0.25
        EXPECT_NEAR(chain->headroomTarget(), 0.25f, 1e-6);

        render(*chain, 0.5f, rate / 100);  // 10 ms down
        // 10 ms at 12 per second is a fall of 0.12, so the gain should be near 0.88 at each rate.
        const double fall = 12.0 * double(rate / 100) * seconds;
        EXPECT_NEAR(chain->headroomGain(), 1.0 - fall, 0.005 * fall);
        // About 0.63 is left, which takes some 53 ms at 12 per second. The block lasts 100 ms, and
        // the exact comparison shows that the gain stops on the target and does not overshoot.
        render(*chain, 0.5f, rate / 10);  // far enough to reach the target exactly
        EXPECT_EQ(chain->headroomGain(), 0.25f);

        // The gain works with the target that stood at the start of the block, so it stays at 0.25
        // here although the target is already back at 1 by the end.
        render(*chain, 0.0f, rate / 4);  // silence: the target returns to 1
        EXPECT_EQ(chain->headroomTarget(), 1.0f);
        EXPECT_EQ(chain->headroomGain(), 0.25f);
        render(*chain, 0.0f, rate / 10);  // 100 ms up
        // 100 ms at 0.24 per second is a rise of 0.024, to about 0.274: recovery is fifty times
        // slower than the fall.
        const double rise = 0.24 * double(rate / 10) * seconds;
        EXPECT_NEAR(chain->headroomGain(), 0.25 + rise, 0.005 * rise);
    }
}

// ---- leaving passthrough resets the filters of every channel ----

HeadphoneProfile oneFilterProfile(double hz) {
    HeadphoneProfile p;
    p.id = "filter";
    p.filters = {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, hz, 9, 0.7)};
    return p;
}

// Selects the one equaliser that filters in a test chain, so the same steps can be run for each of
// the three.
enum class Stage {
    tenBand,
    correction,
    userParametric
};

// A three-channel chain in which only `stage` filters.
std::unique_ptr<RouteDSPChain> chainFilteringWith(Stage stage) {
    auto chain = std::make_unique<RouteDSPChain>(3, 48000);
    // With the makeup this is -6 dB, about 0.5. A sine of 0.3 raised by 9 dB then peaks near 0.42,
    // under the knee, so neither the soft clip nor the governor disturbs the comparison of filter
    // outputs.
    chain->setOutputTrim(-10);
    chain->correctionEQ().setBypassed(true);
    chain->userParametricEQ().setBypassed(true);
    switch (stage) {
        case Stage::tenBand:
            chain->customEQ().setGain(9, 1);
            break;
        case Stage::correction:
            chain->correctionEQ().loadProfile(oneFilterProfile(90));
            chain->correctionEQ().setBypassed(false);
            break;
        case Stage::userParametric:
            chain->userParametricEQ().loadProfile(oneFilterProfile(90));
            chain->userParametricEQ().setBypassed(false);
            break;
    }
    return chain;
}

// Toggles the bypass of the chosen stage. The other two are flat or already bypassed, so this
// alone moves the chain into passthrough and out again.
void setStageBypassed(RouteDSPChain& chain, Stage stage, bool bypassed) {
    switch (stage) {
        case Stage::tenBand:
            chain.customEQ().setBypassed(bypassed);
            break;
        case Stage::correction:
            chain.correctionEQ().setBypassed(bypassed);
            break;
        case Stage::userParametric:
            chain.userParametricEQ().setBypassed(bypassed);
            break;
    }
}

// The channels carry 60, 90 and 120 Hz with different starting phases, so filter memory reset for
// one channel only, or mixed up between channels, shows in the samples.
std::vector<float> threeChannelSines(std::int64_t frames, std::int64_t offset) {
    std::vector<float> block(std::size_t(3 * frames));
    for (std::int64_t k = 0; k < frames; ++k) {
        for (std::int64_t c = 0; c < 3; ++c) {
            const double phase = 6.283185307179586 * 60.0 * (1.0 + 0.5 * double(c)) * double(k + offset) / 48000.0;
            block[std::size_t(3 * k + c)] = float(0.3 * std::sin(phase + double(c)));
        }
    }
    return block;
}

TEST(RouteDSPChainTest, LeavingPassthroughStartsEveryChannelsFiltersAfresh) {
    const std::pair<const char*, Stage> stages[] = {
        {"ten-band", Stage::tenBand}, {"correction", Stage::correction}, {"user parametric", Stage::userParametric}};
    for (const auto& [name, stage] : stages) {
        SCOPED_TRACE(name);
        auto chain = chainFilteringWith(stage);
        auto block = threeChannelSines(700, 0);  // leaves every channel's filter memory far from zero
        chain->processInterleaved({block.data(), 700, chain->channelCount()});

        setStageBypassed(*chain, stage, true);
        // The offsets 0, 700 and 956 add up the lengths of the earlier blocks, so the chain under
        // test hears one unbroken signal.
        block = threeChannelSines(256, 700);
        const auto input = block;
        chain->processInterleaved({block.data(), 256, chain->channelCount()});
        EXPECT_EQ(block[5], input[5] * chain->outputTrimLinearFloat());  // the passthrough path ran

        // The first full block after passthrough sounds like the first block of a new chain.
        setStageBypassed(*chain, stage, false);
        // The reference chain gets the same 64 frames as its very first input, so it meets the
        // same start in the middle of a wave, but with empty filter memory.
        auto fresh = chainFilteringWith(stage);
        auto resumed = threeChannelSines(64, 956);
        auto expected = resumed;
        chain->processInterleaved({resumed.data(), 64, chain->channelCount()});
        fresh->processInterleaved({expected.data(), 64, fresh->channelCount()});
        for (std::size_t channel = 0; channel < 3; ++channel) {
            SCOPED_TRACE("channel " + std::to_string(channel));
            // Left-over filter memory is added to the output from the first frame on, so the first
            // eight frames are enough to reveal it.
            for (std::size_t k = 0; k < 8; ++k) EXPECT_NEAR(resumed[3 * k + channel], expected[3 * k + channel], 1e-6);
        }
    }
}

// ---- the passthrough decision asks every stage of the list ----

// A stage the chain does not have yet: it filters nothing, but says whether it is switched on.
class AddedStage {
public:
    struct Bank {};

    bool isBypassed() const { return bypassed; }
    double sampleRate() const { return 48000; }
    void setOnChange(std::function<void()>) {}
    void rebuild(double) {}
    // Hands out the bank together with the bypass flag as it stands now; the decision reads this
    // snapshot, so a later change to the flag counts from the next block on.
    RenderBlockBank<Bank> beginRenderBlock() { return {&bank, bypassed}; }
    CascadeStage renderStage(RenderBlockBank<Bank>) const { return {}; }
    void processBlock(ChannelSlice, RenderBlockBank<Bank>) {}
    void resetChannelState(std::int64_t) {}
    void endRenderBlock() {}

    bool bypassed = false;
    Bank bank;
};

TEST(RouteDSPChainTest, PassthroughNeedsEveryListedStageBypassedAndEveryLevelAtOne) {
    TenBandEQ tenBand(2, 48000);
    CorrectionEQ correction(2, 48000);
    AddedStage added;
    tenBand.setBypassed(true);
    correction.setBypassed(true);
    // The list has to refer to the stages themselves: the flag of the added stage is changed after
    // this line, and the loop below expects the change to be seen.
    RenderStages<TenBandEQ, CorrectionEQ, AddedStage> stages(tenBand, correction, added);

    // With the chain's own stages all bypassed and every level at 1, the added stage decides.
    for (const bool addedBypassed : {false, true}) {
        SCOPED_TRACE(addedBypassed ? "added stage bypassed" : "added stage active");
        added.bypassed = addedBypassed;
        // Each begin is matched by an end, also in a test that processes no audio, so a stage does
        // not go on treating its bank as in use.
        const auto held = stages.beginRenderBlock();
        EXPECT_EQ(takesPassthrough(held, BlockLevels{}), addedBypassed);
        stages.endRenderBlock();
    }

    // Every stage bypassed: any level away from 1 still rules passthrough out.
    const std::pair<const char*, float BlockLevels::*> levels[] = {
        {"gain", &BlockLevels::gain},
        {"mute target", &BlockLevels::muteTarget},
        {"mute gain", &BlockLevels::muteGain},
        {"headroom gain", &BlockLevels::headroomGain},
        {"headroom target", &BlockLevels::headroomTarget},
    };
    // The loop above ended with the added stage bypassed, so all three stages are bypassed in this
    // block and the levels alone decide.
    const auto held = stages.beginRenderBlock();
    for (const auto& [name, level] : levels) {
        SCOPED_TRACE(name);
        // Starts from the default levels, which are all 1, so the previous round's change does not
        // carry over.
        BlockLevels moved;
        moved.*level = 0.5f;
        EXPECT_FALSE(takesPassthrough(held, moved));
    }
    stages.endRenderBlock();
}

}  // namespace
}  // namespace sorvane
