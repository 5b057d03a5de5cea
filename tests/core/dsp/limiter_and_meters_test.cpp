// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/dsp/band_beat_meter.h"
#include "core/dsp/limiter.h"
#include "core/dsp/peak_meter.h"

namespace sorvane {
namespace {

// Checks a soft limiter and two level meters against reference numbers and awkward input. The
// limiter bends samples above a knee toward a ceiling and keeps a clipping flag, which is either
// replaced by a call or gathered over a block. The peak meter jumps to louder values and decays
// with the number of frames. The beat meter band-passes the first channel of interleaved blocks
// and follows a peak per band, so its tests feed it sines block by block and then read the peaks.
TEST(LimiterTest, ReferenceCurveInBothPrecisions) {
    struct Case {
        double in, out32, out64;
    };
    // The values follow 0.83 + 0.15 x tanh((x - 0.83) / 0.15): for 1.0 the tanh of 1.1333 is
    // 0.81216, giving 0.95182. The float and double columns differ by up to about 6e-6, at 1.5,
    // because the float path uses an approximation.
    for (const Case& c : std::vector<Case>{{0.85, 0.8498824, 0.8498823},
                                           {0.9, 0.8953253, 0.8953253},
                                           {1.0, 0.9518236, 0.9518236},
                                           {1.2, 0.9778548, 0.9778547},
                                           {1.5, 0.9799663, 0.9799604},
                                           {2.0, 0.9800000, 0.9799999},
                                           {-1.0, -0.9518236, -0.9518236}}) {
        SCOPED_TRACE(c.in);
        Limiter limiter;
        EXPECT_NEAR(limiter.process(static_cast<float>(c.in)), c.out32, 6e-8);
        EXPECT_NEAR(limiter.process(c.in), c.out64, 6e-8);
        EXPECT_TRUE(limiter.isClipping());
    }
}

TEST(LimiterTest, KneeCeilingAndNonNumbers) {
    Limiter limiter;
    // The knee itself passes unchanged and does not set the flag; the first value tried above it
    // does.
    EXPECT_EQ(limiter.process(0.83), 0.83);
    EXPECT_EQ(limiter.process(-0.83), -0.83);
    EXPECT_FALSE(limiter.isClipping());
    EXPECT_GT(limiter.process(0.8300001), 0.83);
    EXPECT_TRUE(limiter.isClipping());
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {10.0f, 1000.0f, inf}) EXPECT_EQ(limiter.process(x), 0.9800000190734863f);
    EXPECT_EQ(limiter.process(-inf), -0.9800000190734863f);
    // At the switch point of the rational tanh the output is the ceiling, just below within 1e-6.
    const float atSwitch = 0.83f + 4.971787f / 6.666666507720947f;
    EXPECT_EQ(limiter.process(atSwitch), 0.98f);
    EXPECT_NEAR(limiter.process(std::nextafter(atSwitch, 0.0f)), 0.98f, 1e-6);
    // The sweep crosses the knee and the switch point near 1.576, so an approximation that
    // overshot the ceiling on either side would show up.
    for (float x = 0.8f; x < 3.0f; x += 0.001f) EXPECT_LE(limiter.process(x), 0.98f);
    // The flag is still set from the loud samples above, so it must be cleared for the check to
    // prove that NaN sets it.
    limiter.beginBlock();
    EXPECT_TRUE(std::isnan(limiter.processAccumulating(std::nanf(""))));
    EXPECT_TRUE(limiter.isClipping());
}

TEST(LimiterTest, AccumulatingFlagLastsUntilNextBlock) {
    Limiter limiter;
    limiter.beginBlock();
    limiter.processAccumulating(0.5f);
    EXPECT_FALSE(limiter.isClipping());
    limiter.processAccumulating(0.9f);
    limiter.processAccumulating(0.1f);
    EXPECT_TRUE(limiter.isClipping());
    limiter.beginBlock();
    EXPECT_FALSE(limiter.isClipping());
    // Unlike the accumulating call, process replaces the flag, so the quiet 0.1 wipes out what 0.9
    // set. In the stereo call below, one loud channel is enough.
    limiter.process(0.9);
    limiter.process(0.1);
    EXPECT_FALSE(limiter.isClipping());
    limiter.processStereo(0.1, -0.9);
    EXPECT_TRUE(limiter.isClipping());
}

TEST(PeakMeterTest, DecayIsIndependentOfBlockLength) {
    PeakMeter meter(300, 48000);
    // 300 ms at 48 kHz is 14400 samples, and the coefficient is the decay for one of them.
    EXPECT_DOUBLE_EQ(meter.decayCoefficient(), std::exp(-1.0 / 14400.0));
    EXPECT_EQ(meter.currentPeak(), 0.0);
    meter.updateBlockPeak(-0.5, 256);
    EXPECT_EQ(meter.currentPeak(), 0.5);
    // Blocks with zero or negative length are ignored even when their peak is louder than the
    // current one.
    meter.updateBlockPeak(0.9, 0);
    meter.updateBlockPeak(0.9, -5);
    EXPECT_EQ(meter.currentPeak(), 0.5);

    PeakMeter a(300, 48000), b(300, 48000);
    a.updateBlockPeak(1.0, 1);
    b.updateBlockPeak(1.0, 1);
    a.updateBlockPeak(0.0, 256);
    a.updateBlockPeak(0.0, 256);
    b.updateBlockPeak(0.0, 512);
    EXPECT_NEAR(a.currentPeak(), b.currentPeak(), 1e-12);
    // 300 ms at 48 kHz falls to 1/e.
    PeakMeter c(300, 48000);
    c.update(1.0);
    // 28 blocks of 512 make 14336 samples, and the last block adds the remaining 64 to reach
    // 14400.
    for (int i = 0; i < 28; ++i) c.updateBlockPeak(0.0, 512);
    c.updateBlockPeak(0.0, 14400 - 28 * 512);
    EXPECT_NEAR(c.currentPeak(), std::exp(-1.0), 1e-9);
}

TEST(BandBeatMeterTest, ReferenceBandPassDesign) {
    BandBeatMeter meter(48000, 200);
    // Band 5 matches a band-pass at 1000 Hz with Q 1: half the sine of the angular frequency is
    // 0.065263, and 0.065263 / 1.065263 = 0.061265. In the same design b2 is -b0 and a2 is 1 - 2 x
    // b0.
    EXPECT_NEAR(meter.filter(5).b0, 0.061264768, 1e-9);
    EXPECT_NEAR(meter.filter(5).b2, -0.061264768, 1e-9);
    EXPECT_NEAR(meter.filter(5).a1, -1.861408445, 1e-9);
    EXPECT_NEAR(meter.filter(5).a2, 0.877470465, 1e-9);
    EXPECT_NEAR(meter.filter(0).b0, 0.002024831, 1e-9);
    EXPECT_NEAR(meter.filter(0).a1, -1.995933904, 1e-9);
    EXPECT_NEAR(meter.filter(0).a2, 0.995950337, 1e-9);
    EXPECT_NEAR(meter.filter(9).b0, 0.302169479, 1e-9);
    EXPECT_NEAR(meter.filter(9).a1, 0.697830521, 1e-9);
    EXPECT_NEAR(meter.filter(9).a2, 0.395661041, 1e-9);
}

// The offset counts the frames already sent, so successive blocks join without a phase jump that
// would excite other bands. The channel not chosen stays at zero.
std::vector<float> stereoSine(double hz, float amplitude, int frames, int offset, bool onLeft) {
    std::vector<float> block(2 * std::size_t(frames), 0.0f);
    for (int k = 0; k < frames; ++k) {
        const float v = amplitude * float(std::sin(6.283185307179586 * hz * (k + offset) / 48000.0));
        block[2 * std::size_t(k) + (onLeft ? 0 : 1)] = v;
    }
    return block;
}

TEST(BandBeatMeterTest, FollowsFirstChannelPerBand) {
    BandBeatMeter meter(48000, 200);
    for (int b = 0; b < 40; ++b) {
        auto block = stereoSine(1000, 0.5f, 512, b * 512, true);
        meter.processBlock({block.data(), 512, 2});
    }
    const auto peaks = meter.currentPeaks();
    EXPECT_NEAR(peaks[5], 0.5, 0.02);
    EXPECT_LT(peaks[0], 0.05);
    EXPECT_LT(peaks[9], 0.05);

    BandBeatMeter rightOnly(48000, 200);
    auto block = stereoSine(1000, 0.9f, 512, 0, false);
    rightOnly.processBlock({block.data(), 512, 2});
    for (double p : rightOnly.currentPeaks()) EXPECT_EQ(p, 0.0);
}

TEST(BandBeatMeterTest, ActiveBandsEnableAndReadPeaks) {
    BandBeatMeter meter(48000, 200);
    // An empty list means every band is active, not none. In the next list 12 and -1 are out of
    // range and are skipped.
    meter.setActiveBands({});
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(meter.isBandActive(i));
    meter.setActiveBands({3, 12, -1});
    for (int i = 0; i < 10; ++i) EXPECT_EQ(meter.isBandActive(i), i == 3);
    meter.setActiveBands({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});

    auto loud = stereoSine(1000, 0.5f, 4800, 0, true);
    meter.processBlock({loud.data(), 4800, 2});
    const double before = meter.currentPeaks()[5];
    // A band left out of the active set decays instead of freezing at its last peak.
    meter.setActiveBands({0});
    meter.processBlock({loud.data(), 4800, 2});
    EXPECT_LT(meter.currentPeaks()[5], before);
    meter.setActiveBands({5});
    // Disabling the meter outranks the active set: band 5 is selected here, yet its peak keeps
    // falling.
    meter.setEnabled(false);
    meter.processBlock({loud.data(), 4800, 2});
    EXPECT_LT(meter.currentPeaks()[5], before * 0.9);
    meter.processBlock({loud.data(), 0, 2});
    meter.setEnabled(true);
    meter.processBlock({loud.data(), 4800, 2});
    EXPECT_NEAR(meter.currentPeaks()[5], 0.5, 0.05);

    // Reading fills as many entries as both sides have, so four takes the first four bands and
    // twelve keeps -1.0 in its last two places.
    std::vector<double> four(4, -1.0), twelve(12, -1.0), none;
    meter.readPeaks(four);
    meter.readPeaks(twelve);
    meter.readPeaks(none);
    EXPECT_EQ(four[0], meter.currentPeaks()[0]);
    EXPECT_EQ(twelve[9], meter.currentPeaks()[9]);
    EXPECT_EQ(twelve[10], -1.0);
    EXPECT_EQ(twelve[11], -1.0);
}

TEST(BandBeatMeterTest, NonFiniteInputDoesNotSilenceTheMeterForever) {
    BandBeatMeter meter(48000, 200);
    auto block = stereoSine(1000, 0.5f, 512, 0, true);
    // Index 10 is the left sample of frame 5, the channel the meter reads. In a recursive filter a
    // NaN would stay in the state and spoil every later output.
    block[10] = std::numeric_limits<float>::quiet_NaN();
    meter.processBlock({block.data(), 512, 2});
    for (int b = 1; b < 40; ++b) {
        auto next = stereoSine(1000, 0.5f, 512, b * 512, true);
        meter.processBlock({next.data(), 512, 2});
    }
    EXPECT_NEAR(meter.currentPeaks()[5], 0.5, 0.05);
    // NaN is the one value that does not equal itself, so this proves the filter state has
    // recovered.
    EXPECT_EQ(meter.filter(5).z1, meter.filter(5).z1);
}

}  // namespace
}  // namespace sorvane
