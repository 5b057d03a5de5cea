// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/custom_eq_coefficients.h"

#include <gtest/gtest.h>

#include "core/dsp/ten_band_eq.h"

namespace sorvane {
namespace {

// Checks that customCoefficients designs each band's filter from the gain list it is handed, so
// one channel's delta shows in its result while the equaliser's bypass has no effect.
TEST(CustomEQCoefficientsTest, EachChannelIsDesignedFromItsEffectiveGainsWhateverTheBypass) {
    TenBandEQ eq(2, 44100.0);
    eq.setGain(10.5, 5);
    eq.setGain(-2.0, 0);
    eq.setChannelDelta(3.0, 5, 1);
    eq.setBypassed(true);

    const auto right = customCoefficients(eq.bands(), eq.effectiveGains(1), eq.sampleRate());
    ASSERT_EQ(right.size(), 10u);
    const auto& kHz = eq.bands()[5];
    // Band 5 adds up to 10.5 + 3 = 13.5 dB on this channel, yet the expected design uses 12,
    // because effective gains are capped there.
    EXPECT_EQ(right[5], BiquadCoefficients::designSafe(BiquadKind::peaking, 44100.0, 1000.0, 12.0, kHz.q));
    const auto left = customCoefficients(eq.bands(), eq.effectiveGains(0), eq.sampleRate());
    EXPECT_EQ(left[5], BiquadCoefficients::designSafe(BiquadKind::peaking, 44100.0, 1000.0, 10.5, kHz.q));

    // A list shorter than the bands is accepted: band 0 takes the 4 dB, overriding its own -2, and
    // band 5, which has no entry, falls back to the 10.5 dB set on the band itself.
    const auto shortList = customCoefficients(eq.bands(), {4.0}, eq.sampleRate());
    EXPECT_EQ(shortList[0], BiquadCoefficients::designSafe(BiquadKind::peaking, 44100.0, 31.0, 4.0, eq.bands()[0].q));
    EXPECT_EQ(shortList[5], left[5]);
}

}  // namespace
}  // namespace sorvane
