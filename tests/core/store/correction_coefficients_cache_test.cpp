// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/correction_coefficients_cache.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Shape = ParametricFilterSpec::Shape;

// Tests the cache that gives a route the filter sections of its two equalizers, the correction and
// the imported one. Each test loads small profiles into them, asks the cache for coefficients and
// compares the result with sections designed directly from the same filters. The -6 dB preamp set
// here must leave no trace in those results.
HeadphoneProfile profile(const std::string& id, std::vector<ParametricFilterSpec> filters) {
    HeadphoneProfile made;
    made.id = id;
    made.preampDb = -6.0;
    made.filters = std::move(filters);
    return made;
}

// Builds the expected section independently of the equalizers, at the rate the caller names, since
// the two may run at different rates.
BiquadCoefficients designed(const ParametricFilterSpec& filter, double rate) {
    return BiquadCoefficients::designSafe(biquadKind(filter.shape), rate, filter.frequencyHz, filter.gainDb, filter.q);
}

struct CorrectionCoefficientsCacheTest : ::testing::Test {
    CorrectionEQ correction{2, 48000.0};
    CorrectionEQ imported{2, 48000.0};
    CorrectionCoefficientsCache cache;
    const support::Uuid route = support::Uuid::random();
    const ParametricFilterSpec bass{Shape::lowShelf, 105.0, 4.0, 0.7};
    const ParametricFilterSpec presence{Shape::peaking, 3000.0, -2.5, 1.4};
    const ParametricFilterSpec air{Shape::highShelf, 10000.0, 1.5, 0.7};
};

TEST_F(CorrectionCoefficientsCacheTest, KeyNamesBothEqualizersWithOneDecimalRates) {
    // For each equalizer the key holds the profile identifier, or a dash without one, then the
    // bypass flag and the rate, with the correction first.
    EXPECT_EQ(CorrectionCoefficientsCache::key(correction, imported), "-|false|48000.0|-|false|48000.0");
    correction.loadProfile(profile("p1", {bass}));
    EXPECT_EQ(CorrectionCoefficientsCache::key(correction, imported), "p1|false|48000.0|-|false|48000.0");
    correction.setBypassed(true);
    imported.loadProfile(profile("imported", {air}));
    imported.rebuild(44100.0);
    EXPECT_EQ(CorrectionCoefficientsCache::key(correction, imported), "p1|true|48000.0|imported|false|44100.0");
}

TEST_F(CorrectionCoefficientsCacheTest, SectionsOfTheActiveEqualizersInOrderWithoutPreamps) {
    correction.loadProfile(profile("p1", {bass, presence}));
    imported.loadProfile(profile("imported", {air}));
    imported.rebuild(44100.0);
    EXPECT_EQ(cache.coefficients(route, correction, imported),
              (std::vector<BiquadCoefficients>{designed(bass, 48000.0), designed(presence, 48000.0),
                                               designed(air, 44100.0)}));

    // A bypassed equalizer contributes no sections, so just the imported filter remains, still
    // designed for 44100 Hz.
    correction.setBypassed(true);
    EXPECT_EQ(cache.coefficients(route, correction, imported), std::vector<BiquadCoefficients>{designed(air, 44100.0)});

    CorrectionEQ noImport{2, 48000.0};
    EXPECT_TRUE(cache.coefficients(route, correction, noImport).empty());
    // The key follows the latest call, even though that call produced an empty list.
    EXPECT_EQ(cache.cachedKey(route), "p1|true|48000.0|-|false|48000.0");
}

TEST_F(CorrectionCoefficientsCacheTest, NewFiltersUnderTheSameProfileIdentifierAreDesignedAgain) {
    correction.loadProfile(profile("p1", {bass}));
    ASSERT_EQ(cache.coefficients(route, correction, imported),
              std::vector<BiquadCoefficients>{designed(bass, 48000.0)});
    // The key stays the same across this reload, so a cache that compared keys alone would return
    // the old bass section.
    correction.loadProfile(profile("p1", {presence}));
    EXPECT_EQ(cache.coefficients(route, correction, imported),
              std::vector<BiquadCoefficients>{designed(presence, 48000.0)});
}

}  // namespace
}  // namespace sorvane
