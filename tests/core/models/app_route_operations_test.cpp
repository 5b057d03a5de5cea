// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/app_route_operations.h"

#include "core/profiles/catalog_fixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace sorvane {
namespace {

// Checks the free functions that read and change an AppRoute from outside: writing a correction
// profile, asking for locks and channel deltas, and resetting a restored route. Each case starts
// from a fresh route with a random id, so nothing carries over between tests. The band index comes
// before the channel index in the calls, whereas the stored deltas are rows of channels holding
// bands. Reads outside those rows give a neutral answer and do not fail.
AppRoute makeRoute() {
    return AppRoute(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
}

TEST(AppRouteOperations, WritingTheProfileSetsOrClearsIdentifierAndSnapshot) {
    AppRoute route = makeRoute();
    const HeadphoneProfile profile = testing::catalogProfile("P-1", "Moondrop Aria");
    // Identifier and snapshot are written by one call so that they cannot drift apart; clearing
    // has to remove both as well.
    setCorrectionProfile(route, profile);
    EXPECT_EQ(route.correctionProfileID, "P-1");
    EXPECT_EQ(route.correctionProfileSnapshot, profile);
    setCorrectionProfile(route, std::nullopt);
    EXPECT_EQ(route.correctionProfileID, std::nullopt);
    EXPECT_EQ(route.correctionProfileSnapshot, std::nullopt);
}

TEST(AppRouteOperations, OutOfRangePositionsReadAsNeutral) {
    AppRoute route = makeRoute();
    // With all ten bands locked, a false answer can come only from the range check.
    route.aiLockedBands.assign(10, true);
    // Rows may differ in length: channel 0 has a value for band 0 only, channel 1 for bands 0 to
    // 2.
    route.channelEQDeltasDb = {{1.0}, {0.0, 0.5, 3.0}};
    route.customEQBands[2].gainDb = 10;
    route.customEQBands[3].gainDb = -10;
    route.customEQBands[4].gainDb = 3;
    route.channelEQDeltasDb[1].push_back(-4.0);  // band 3 of channel 1
    // The largest index would turn into -1 if it were cut to 32 bits, and an addition before the
    // range check would overflow.
    constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();

    EXPECT_FALSE(isBandAILocked(route, -1));
    EXPECT_FALSE(isBandAILocked(route, 10));
    EXPECT_FALSE(isBandAILocked(route, kFar));
    EXPECT_TRUE(isBandAILocked(route, 9));

    EXPECT_EQ(channelEQDelta(route, 2, 1), 3.0);
    EXPECT_EQ(channelEQDelta(route, 2, 2), 0.0);  // no such row
    EXPECT_EQ(channelEQDelta(route, -1, 1), 0.0);
    EXPECT_EQ(channelEQDelta(route, 1, 0), 0.0);  // short row
    EXPECT_EQ(channelEQDelta(route, 0, -1), 0.0);

    // Same cell that the calls address as band 2, channel 1.
    route.channelEQDeltasDb[1][2] = 5.0;
    EXPECT_EQ(channelEffectiveGainDb(route, 2, 1), 12.0);   // 10 + 5, limited
    EXPECT_EQ(channelEffectiveGainDb(route, 3, 1), -12.0);  // -10 - 4, limited
    EXPECT_EQ(channelEffectiveGainDb(route, 4, 1), 3.0);    // no delta
    EXPECT_EQ(channelEffectiveGainDb(route, 10, 1), 0.0);   // no such band
    EXPECT_EQ(channelEffectiveGainDb(route, -1, 1), 0.0);
}

TEST(AppRouteOperations, DeltasCountOnlyAboveOneNanoDecibel) {
    struct Case {
        std::vector<std::vector<double>> rows;
        bool expected;
    };
    // The size must be strictly above 1e-9, whatever its sign, so exactly 1e-9 does not count. NaN
    // fails the comparison and counts as no delta. One value in any row is enough.
    const Case cases[] = {
        {{}, false},
        {{{}}, false},
        {{{1e-9, -1e-9}}, false},
        {{{std::numeric_limits<double>::quiet_NaN()}}, false},
        {{{0.0}, {2e-9}}, true},
        {{{-0.5}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.rows));
        AppRoute route = makeRoute();
        route.channelEQDeltasDb = c.rows;
        EXPECT_EQ(hasChannelEQDeltas(route), c.expected);
    }
}

TEST(AppRouteOperations, RestoredRouteIsIdleAndOtherwiseUnchanged) {
    // A running and a paused route both come back idle, since health describes a session that has
    // ended.
    for (RouteHealth health : {RouteHealth::paused, RouteHealth::verified}) {
        SCOPED_TRACE(std::string(rawValue(health)));
        AppRoute route = makeRoute();
        route.health = health;
        route.activationMode = RouteActivationMode::on;
        route.importedParametricFilters = {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 100, 1, 1)};
        // Copied before the call, so the comparison of whole routes also catches a change to any
        // other compared field, such as the activation mode.
        AppRoute expected = route;
        expected.health = RouteHealth::idle;
        EXPECT_EQ(restoredForCurrentSession(route), expected);
        EXPECT_TRUE(hasImportedParametricProfile(route));
    }
    EXPECT_FALSE(hasImportedParametricProfile(makeRoute()));
}

}  // namespace
}  // namespace sorvane
