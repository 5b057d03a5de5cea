// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/headphone_traits_cache.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks that the cache notices by itself when a route's correction changes, with no call to
// invalidate it. It compares a key made of the profile id and the bypass flag, and asks its
// resolver for the profile when a new key needs one. The resolver in the test counts its calls,
// which tells a cached answer from a fresh one.
HeadphoneProfile boomyProfile() {
    HeadphoneProfile profile;
    profile.id = "p1";
    profile.modelName = "Studio One";
    profile.filters = {ParametricFilterSpec(ParametricFilterSpec::Shape::lowShelf, 105.0, -6.0, 0.7)};
    return profile;
}

TEST(HeadphoneTraitsCacheTest, TraitsFollowTheProfileAndItsBypassWithoutExplicitInvalidation) {
    int resolved = 0;
    HeadphoneTraitsCache cache([&](const AppRoute&) {
        ++resolved;
        return std::optional(boomyProfile());
    });
    AppRoute route(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    EXPECT_EQ(HeadphoneTraitsCache::key(route), "none|false");
    route.correctionProfileID = "p1";
    EXPECT_EQ(HeadphoneTraitsCache::key(route), "p1|false");

    const HeadphoneProfile profile = boomyProfile();
    const HeadphoneTraits corrected = HeadphoneTraits::from(&profile, 48000.0);
    EXPECT_EQ(cache.traits(route), corrected);
    EXPECT_EQ(cache.traits(route), corrected);
    // Two lookups under the same key cost one resolution.
    EXPECT_EQ(resolved, 1);

    route.correctionBypassed = true;
    EXPECT_EQ(HeadphoneTraitsCache::key(route), "p1|true");
    EXPECT_EQ(cache.traits(route), HeadphoneTraits::neutral());
    EXPECT_EQ(resolved, 1);  // a bypassed correction needs no profile

    route.correctionBypassed = false;
    EXPECT_EQ(cache.traits(route), corrected);
    // The bypassed lookup displaced the earlier result, so going back to "p1|false" resolves the
    // profile a second time.
    EXPECT_EQ(resolved, 2);
}

}  // namespace
}  // namespace sorvane
