// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/frequency_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvane {
namespace {

// Checks the maths that predicts a filter's gain from its coefficients and the tool that measures
// gain by running a sine through a callable. The predicted side covers single sections, cascades,
// peaks over a frequency list and the grid that can supply such a list. The measured side first
// runs a warm-up whose output is discarded, then measures over a second span.
TEST(FrequencyResponseTest, IdentityAndCascades) {
    for (double f : {20.0, 1000.0, 23999.0}) {
        SCOPED_TRACE(f);
        EXPECT_DOUBLE_EQ(FrequencyResponse::magnitude(BiquadCoefficients::identity, f, 48000), 1.0);
        // The vector type is spelled out because magnitudeDb also accepts a single set of
        // coefficients.
        EXPECT_EQ(FrequencyResponse::magnitudeDb(std::vector<BiquadCoefficients>{}, f, 48000), 0.0);
    }
    const auto c = BiquadCoefficients::design(BiquadKind::peaking, 48000, 1000, 4, 1.0);
    EXPECT_NEAR(FrequencyResponse::magnitudeDb({c, c}, 700, 48000), 2 * FrequencyResponse::magnitudeDb(c, 700, 48000),
                1e-12);
    // With no frequencies the maximum has nothing to compare and stays at minus infinity; with no
    // sections the gain is 0 dB.
    EXPECT_EQ(FrequencyResponse::peakMagnitudeDb({c}, 48000, {}), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(FrequencyResponse::peakMagnitudeDb({}, 48000, {100, 200}), 0.0);
    EXPECT_NEAR(FrequencyResponse::peakMagnitudeDb({c}, 48000, {500, 1000, 2000}), 4.0, 1e-9);
}

TEST(FrequencyResponseTest, LogSpacedGrid) {
    const auto grid = FrequencyResponse::logSpacedFrequencies(20, 20000, 240);
    ASSERT_EQ(grid.size(), 240u);
    EXPECT_NEAR(grid.front(), 20.0, 1e-9);
    EXPECT_NEAR(grid.back(), 20000.0, 1e-7);
    const double ratio = grid[1] / grid[0];
    for (std::size_t i = 1; i < grid.size(); ++i) EXPECT_NEAR(grid[i] / grid[i - 1], ratio, 1e-12);
    // Fewer than two points leave no interval to divide, so just the start frequency comes back.
    for (std::int64_t n : {1, 0, -5}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(FrequencyResponse::logSpacedFrequencies(20, 20000, n), std::vector<double>{20});
    }
}

TEST(FrequencyResponseTest, MeasuredGainOfSimpleProcesses) {
    auto same = [](double x) { return x; };
    EXPECT_NEAR(FrequencyResponse::measureAmplitude(1000, 48000, 0.01, 0.1, same), 1.0, 1e-9);
    EXPECT_NEAR(FrequencyResponse::measureGainDb(1000, 48000, 0.01, 0.1, [](double x) { return x / 2; }), -6.0206,
                1e-3);
    EXPECT_DOUBLE_EQ(FrequencyResponse::measureGainDb(1000, 48000, 0, 0.1, [](double) { return 0.0; }), -240.0);
    // A microsecond at 48 kHz is 0.048 samples, which leaves nothing to measure and gives NaN.
    EXPECT_TRUE(std::isnan(FrequencyResponse::measureAmplitude(1000, 48000, 0, 1e-6, same)));
    int calls = 0;
    // The first 480 calls, 0.01 s at 48 kHz, return a constant that would spoil the result if the
    // warm-up were counted.
    auto warmedUp = [&](double x) { return ++calls <= 480 ? 1.0 : x; };
    EXPECT_NEAR(FrequencyResponse::measureAmplitude(1000, 48000, 0.01, 0.1, warmedUp),
                FrequencyResponse::measureAmplitude(1000, 48000, 0.01, 0.1, same), 1e-12);
    EXPECT_EQ(calls, 480 + 4800);
}

}  // namespace
}  // namespace sorvane
