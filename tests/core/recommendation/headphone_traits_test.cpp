// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recommendation/headphone_traits.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Shape = ParametricFilterSpec::Shape;

// The id and model name stay fixed, so two profiles built from the same filters can differ in the
// preamp alone, and "Studio One" is the name a test expects back as profileName.
HeadphoneProfile profileWith(std::vector<ParametricFilterSpec> filters, double preampDb = 0.0) {
    HeadphoneProfile profile;
    profile.id = "test";
    profile.modelName = "Studio One";
    profile.preampDb = preampDb;
    profile.filters = std::move(filters);
    return profile;
}

TEST(HeadphoneTraits, IsNeutralWithoutACorrection) {
    const auto noFilters = profileWith({});
    // A null profile and a profile without filters must give the same result. The second one does
    // have a model name, yet no name may be reported, because nothing is corrected.
    for (const auto& [label, traits] : {std::pair{"no profile", HeadphoneTraits::from(nullptr, 48000)},
                                        std::pair{"no filters", HeadphoneTraits::from(&noFilters, 48000)}}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(traits, HeadphoneTraits::neutral());
        EXPECT_EQ(traits.deviationDb, std::vector<double>(10, 0.0));
        EXPECT_EQ(traits.profileName, std::nullopt);
    }
}

TEST(HeadphoneTraits, NegatesTheCorrectionAtEachBandCentre) {
    const auto boost = profileWith({{Shape::peaking, 1000, 6, 1.41}});
    const auto traits = HeadphoneTraits::from(&boost, 48000);
    ASSERT_EQ(traits.deviationDb.size(), 10u);
    EXPECT_EQ(traits.profileName, "Studio One");
    // The correction boosts 1000 Hz by 6 dB, so the headphone itself is taken to be 6 dB short
    // there: +6 becomes -6 at index 5.
    EXPECT_NEAR(traits.deviationDb[5], -6.0, 1e-9);
    // Bands 4 and 6 sit on the slopes of the peak, so they get part of the dip.
    for (const int neighbour : {4, 6}) {
        SCOPED_TRACE("band " + std::to_string(neighbour));
        EXPECT_LT(traits.deviationDb[neighbour], 0.0);
        EXPECT_GT(traits.deviationDb[neighbour], -6.0);
    }
    EXPECT_NEAR(traits.deviationDb[0], 0.0, 0.05);

    const auto shelves = profileWith({{Shape::lowShelf, 100, -4, 0.7}, {Shape::highShelf, 8000, 5, 0.7}});
    const auto shelved = HeadphoneTraits::from(&shelves, 48000);
    EXPECT_NEAR(shelved.deviationDb[0], 4.0, 0.1);
    EXPECT_NEAR(shelved.deviationDb[9], -5.0, 0.3);
}

TEST(HeadphoneTraits, IgnoresThePreampAndCancelsOpposedFilters) {
    const std::vector<ParametricFilterSpec> filters{{Shape::peaking, 200, 4, 1}, {Shape::highShelf, 6000, -3, 0.8}};
    const auto plain = profileWith(filters, 0.0);
    const auto withPreamp = profileWith(filters, -8.0);
    EXPECT_EQ(HeadphoneTraits::from(&plain, 48000), HeadphoneTraits::from(&withPreamp, 48000));

    // Same shape, frequency and Q with opposite gains: the two responses cancel when summed in dB,
    // so no band may deviate.
    const auto opposed = profileWith({{Shape::peaking, 2000, 3, 2}, {Shape::peaking, 2000, -3, 2}});
    for (const double deviation : HeadphoneTraits::from(&opposed, 48000).deviationDb) EXPECT_NEAR(deviation, 0.0, 1e-9);

    // The same filters give another value at band 9 for another sample rate, so the rate must
    // reach the response calculation.
    const auto at44 = HeadphoneTraits::from(&plain, 44100);
    const auto at48 = HeadphoneTraits::from(&plain, 48000);
    EXPECT_NE(at44.deviationDb[9], at48.deviationDb[9]);
}

}  // namespace
}  // namespace sorvane
