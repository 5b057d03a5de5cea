#include "core/dsp/route_dsp_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace sorvane {
namespace {

std::vector<float> constantBlock(std::int64_t channels, std::int64_t frames, std::vector<float> perChannel) {
    std::vector<float> block(std::size_t(channels * frames));
    for (std::int64_t k = 0; k < frames; ++k) {
        for (std::int64_t c = 0; c < channels; ++c) block[std::size_t(k * channels + c)] = perChannel[std::size_t(c)];
    }
    return block;
}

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

HeadphoneProfile preampOnly(double preampDb) {
    HeadphoneProfile p;
    p.id = "preamp";
    p.preampDb = preampDb;
    return p;
}

TEST(RouteDSPChainTest, NewChainAndParameterPublication) {
    RouteDSPChain chain(0, 48000);
    EXPECT_EQ(chain.channelCount(), 1);
    EXPECT_EQ(chain.customEQ().channelCount(), 1);
    EXPECT_EQ(chain.correctionEQ().channelCount(), 1);
    EXPECT_EQ(RouteDSPChain(-3, 48000).channelCount(), 1);
    EXPECT_EQ(chain.gainLinearFloat(), 1.0f);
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

    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        chain.setRouteGain(bad);
        chain.setOutputTrim(bad);
    }
    EXPECT_EQ(chain.routeGainDb(), 6.0);
    EXPECT_EQ(chain.outputTrimDb(), 0.0);
    EXPECT_EQ(chain.gainLinear(), 1.9952623149688795);

    // A change callback that outlives its chain does nothing.
    auto orphan = std::make_unique<RouteDSPChain>(2, 48000);
    const auto callback = orphan->customEQ().onChange();
    orphan.reset();
    callback();
}

TEST(RouteDSPChainTest, SafetyCeilingFollowsSettingsWhileEnabled) {
    RouteDSPChain chain(2, 48000);
    chain.customEQ().setBypassed(true);
    chain.setSafetyCeilingEnabled(true);
    EXPECT_DOUBLE_EQ(chain.ceilingAttenuationLinear(), 0.6309573444801932);
    EXPECT_DOUBLE_EQ(chain.ceilingAttenuationLinearPublished(), 0.6309573444801932);
    EXPECT_TRUE(chain.isSafetyCeilingActive());
    chain.setOutputTrim(-4);
    EXPECT_EQ(chain.ceilingAttenuationLinear(), 1.0);
    EXPECT_FALSE(chain.isSafetyCeilingActive());
    chain.setRouteGain(30);
    EXPECT_EQ(chain.ceilingAttenuationLinear(), 0.063);

    // Changes inside the equalisers reach the ceiling through their callbacks.
    chain.setRouteGain(0);
    chain.customEQ().setBypassed(false);
    chain.customEQ().setGain(6, 5);
    EXPECT_NEAR(chain.ceilingAttenuationLinear(), 0.5015, 1e-4);
    chain.correctionEQ().loadProfile(preampOnly(-6));
    EXPECT_EQ(chain.ceilingAttenuationLinear(), 1.0);

    chain.setRouteGain(12);
    EXPECT_TRUE(chain.isSafetyCeilingActive());
    chain.setSafetyCeilingEnabled(false);
    EXPECT_EQ(chain.ceilingAttenuationLinearPublished(), 1.0);
    EXPECT_EQ(chain.ceilingAttenuationLinearFloat(), 1.0f);
    EXPECT_FALSE(chain.isSafetyCeilingActive());
}

struct MutedChainFixture : ::testing::Test {
    RouteDSPChain chain{2, 48000};
    void SetUp() override { chain.setOutputTrim(-4); }
};

TEST_F(MutedChainFixture, MuteRampsToSilenceAndBack) {
    auto block = constantBlock(2, 512, {0.5f, 0.5f});
    chain.processInterleaved(block.data(), 512);
    EXPECT_EQ(block[0], 0.5f);

    chain.setMuted(true);
    block = constantBlock(2, 200, {0.5f, 0.5f});
    chain.processInterleaved(block.data(), 200);
    EXPECT_EQ(block[0], 0.5f * (1.0f - 1.0f / 256));
    EXPECT_GT(block[2 * 199], 0.0f);
    block = constantBlock(2, 200, {0.5f, 0.5f});
    chain.processInterleaved(block.data(), 200);
    EXPECT_GT(block[2 * 54], 0.0f);
    for (std::size_t k = 55; k < 200; ++k) EXPECT_EQ(block[2 * k], 0.0f) << k;
    EXPECT_EQ(chain.muteGain(), 0.0f);

    const double outBefore = chain.outputMeter().currentPeak();
    block = constantBlock(2, 512, {0.7f, 0.7f});
    chain.processInterleaved(block.data(), 512);
    EXPECT_EQ(peakOf(block), 0.0f);
    EXPECT_EQ(chain.inputMeter().currentPeak(), 0.7f);
    EXPECT_LT(chain.outputMeter().currentPeak(), outBefore);

    chain.setMuted(false);
    block = constantBlock(2, 512, {0.5f, 0.5f});
    chain.processInterleaved(block.data(), 512);
    EXPECT_EQ(block[0], 0.5f / 256);
    EXPECT_EQ(block[2 * 255], 0.5f);
    EXPECT_EQ(chain.muteGain(), 1.0f);
}

TEST(RouteDSPChainTest, PassthroughScalesByMakeupAndSoftClipsAboveTheKnee) {
    RouteDSPChain chain(2, 48000);
    chain.correctionEQ().setBypassed(true);
    chain.userParametricEQ().setBypassed(true);
    auto block = constantBlock(2, 256, {0.5f, -0.5f});
    chain.processInterleaved(block.data(), 256);
    EXPECT_EQ(block[0], 0.5f * 1.5848932f);
    EXPECT_NEAR(block[0], 0.7924466f, 1e-7);
    EXPECT_EQ(block[1], -block[0]);
    EXPECT_FALSE(chain.limiter().isClipping());
    EXPECT_NEAR(chain.outputMeter().currentPeak(), 0.7924466, 1e-7);

    block = constantBlock(2, 256, {0.6f, 0.6f});
    chain.processInterleaved(block.data(), 256);
    bool saturated = false;
    EXPECT_EQ(block[7], Limiter::saturate(0.6f * 1.5848932f, saturated));
    EXPECT_TRUE(chain.limiter().isClipping());

    // A user parametric bank without a profile whose switch is off rules out passthrough: the
    // full path then runs, with the same result for this flat chain.
    chain.userParametricEQ().setBypassed(false);
    chain.rebuild(48000);
    block = constantBlock(2, 256, {0.5f, 0.5f});
    chain.processInterleaved(block.data(), 256);
    EXPECT_EQ(block[0], 0.5f * 1.5848932f);
}

TEST(RouteDSPChainTest, InputMeterShowsLevelBeforeRouteGain) {
    RouteDSPChain chain(2, 48000);
    chain.setRouteGain(6);
    auto block = constantBlock(2, 256, {0.25f, 0.1f});
    chain.processInterleaved(block.data(), 256);
    EXPECT_NEAR(chain.inputMeter().currentPeak(), 0.25, 1e-7);
    EXPECT_NE(chain.inputMeter().currentPeak(), 0.5);
}

TEST(RouteDSPChainTest, SilentChannelStopsBeingFilteredAndComesBackAtOnce) {
    RouteDSPChain chain(2, 48000);
    chain.customEQ().setGain(6, 5);
    for (int n = 0; n < 2; ++n) {
        auto block = sineBlock(2, 256, 0.3f, n * 256);
        for (std::size_t k = 0; k < 256; ++k) block[2 * k + 1] = 0.0f;
        chain.processInterleaved(block.data(), 256);
        EXPECT_EQ(chain.isChannelActive(1), n == 0);
    }
    EXPECT_EQ(chain.customEQ().filter(5).channelState(1).y1, 0.0f);
    EXPECT_TRUE(chain.isChannelActive(0));
    auto block = sineBlock(2, 256, 0.3f, 512);
    const auto input = block;
    chain.processInterleaved(block.data(), 256);
    EXPECT_TRUE(chain.isChannelActive(1));
    EXPECT_NE(chain.customEQ().filter(5).channelState(1).y1, 0.0f);
    EXPECT_NE(block[2 * 100 + 1], input[2 * 100 + 1] * 1.5848932f);

    // Zero-length blocks count as silent for every channel.
    chain.processInterleaved(block.data(), 0);
    chain.processInterleaved(block.data(), 0);
    EXPECT_FALSE(chain.isChannelActive(0));
    EXPECT_FALSE(chain.isChannelActive(1));
}

struct GovernorCase {
    float input;
    double preampDb;
    float expectedTarget;
};

TEST(RouteDSPChainTest, HeadroomGovernorPullsTheGainTowardTheKnee) {
    const std::vector<GovernorCase> cases = {
        {0.6f, 20 * std::log10(2.0), 0.83f / 1.2f},  // chain doubles the level
        {0.5f, 20 * std::log10(8.0), 0.25f},         // 0.83 / 4 is below the floor
    };
    for (const auto& c : cases) {
        RouteDSPChain chain(2, 48000);
        chain.setOutputTrim(-4);
        chain.correctionEQ().loadProfile(preampOnly(c.preampDb));
        for (int n = 0; n < 400; ++n) {
            auto block = constantBlock(2, 512, {c.input, -c.input});
            chain.processInterleaved(block.data(), 512);
        }
        EXPECT_NEAR(chain.headroomTarget(), c.expectedTarget, 1e-4);
        EXPECT_NEAR(chain.headroomGain(), c.expectedTarget, 1e-4);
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
    auto block = constantBlock(1, 48000, {0.5f});
    chain.processInterleaved(block.data(), 48000);
    EXPECT_LT(chain.headroomTarget(), 1.0f);
    block = constantBlock(1, 512, {0.5f});
    chain.processInterleaved(block.data(), 512);
    EXPECT_LT(chain.headroomGain(), 1.0f);
}

TEST(RouteDSPChainTest, NonFiniteSamplesLeaveAsSilenceAndDoNotPersist) {
    for (bool passthrough : {false, true}) {
        RouteDSPChain chain(2, 48000);
        chain.customEQ().setGain(3, 4);
        if (passthrough) {
            chain.customEQ().setGain(0, 4);
            chain.correctionEQ().setBypassed(true);
            chain.userParametricEQ().setBypassed(true);
            chain.setOutputTrim(-4);
        }
        auto block = sineBlock(2, 256, 0.2f, 0);
        block[20] = std::numeric_limits<float>::quiet_NaN();
        block[41] = std::numeric_limits<float>::infinity();
        chain.processInterleaved(block.data(), 256);
        for (float v : block) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_LE(std::fabs(v), 0.98f);
        }
        block = sineBlock(2, 256, 0.2f, 256);
        chain.processInterleaved(block.data(), 256);
        EXPECT_GT(peakOf(block), 0.1f);
        for (float v : block) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(RouteDSPChainTest, LowDeviceRateKeepsTheTopBandStable) {
    RouteDSPChain chain(2, 48000);
    for (std::int64_t b = 0; b < 10; ++b) chain.customEQ().setGain(12, b);
    chain.setOutputTrim(-16);
    chain.rebuild(16000);
    float peak = 0;
    for (int n = 0; n < 50; ++n) {
        auto block = sineBlock(2, 512, 0.001f, n * 512);
        chain.processInterleaved(block.data(), 512);
        peak = std::max(peak, peakOf(block));
    }
    EXPECT_LT(peak, 0.5f);
    EXPECT_FALSE(chain.limiter().isClipping());
}

}  // namespace
}  // namespace sorvane
