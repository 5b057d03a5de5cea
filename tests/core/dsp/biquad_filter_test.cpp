// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/biquad_filter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/dsp/denormal_guard.h"
#include "core/dsp/frequency_response.h"
#include "core/dsp/interleaved_block.h"

namespace sorvane {
namespace {

constexpr double rate = 48000.0;

TEST(BiquadCoefficientsTest, ReferencePeakingDesign) {
    // +6 dB at 1 kHz, Q sqrt(2), 48 kHz.
    const auto c = BiquadCoefficients::design(BiquadKind::peaking, rate, 1000.0, 6.0, 1.4142135623730951);
    // A is the square root of the linear gain, about 1.41 for +6 dB. It multiplies alpha in the
    // numerator and divides it in the denominator, so the level at the centre is A squared, about
    // 2.
    const double A = std::pow(10.0, 6.0 / 40.0);
    // The centre frequency in radians per sample: 1000 x 2 pi / 48000 is about 0.131.
    const double w0 = 1000.0 * 6.283185307179586 / rate;
    const double alpha = std::sin(w0) / (2 * 1.4142135623730951);
    const double a0 = 1 + alpha / A;
    EXPECT_DOUBLE_EQ(c.b0, (1 + alpha * A) / a0);
    EXPECT_DOUBLE_EQ(c.b1, -2 * std::cos(w0) / a0);
    EXPECT_DOUBLE_EQ(c.b2, (1 - alpha * A) / a0);
    // In a peaking section both middle terms are -2 cos(w0) / a0, so they must match exactly. The
    // feedback terms are stored with the sign they have in the denominator.
    EXPECT_DOUBLE_EQ(c.a1, c.b1);
    EXPECT_DOUBLE_EQ(c.a2, (1 - alpha / A) / a0);
}

struct KindCase {
    BiquadKind kind;
    double atZero, atCentre, atNyquist;  // expected level in dB for +6 dB
};

TEST(BiquadCoefficientsTest, LevelsAtZeroCentreAndNyquistPerKind) {
    // A peaking section reaches its full gain at the centre and returns to 0 dB at both ends. A
    // shelf is halfway there at its design frequency, so +6 dB reads as 3 dB, whatever the Q.
    const std::vector<KindCase> cases = {
        {BiquadKind::peaking, 0.0, 6.0, 0.0},
        {BiquadKind::lowShelf, 6.0, 3.0, 0.0},
        {BiquadKind::highShelf, 0.0, 3.0, 6.0},
    };
    for (const auto& k : cases) {
        for (double q : {0.5, 1.0, 4.0}) {
            SCOPED_TRACE("kind " + std::to_string(static_cast<int>(k.kind)) + ", Q " + std::to_string(q));
            const auto c = BiquadCoefficients::design(k.kind, rate, 2000.0, 6.0, q);
            // 1e-9 Hz stands in for zero frequency, and rate / 2 is Nyquist, 24000 Hz here.
            EXPECT_NEAR(FrequencyResponse::magnitudeDb(c, 1e-9, rate), k.atZero, 1e-6);
            EXPECT_NEAR(FrequencyResponse::magnitudeDb(c, 2000.0, rate), k.atCentre, 1e-6);
            EXPECT_NEAR(FrequencyResponse::magnitudeDb(c, rate / 2, rate), k.atNyquist, 1e-6);
            // At 0 dB the numerator equals the denominator, so the response must be flat for each
            // kind and Q.
            const auto flat = BiquadCoefficients::design(k.kind, rate, 2000.0, 0.0, q);
            for (double f : {20.0, 2000.0, 15000.0}) {
                EXPECT_NEAR(FrequencyResponse::magnitudeDb(flat, f, rate), 0.0, 1e-9);
            }
        }
    }
}

TEST(BiquadCoefficientsTest, SafeDesignIsIdentityAtOrAboveGuardAndForBadInput) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double rate, freq, gain, q;
    };
    // The first three cases put the frequency too close to Nyquist or beyond it: 14400 / 32000 =
    // 0.45 of the rate already gives identity, whereas 14000 / 32000 = 0.4375, checked after the
    // loop, is still designed. The others have a NaN, an infinite Q, a zero rate or a negative
    // frequency.
    for (const Case& c : std::vector<Case>{{16000, 16000, 6, 1.4},
                                           {22050, 16000, 6, 1.4},
                                           {32000, 14400, 6, 1.4},
                                           {48000, 1000, nan, 1.4},
                                           {48000, nan, 6, 1.4},
                                           {48000, 1000, 6, inf},
                                           {0, 1000, 6, 1.4},
                                           {48000, -5, 6, 1.4}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz rate, " + std::to_string(c.freq) + " Hz, " + std::to_string(c.gain) +
                     " dB, Q " + std::to_string(c.q));
        EXPECT_EQ(BiquadCoefficients::designSafe(BiquadKind::peaking, c.rate, c.freq, c.gain, c.q),
                  BiquadCoefficients::identity);
    }
    // Just below the guard the section is designed normally; Q 0 is clamped to a positive Q.
    EXPECT_NE(BiquadCoefficients::designSafe(BiquadKind::peaking, 32000, 14000, 6, 1.4), BiquadCoefficients::identity);
    // An unclamped Q of 0 would divide by zero in alpha = sin(w0) / (2Q) and spread non-finite
    // values into the coefficients.
    const auto zeroQ = BiquadCoefficients::designSafe(BiquadKind::peaking, 48000, 1000, 6, 0.0);
    for (double v : {zeroQ.b0, zeroQ.b1, zeroQ.b2, zeroQ.a1, zeroQ.a2}) EXPECT_TRUE(std::isfinite(v));
}

TEST(BiquadFilterTest, NewFilterIsPassThroughWithClampedChannelCount) {
    // A count below one is raised to one, so a filter has at least one channel of state.
    EXPECT_EQ(BiquadFilter(0).channelCount(), 1);
    EXPECT_EQ(BiquadFilter(-3).channelCount(), 1);
    BiquadFilter f(2);
    EXPECT_EQ(f.activeFloatSnapshot(), BiquadFloatCoefficients());
    EXPECT_EQ(f.coefficients(), BiquadCoefficients::identity);
    // Two frames of two channels: channel 0 holds 0.5 and 0.001, channel 1 holds -0.25 and 7.0.
    // The value above full scale shows that nothing is clipped.
    std::vector<float> block = {0.5f, -0.25f, 1e-3f, 7.0f};
    const auto original = block;
    f.processBlock(InterleavedBlock{block.data(), 2, 2}.channel(0), f.activeFloatSnapshot());
    f.processBlock(InterleavedBlock{block.data(), 2, 2}.channel(1), f.activeFloatSnapshot());
    EXPECT_EQ(block, original);
}

TEST(BiquadFilterTest, PublicationIsReadBackInBothPrecisionsAndKeepsState) {
    BiquadFilter f(1);
    const auto c = BiquadCoefficients::design(BiquadKind::peaking, rate, 1000, 6, 1.0);
    f.setCoefficients(c);
    EXPECT_EQ(f.coefficients(), c);
    EXPECT_EQ(f.activeFloatSnapshot(), BiquadFloatCoefficients(c));
    // The version goes up by two for each publication: 2 after the first, 4 after the second.
    EXPECT_EQ(f.version(), 2u);

    // A nonzero block gives the filter some history; with zero state the comparison below would
    // prove nothing.
    std::vector<float> block(64, 0.25f);
    f.processBlock(InterleavedBlock{block.data(), 64, 1}.channel(0), f.activeFloatSnapshot());
    const auto before = f.channelState(0);
    EXPECT_NE(before.y1, 0.0f);
    // New coefficients must leave the history alone, since dropping it in the middle of a signal
    // would cause a jump in the output.
    f.setCoefficients(BiquadCoefficients::design(BiquadKind::lowShelf, rate, 100, 3, 0.7));
    const auto after = f.channelState(0);
    EXPECT_EQ(before.y1, after.y1);
    EXPECT_EQ(f.version(), 4u);
}

TEST(BiquadFilterTest, BlockMatchesPerSampleStepsAndOnlyTouchesItsChannel) {
    const auto c = BiquadFloatCoefficients(BiquadCoefficients::design(BiquadKind::peaking, rate, 3000, -4, 2.0));
    // Two filters, because each form advances its own history and a shared one would be fed twice.
    BiquadFilter blockFilter(2), sampleFilter(2);
    std::vector<float> block(2 * 100);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = std::sin(0.37f * float(i));
    const auto input = block;
    // The block is given as data, frames and channels. The view for channel 1 touches samples 1,
    // 3, 5 and so on, and the even ones must come back unchanged.
    blockFilter.processBlock(InterleavedBlock{block.data(), 100, 2}.channel(1), c);
    for (std::size_t k = 0; k < 100; ++k) {
        EXPECT_EQ(block[2 * k], input[2 * k]);
        // The comparison is exact, so the block form must round like the per-sample form;
        // reordering its arithmetic could break this.
        EXPECT_EQ(block[2 * k + 1], sampleFilter.process(input[2 * k + 1], 1, c));
    }
}

TEST(BiquadFilterTest, NonFiniteStateIsClearedPerChannelAtBlockEnd) {
    const auto c = BiquadFloatCoefficients(BiquadCoefficients::design(BiquadKind::peaking, rate, 1000, 6, 1.0));
    BiquadFilter f(2);
    std::vector<float> block(2 * 8, 0.5f);
    // Index 2 * 3 is frame 3 of channel 0. The feedback carries the NaN into every later output of
    // that channel in this block.
    block[2 * 3] = std::numeric_limits<float>::quiet_NaN();
    f.processBlock(InterleavedBlock{block.data(), 8, 2}.channel(0), c);
    f.processBlock(InterleavedBlock{block.data(), 8, 2}.channel(1), c);
    // The last frame is still NaN: the samples are not repaired, and the state is cleared after
    // the block, not within it.
    EXPECT_TRUE(std::isnan(block[2 * 7]));
    const auto s0 = f.channelState(0);
    // Zeroed state lets the channel recover with the next block; otherwise one NaN would silence
    // or corrupt it for good.
    EXPECT_EQ(s0.x1, 0.0f);
    EXPECT_EQ(s0.y1, 0.0f);
    // Channel 1 had finite input and must keep its history.
    EXPECT_NE(f.channelState(1).y1, 0.0f);

    // The per-sample form passes the input through and clears the state at once.
    EXPECT_EQ(f.process(std::numeric_limits<float>::infinity(), 1, c), std::numeric_limits<float>::infinity());
    // Here there is no block end to wait for, so the state is checked right after the single
    // sample.
    EXPECT_EQ(f.channelState(1).y1, 0.0f);

    // A zero-length block still clears non-finite state.
    f.setChannelState(0, {std::nanf(""), 0, 0, 0});
    f.processBlock(InterleavedBlock{block.data(), 0, 2}.channel(0), c);
    EXPECT_EQ(f.channelState(0).x1, 0.0f);
}

TEST(BiquadFilterTest, ResetChannelAndResetClearOnlyState) {
    BiquadFilter f(3);
    const auto c = BiquadCoefficients::design(BiquadKind::peaking, rate, 1000, 6, 1.0);
    f.setCoefficients(c);
    std::vector<float> block(3 * 4, 0.5f);
    for (int ch = 0; ch < 3; ++ch)
        f.processBlock(InterleavedBlock{block.data(), 4, 3}.channel(ch), f.activeFloatSnapshot());
    f.resetChannel(1);
    EXPECT_EQ(f.channelState(1).y1, 0.0f);
    EXPECT_NE(f.channelState(0).y1, 0.0f);
    f.reset();
    EXPECT_EQ(f.channelState(0).y1, 0.0f);
    EXPECT_EQ(f.channelState(2).y1, 0.0f);
    // Resetting is not a publication: the coefficients stay and the version does not move.
    EXPECT_EQ(f.coefficients(), c);
    EXPECT_EQ(f.version(), 2u);
}

// Every publication writes five equal values; a torn read would mix two publications.
TEST(BiquadFilterTest, ConcurrentReadersNeverSeeATornPublication) {
    BiquadFilter f(1);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done.load(std::memory_order_acquire)) {
            const auto s = f.activeFloatSnapshot();
            // b0 is left out because it is 1.0 in each publication. The other four are equal, and
            // they are also equal (all zero) in the identity set a reader may see before the first
            // publication.
            if (!(s.b1 == s.b2 && s.b2 == s.a1 && s.a1 == s.a2)) torn.fetch_add(1);
            // The double set is checked by itself and not against the float one, since a
            // publication may fall between the two reads.
            const auto d = f.coefficients();
            if (!(d.b1 == d.b2 && d.b2 == d.a1 && d.a1 == d.a2)) torn.fetch_add(1);
        }
    });
    for (int i = 1; i <= 20000; ++i) {
        // v runs from 0.00001 to 0.2 and differs each time, so a mix of two publications shows up
        // as unequal values.
        const double v = i * 1e-5;
        f.setCoefficients({1.0, v, v, v, v});
    }
    // This must come before join(), because the reader loops until it sees the flag.
    done.store(true, std::memory_order_release);
    reader.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST(DenormalGuardTest, FlushesSubnormalResultsToZero) {
    // Flush-to-zero is a per-thread processor mode, so a thread of its own keeps it from leaking
    // into other tests.
    std::thread([] {
        DenormalGuard::enableFlushToZero();
        // The second call checks that enabling it again leaves the mode on.
        DenormalGuard::enableFlushToZero();
        EXPECT_TRUE(DenormalGuard::isFlushToZeroEnabled());
        // volatile makes the multiplication happen at run time, where the mode applies, and not
        // during compilation. The smallest normal float, about 1.18e-38, times 0.5 is subnormal
        // and must become 0.
        volatile float tiny = std::numeric_limits<float>::min();
        volatile float half = 0.5f;
        EXPECT_EQ(tiny * half, 0.0f);
    }).join();
}

}  // namespace
}  // namespace sorvane
