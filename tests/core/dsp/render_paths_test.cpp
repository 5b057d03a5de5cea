// SPDX-License-Identifier: GPL-3.0-or-later
// The render chain on every instruction set this machine runs gives, sample for sample and reading
// for reading, exactly what the portable arithmetic gives.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/dsp/denormal_guard.h"
#include "core/dsp/route_dsp_chain.h"

namespace sorvane {
namespace {

HeadphoneProfile profileOf(double preampDb, const std::vector<ParametricFilterSpec>& filters) {
    HeadphoneProfile p;
    p.id = "paths";
    p.preampDb = preampDb;
    p.filters = filters;
    return p;
}

ParametricFilterSpec filterOf(ParametricFilterSpec::Shape shape, double hz, double gainDb, double q) {
    ParametricFilterSpec s;
    s.shape = shape;
    s.frequencyHz = hz;
    s.gainDb = gainDb;
    s.q = q;
    return s;
}

void configure(RouteDSPChain& chain, std::int64_t channels) {
    using Shape = ParametricFilterSpec::Shape;
    const double gains[10] = {4, 3, 1, -1, -2, 0.5, 2, 3, 1.5, -1};
    for (std::int64_t b = 0; b < 10; ++b) chain.customEQ().setGain(gains[b], b);
    for (std::int64_t c = 0; c < channels; c += 2) chain.customEQ().setChannelDelta(0.5 * double(c + 1), c % 10, c);
    std::vector<ParametricFilterSpec> correction;
    const double hz[10] = {25, 110, 220, 900, 1900, 3200, 5400, 7000, 9500, 14000};
    for (int i = 0; i < 10; ++i) {
        const Shape shape = i == 0 ? Shape::lowShelf : (i == 9 ? Shape::highShelf : Shape::peaking);
        correction.push_back(filterOf(shape, hz[i], (i % 2 ? -3.0 : 4.0) + 0.3 * i, 0.7 + 0.3 * i));
    }
    chain.correctionEQ().loadProfile(profileOf(-6.2, correction));
    chain.userParametricEQ().loadProfile(
        profileOf(2.0, {filterOf(Shape::peaking, 300, 3, 1), filterOf(Shape::highShelf, 8000, -2, 0.7)}));
    chain.setRouteGain(2);
    chain.setOutputTrim(-1);
    chain.rebuild(48000);
}

// What the chain is asked to do before block b: mute and unmute (ramps), a stretch with every
// equaliser off (the passthrough path), then the full path again.
void applyScript(RouteDSPChain& chain, int b) {
    if (b == 9) chain.setMuted(true);
    if (b == 14) chain.setMuted(false);
    if (b == 20) {
        chain.customEQ().setBypassed(true);
        chain.correctionEQ().setBypassed(true);
        chain.userParametricEQ().setBypassed(true);
        chain.setRouteGain(0);
    }
    if (b == 24) {
        chain.customEQ().setBypassed(false);
        chain.correctionEQ().setBypassed(false);
        chain.userParametricEQ().setBypassed(false);
        chain.setRouteGain(2);
    }
}

// Program-like material whose level climbs into the soft clip and the headroom governor, with a
// channel falling silent for a while, one sample that is not a number and one infinity.
std::vector<float> blockOf(int b, std::int64_t frames, std::int64_t channels, std::mt19937& rng) {
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<float> block(std::size_t(frames * channels));
    const float level = b < 9 ? 2.5f : 0.2f + 1.1f * float(b % 12) / 11.0f;
    for (std::int64_t k = 0; k < frames; ++k) {
        const double t = double(b * frames + k) / 48000.0;
        for (std::int64_t c = 0; c < channels; ++c) {
            const bool silent = c == 1 && b >= 26 && b < 31;
            const float v = float(0.5 * std::sin(6.283185307179586 * (110 + 40 * c) * t) +
                                  0.3 * std::sin(6.283185307179586 * 2300 * t)) *
                                level +
                            noise(rng);
            block[std::size_t(k * channels + c)] = silent ? 0.0f : v;
        }
    }
    if (b == 33) block[block.size() / 2] = std::numeric_limits<float>::quiet_NaN();
    if (b == 35) block[block.size() / 3] = std::numeric_limits<float>::infinity();
    return block;
}

// Everything a block leaves behind that anyone reads.
struct Reading {
    std::vector<float> samples;
    std::vector<double> values;
};

std::uint64_t bitsOf(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The index of the first sample whose bits differ, or -1 when the blocks are the same bit for bit.
std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return std::int64_t(i);
    }
    return -1;
}

std::vector<Reading> render(SimdPath path, std::int64_t channels, std::int64_t frames, int blocks) {
    RouteDSPChain chain(channels, 48000);
    configure(chain, channels);
    chain.setSimdPath(path);
    std::mt19937 rng(11);
    std::vector<Reading> readings;
    std::vector<double> beat(BandBeatMeter::bandCount);
    for (int b = 0; b < blocks; ++b) {
        applyScript(chain, b);
        Reading r;
        r.samples = blockOf(b, frames, channels, rng);
        chain.processInterleaved({r.samples.data(), frames, chain.channelCount()});
        chain.beatMeter().readPeaks(beat);
        r.values = {chain.inputMeter().currentPeak(),
                    chain.outputMeter().currentPeak(),
                    chain.limiter().isClipping() ? 1.0 : 0.0,
                    chain.muteGain(),
                    chain.headroomGain(),
                    chain.headroomTarget()};
        r.values.insert(r.values.end(), beat.begin(), beat.end());
        readings.push_back(std::move(r));
    }
    return readings;
}

TEST(RenderPathsTest, EveryPathRendersExactlyWhatThePortableArithmeticRenders) {
    DenormalGuard::enableFlushToZero();
    const std::vector<SimdPath> vectorPaths = {SimdPath::sse2, SimdPath::avx2, SimdPath::avx512};
    for (const std::int64_t channels : {1, 2, 3, 8}) {
        for (const std::int64_t frames : {37, 64, 512, 1024}) {
            const int blocks = 40;
            const std::vector<Reading> reference = render(SimdPath::portable, channels, frames, blocks);
            for (const SimdPath path : vectorPaths) {
                if (!isSimdPathAvailable(path)) continue;
                const std::vector<Reading> tested = render(path, channels, frames, blocks);
                for (int b = 0; b < blocks; ++b) {
                    const std::string where = std::string(simdPathName(path)) + ", " + std::to_string(channels) +
                                              " channels, " + std::to_string(frames) + " frames, block " +
                                              std::to_string(b);
                    SCOPED_TRACE(where);
                    const Reading& x = tested[std::size_t(b)];
                    const Reading& r = reference[std::size_t(b)];
                    EXPECT_EQ(firstDifference(x.samples, r.samples), -1);
                    for (std::size_t i = 0; i < r.values.size(); ++i) {
                        EXPECT_EQ(bitsOf(x.values[i]), bitsOf(r.values[i])) << "reading " << i;
                    }
                }
            }
        }
    }
}

// The script really takes the chain through the ramps, the soft clip and the governor; otherwise
// the comparison above would prove little.
TEST(RenderPathsTest, TheComparedRenderingExercisesEveryStage) {
    DenormalGuard::enableFlushToZero();
    bool ramped = false, clipped = false, governed = false;
    for (const std::int64_t frames : {64, 512}) {
        for (const Reading& block : render(SimdPath::portable, 2, frames, 40)) {
            ramped |= block.values[3] > 0.0 && block.values[3] < 1.0;
            clipped |= block.values[2] == 1.0;
            governed |= block.values[4] < 1.0;
        }
    }
    EXPECT_TRUE(ramped);
    EXPECT_TRUE(clipped);
    EXPECT_TRUE(governed);
}

}  // namespace
}  // namespace sorvane
