#include "core/dsp/section_cascade.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace sorvane {
namespace {

struct Bank {
    std::vector<std::unique_ptr<BiquadFilter>> filters;
    std::vector<BiquadFloatCoefficients> coefficients;
};

Bank makeBank(std::size_t count, std::int64_t channels, std::mt19937& rng) {
    std::uniform_real_distribution<double> freq(20, 20000), gain(-12, 12), q(0.3, 6);
    Bank bank;
    for (std::size_t i = 0; i < count; ++i) {
        bank.filters.push_back(std::make_unique<BiquadFilter>(channels));
        bank.coefficients.emplace_back(
            BiquadCoefficients::designSafe(static_cast<BiquadKind>(i % 3), 48000, freq(rng), gain(rng), q(rng)));
    }
    return bank;
}

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
    }
    return true;
}

// The cascade must give exactly what running each section's block step in turn gives, across
// block boundaries, for any number of sections and any block length.
TEST(SectionCascadeTest, MatchesSectionsRunOneAfterAnotherBitForBit) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> sample(-1, 1);
    for (std::size_t count : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 12u, 13u, 20u, 25u}) {
        for (std::int64_t frames : {0, 1, 2, 3, 7, 19, 64, 512}) {
            const std::int64_t channels = 3;
            Bank cascade = makeBank(count, channels, rng);
            Bank reference;
            for (std::size_t i = 0; i < count; ++i) {
                reference.filters.push_back(std::make_unique<BiquadFilter>(channels));
            }
            reference.coefficients = cascade.coefficients;
            const float preamp = count % 2 ? 0.7f : 1.0f;
            for (int block = 0; block < 3; ++block) {
                std::vector<float> a(std::size_t(frames * channels));
                for (float& v : a) v = sample(rng);
                if (block == 1 && frames > 2)
                    a[std::size_t(2 * channels + 1)] = std::numeric_limits<float>::quiet_NaN();
                std::vector<float> b = a;
                SectionCascade::run(a.data(), frames, 1, channels, preamp, cascade.filters.data(),
                                    cascade.coefficients.data(), count);
                for (std::int64_t k = 0; k < frames; ++k) b[std::size_t(k * channels + 1)] *= preamp;
                for (std::size_t i = 0; i < count; ++i) {
                    reference.filters[i]->processBlock(b.data(), frames, 1, channels, reference.coefficients[i]);
                }
                ASSERT_TRUE(sameBits(a, b)) << count << " sections, " << frames << " frames";
                for (std::size_t i = 0; i < count; ++i) {
                    const auto s = cascade.filters[i]->channelState(1);
                    const auto r = reference.filters[i]->channelState(1);
                    ASSERT_TRUE(s.x1 == r.x1 && s.x2 == r.x2 && s.y1 == r.y1 && s.y2 == r.y2);
                }
            }
        }
    }
}

}  // namespace
}  // namespace sorvane
