// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/section_cascade.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/dsp/interleaved_block.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace sorvane {
namespace {

// Flush-to-zero and denormals-are-zero, as on the render thread, for the life of the scope.
class FlushToZeroScope {
public:
    // The saved word is or-ed with 0x8000 (flush-to-zero) and 0x0040 (denormals-are-zero), so
    // rounding and exception masks stay as they were. With on false, or without SSE2, the mode
    // does not change.
    explicit FlushToZeroScope(bool on) {
#if defined(__SSE2__)
        if (on) _mm_setcsr(saved_ | 0x8040u);
#else
        (void)on;
#endif
    }
    // Writes back the whole control word, which also drops exception flags raised inside the
    // scope. Scopes must therefore end in reverse order of their creation, on the thread that made
    // them.
    ~FlushToZeroScope() {
#if defined(__SSE2__)
        _mm_setcsr(saved_);
#endif
    }
    FlushToZeroScope(const FlushToZeroScope&) = delete;
    FlushToZeroScope& operator=(const FlushToZeroScope&) = delete;

private:
#if defined(__SSE2__)
    // The initializer runs before the constructor body, so this holds the word from before the
    // mode was switched.
    unsigned saved_ = _mm_getcsr();
#endif
};

// The order matters: the fallback test compares paths with EXPECT_LE.
constexpr SimdPath allPaths[] = {SimdPath::portable, SimdPath::sse2, SimdPath::avx2, SimdPath::avx512};

// Sections with their own memories, and the coefficients a block filters them with.
struct Stage {
    // Owning pointers make a Stage movable but not copyable, which is why copyOf builds new
    // filters.
    std::vector<std::unique_ptr<BiquadFilter>> filters;
    std::vector<BiquadFloatCoefficients> shared;
    // Holds rowCount times filters.size() entries: two channels with rows and ten sections need
    // 20.
    std::vector<BiquadFloatCoefficients> rows;  // per-channel coefficients for the first rowCount channels
    std::size_t rowCount = 0;
    float preamp = 1.0f;

    // The view borrows the vectors' storage, so the Stage must outlive it and its vectors must not
    // grow while it is in use.
    CascadeStage view() const { return {filters.data(), filters.size(), preamp, shared.data(), rows.data(), rowCount}; }
};

// The kind cycles through three values. The order in which the three random arguments are drawn is
// up to the compiler, so the exact sections may differ between builds; the comparison still holds
// because both sides get the same ones.
BiquadFloatCoefficients randomSection(std::mt19937& rng, int kind) {
    std::uniform_real_distribution<double> freq(20, 20000), gain(-12, 12), q(0.3, 6);
    return BiquadFloatCoefficients(
        BiquadCoefficients::designSafe(static_cast<BiquadKind>(kind % 3), 48000, freq(rng), gain(rng), q(rng)));
}

// A count of 0 makes a stage that holds nothing but its preamp.
Stage makeStage(std::size_t count, std::int64_t channels, std::size_t rowCount, float preamp, std::mt19937& rng) {
    Stage stage;
    stage.preamp = preamp;
    stage.rowCount = rowCount;
    for (std::size_t i = 0; i < count; ++i) {
        stage.filters.push_back(std::make_unique<BiquadFilter>(channels));
        stage.shared.push_back(randomSection(rng, int(i)));
    }
    // The index runs on across rows, so with ten sections entry 10 has kind 1 while shared section
    // 0 has kind 0. Mixing up rows and shared coefficients then changes the output.
    for (std::size_t r = 0; r < rowCount * count; ++r) stage.rows.push_back(randomSection(rng, int(r)));
    return stage;
}

// Coefficients are copied but filter memories start fresh, so the copy matches its source only if
// taken before the source has processed a block.
Stage copyOf(const Stage& s, std::int64_t channels) {
    Stage c;
    c.shared = s.shared;
    c.rows = s.rows;
    c.rowCount = s.rowCount;
    c.preamp = s.preamp;
    for (std::size_t i = 0; i < s.filters.size(); ++i) c.filters.push_back(std::make_unique<BiquadFilter>(channels));
    return c;
}

// The reference: the preamp, then every section's own block step, one after another, per channel.
void runReference(std::vector<float>& block, std::int64_t frames, std::int64_t channels,
                  const std::vector<std::uint8_t>& active, std::vector<Stage>& stages) {
    for (std::int64_t ch = 0; ch < channels; ++ch) {
        // A silent channel keeps its samples and its memories, and the test compares both.
        if (!active[std::size_t(ch)]) continue;
        for (Stage& s : stages) {
            // Skipping a preamp of 1 also matters for the bits: with denormals-are-zero on, a
            // denormal times 1 becomes zero.
            if (s.preamp != 1.0f) {
                for (std::int64_t k = 0; k < frames; ++k) block[std::size_t(k * channels + ch)] *= s.preamp;
            }
            const CascadeStage view = s.view();
            for (std::size_t i = 0; i < s.filters.size(); ++i) {
                s.filters[i]->processBlock(InterleavedBlock{block.data(), frames, channels}.channel(ch),
                                           view.coefficientsFor(ch)[i]);
            }
        }
    }
}

// Comparing with == would call a NaN different from itself and treat 0.0 and -0.0 as equal; the
// bit patterns do neither.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The index of the first sample whose bits differ, or -1 when the blocks are the same bit for bit.
std::int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    // The second block must be at least as long as the first. Two empty blocks, as with zero
    // frames, give -1.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameBits(a[i], b[i])) return std::int64_t(i);
    }
    return -1;
}

// Paths this machine lacks are left out, so the coverage depends on where the test runs. Without
// SSE2 the flag has no effect and the second run repeats the mode of the first.
std::vector<std::pair<SimdPath, bool>> pathsWithAndWithoutFlushToZero() {
    std::vector<std::pair<SimdPath, bool>> runs;
    for (const SimdPath path : allPaths) {
        if (!isSimdPathAvailable(path)) continue;
        runs.emplace_back(path, false);
        runs.emplace_back(path, true);
    }
    return runs;
}

// The section counts and preamps need one entry per stage, and active one per channel, because the
// test indexes them without checks.
struct Layout {
    std::string name;
    std::int64_t channels;
    std::vector<std::size_t> sectionCounts;  // one stage each
    std::vector<float> preamps;
    std::vector<std::uint8_t> active;
};

// Every path must give exactly what running each section's block step in turn gives: every sample,
// every memory, across block boundaries, for any block length, channel grouping and pass split.
TEST(SectionCascadeTest, EveryPathMatchesSectionsRunOneAfterAnotherBitForBit) {
    const std::vector<Layout> layouts = {
        {"mono, one section", 1, {1}, {1.0f}, {1}},
        {"stereo, ten bands and a corrected bank", 2, {10, 10}, {1.0f, 0.5f}, {1, 1}},
        {"stereo, a bare preamp between banks", 2, {10, 0, 7}, {1.0f, 0.7f, 1.3f}, {1, 1}},
        {"three channels, the middle one silent", 3, {10, 5}, {1.0f, 0.8f}, {1, 0, 1}},
        {"six channels, grouped four and two", 6, {10, 10, 3}, {1.0f, 0.6f, 1.0f}, {1, 1, 1, 1, 1, 1}},
        {"eight channels, one off", 8, {10, 12}, {1.0f, 0.9f}, {1, 1, 1, 1, 0, 1, 1, 1}},
        {"nine channels", 9, {10, 4}, {1.0f, 1.1f}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"stereo, more sections than one pass holds", 2, {10, 60, 30}, {1.0f, 0.5f, 2.0f}, {1, 1}},
    };
    // The fixed seed makes a failure repeatable in the same build. The generator runs on through
    // the loops, so each combination gets new sections and samples.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> sample(-1, 1);
    for (const auto& [path, flushToZero] : pathsWithAndWithoutFlushToZero()) {
        // The mode covers the reference as well as the cascade; in different modes the two could
        // differ on denormals alone.
        const FlushToZeroScope mode(flushToZero);
        const SectionCascade cascade(path);
        ASSERT_EQ(cascade.path(), path);
        for (const Layout& layout : layouts) {
            for (std::int64_t frames : {0, 1, 2, 3, 19, 37, 64, 512}) {
                const std::int64_t channels = layout.channels;
                std::vector<Stage> tested, reference;
                for (std::size_t s = 0; s < layout.sectionCounts.size(); ++s) {
                    // Integer division gives mono no rows, stereo one and nine channels four, so a
                    // block can mix channels with rows and channels on the shared coefficients.
                    const std::size_t rows = s == 0 ? std::size_t(channels) / 2 : 0;  // some channels own rows
                    tested.push_back(makeStage(layout.sectionCounts[s], channels, rows, layout.preamps[s], rng));
                    reference.push_back(copyOf(tested.back(), channels));
                }
                // The views are taken once the stages are complete and serve all three blocks, so
                // filter memories carry over from one block to the next.
                std::vector<CascadeStage> views;
                for (const Stage& s : tested) views.push_back(s.view());
                for (int block = 0; block < 3; ++block) {
                    std::vector<float> a(std::size_t(frames * channels));
                    for (float& v : a) v = sample(rng);
                    // Index 2 * channels is frame 2 of channel 0, which exists only from three
                    // frames up. What the NaN leaves in the memories goes on into block 2.
                    if (block == 1 && frames > 2)
                        a[std::size_t(2 * channels)] = std::numeric_limits<float>::quiet_NaN();
                    // The smallest denormal goes into the last channel of the last frame, where
                    // the two floating-point modes can treat it differently.
                    if (block == 2 && frames > 0) a.back() = std::numeric_limits<float>::denorm_min();
                    std::vector<float> b = a;
                    cascade.run({a.data(), frames, channels}, layout.active.data(), views.data(), views.size());
                    runReference(b, frames, channels, layout.active, reference);
                    const std::string where = std::string(simdPathName(path)) + (flushToZero ? " (FTZ), " : ", ") +
                                              layout.name + ", " + std::to_string(frames) + " frames, block " +
                                              std::to_string(block);
                    SCOPED_TRACE(where);
                    // The failure message is evaluated only when the expectation fails, so the
                    // index -1 is never used to read a sample.
                    const std::int64_t differs = firstDifference(a, b);
                    EXPECT_EQ(differs, -1)
                        << "first differing sample: " << a[std::size_t(differs)] << " vs " << b[std::size_t(differs)];
                    for (std::size_t s = 0; s < tested.size(); ++s) {
                        for (std::size_t i = 0; i < tested[s].filters.size(); ++i) {
                            for (std::int64_t ch = 0; ch < channels; ++ch) {
                                const auto x = tested[s].filters[i]->channelState(ch);
                                const auto r = reference[s].filters[i]->channelState(ch);
                                EXPECT_TRUE(sameBits(x.x1, r.x1) && sameBits(x.x2, r.x2) && sameBits(x.y1, r.y1) &&
                                            sameBits(x.y2, r.y2))
                                    << "stage " << s << " section " << i << " channel " << ch;
                            }
                        }
                    }
                }
            }
        }
    }
}

// Asking for a missing path must fall back to an available one no higher than the request, while
// an available path must be taken exactly. A new cascade each time keeps one request from
// affecting the next.
TEST(SectionCascadeTest, NeverRunsAPathTheMachineLacks) {
    for (const SimdPath path : allPaths) {
        SectionCascade cascade(SimdPath::portable);
        cascade.setPath(path);
        EXPECT_TRUE(isSimdPathAvailable(cascade.path())) << simdPathName(path);
        EXPECT_LE(cascade.path(), path);
        if (isSimdPathAvailable(path)) {
            EXPECT_EQ(cascade.path(), path);
        }
    }
    EXPECT_TRUE(isSimdPathAvailable(fastestSimdPath()));
}

}  // namespace
}  // namespace sorvane
