// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/dsp/correction_aware_q.h"
#include "core/dsp/output_safety_ceiling.h"
#include "core/models/ten_band_layout.h"

namespace sorvane {
namespace {

// Pins down with fixed numbers how far an equaliser chain could boost a signal, how much to turn
// it down in return, and how genre Qs move toward a baseline once a headphone profile is present.
// The ceiling tests build bands and filters, turn them into a peak gain in dB through estimate,
// and feed some of those results to the linear attenuation. The Q test stands apart and shares no
// state with them.
ParametricFilterSpec peak(double f, double g, double q) {
    ParametricFilterSpec s;
    s.frequencyHz = f;
    s.gainDb = g;
    s.q = q;
    return s;
}

std::vector<EQBandState> bandsWith(std::vector<double> gains) {
    auto bands = EQBandState::defaultBands();
    for (std::size_t i = 0; i < gains.size(); ++i) bands[i].gainDb = gains[i];
    return bands;
}

// One rate fills all three rate arguments, and the last stage gets 0 and {}, so it adds nothing to
// the result.
double estimate(double gain, double trim, const std::vector<EQBandState>& bands, double preamp,
                const std::vector<ParametricFilterSpec>& correction, double rate = 48000) {
    return OutputSafetyCeiling::estimatedPeakGainDb(gain, trim, bands, rate, preamp, correction, rate, 0, {}, rate);
}

TEST(OutputSafetyCeilingTest, ReferenceEstimates) {
    EXPECT_DOUBLE_EQ(estimate(3, 2, {}, 0, {}), 5.0);
    EXPECT_NEAR(OutputSafetyCeiling::makeupAttenuationLinear(5.0), 0.5623413, 1e-7);
    EXPECT_EQ(estimate(0, 0, {}, 0, {}), 0.0);
    EXPECT_EQ(OutputSafetyCeiling::makeupAttenuationLinear(0.0), 1.0);
    EXPECT_NEAR(estimate(1, 2, EQBandState::defaultBands(), 0, {}), 3.0, 1e-9);

    auto one = std::vector<EQBandState>{EQBandState(5, 1000, 6, 1.4142135623730951)};
    // A peaking filter reaches its full 6 dB exactly at its centre, so 5.9946 means the estimate
    // samples close to 1000 Hz but not on it.
    const double e = estimate(0, 0, one, 0, {});
    EXPECT_NEAR(e, 5.9946, 1e-4);
    EXPECT_LT(e, 6.0);
    EXPECT_NEAR(OutputSafetyCeiling::makeupAttenuationLinear(e), 0.5015, 1e-4);

    // The preamp offsets the peak: -6 + 5.9973 = -0.0027 dB. A negative estimate yields 1.0, not a
    // boost.
    const double corrected = estimate(0, 0, {}, -6, {peak(1000, 6, 1)});
    EXPECT_NEAR(corrected, -0.0027, 1e-4);
    EXPECT_EQ(OutputSafetyCeiling::makeupAttenuationLinear(corrected), 1.0);

    EXPECT_LT(estimate(0, 0, bandsWith({-3, -1, -6, -2, -1, -1, -4, -2, -1, -5}), 0, {}), 0.0);
}

TEST(OutputSafetyCeilingTest, AttenuationFloorAndNonNumbers) {
    // 10^(-24/20) is 0.0630957, just above the floor of 0.063; 30 dB would give 0.0316 and is held
    // at the floor.
    EXPECT_NEAR(OutputSafetyCeiling::makeupAttenuationLinear(24), 0.0630957, 1e-7);
    EXPECT_EQ(OutputSafetyCeiling::makeupAttenuationLinear(30), 0.063);
    EXPECT_EQ(OutputSafetyCeiling::makeupAttenuationLinear(std::numeric_limits<double>::infinity()), 0.063);
    EXPECT_EQ(OutputSafetyCeiling::makeupAttenuationLinear(std::nan("")), 1.0);
}

// Sections the equalisers publish as identity (at or above 0.45 x the rate) add nothing.
TEST(OutputSafetyCeilingTest, SectionsAtOrAboveTheGuardCountAsFlat) {
    EXPECT_NEAR(estimate(0, 0, bandsWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 12}), 0, {}, 22050), 0.0, 1e-9);
    EXPECT_NEAR(estimate(0, 0, {}, 0, {peak(30000, 12, 1)}, 48000), 0.0, 1e-9);
    EXPECT_NEAR(estimate(0, 0, {}, 0, {peak(1000, 6, 0)}, 48000), 6.0, 0.05);
}

TEST(CorrectionAwareQTest, DampsGenreQTowardBaselineOnlyWithAProfile) {
    const double root2 = TenBandLayout::defaultQ;
    EXPECT_EQ(CorrectionAwareQ::qVector(GenrePreset::rock, std::nullopt, 0.3), qVector(GenrePreset::rock));
    const std::optional<HeadphoneProfile> profile = HeadphoneProfile{};
    const auto vocal = CorrectionAwareQ::qVector(GenrePreset::vocal, profile, root2);
    ASSERT_EQ(vocal.size(), 10u);
    // A quarter of the distance from the baseline remains: 1.41421 + 0.25 x (2.0 - 1.41421) =
    // 1.56066.
    EXPECT_DOUBLE_EQ(vocal[4], 1.5606601717798214);  // genre Q 2.0
    const auto edm = CorrectionAwareQ::qVector(GenrePreset::edm, profile, root2);
    EXPECT_DOUBLE_EQ(edm[0], 1.2356601717798215);  // genre Q 0.7
    for (double q : CorrectionAwareQ::qVector(GenrePreset::flat, profile, root2)) EXPECT_EQ(q, root2);
    for (double q : CorrectionAwareQ::qVector(GenrePreset::flat, std::nullopt, root2)) EXPECT_EQ(q, root2);
}

}  // namespace
}  // namespace sorvane
