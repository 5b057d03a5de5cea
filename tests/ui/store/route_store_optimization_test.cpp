// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

// Checks that the optimization sweep removes broken layouts and incomplete song memories, and
// clears references to what it removed. The test plants one item of each kind, compares the
// summary with the sweep's report, then looks for dangling links.
class RouteStoreOptimizationTest : public RouteStoreFixture {
protected:
    static DeskLayout layout(std::string name, int routes, std::optional<support::Uuid> owner = std::nullopt) {
        DeskLayout made{support::Uuid::random(), std::move(name), support::Date{700000000}, {}, std::nullopt, owner};
        for (int i = 0; i < routes; ++i)
            made.routes.emplace_back(support::Uuid::random(), "org.example.Player", "Player", std::nullopt,
                                     std::nullopt);
        return made;
    }
};

TEST_F(RouteStoreOptimizationTest, TheSweepLeavesNoPlaceOrLayoutBarPointingAtARemovedLayout) {
    addApp("org.example.Player");
    auto store = makeStore();
    RouteStoreOptimization& optimizer = *store;
    EXPECT_EQ(optimizer.optimizationSummary(), OptimizationSummary{});

    addRouteFor(*store, "org.example.Player");
    const DeskLayout kept = *store->layouts().saveCurrentDesk("Gym");
    // Each layout is broken in one way only: this one has a route but a blank name, the next a
    // name but no routes.
    const DeskLayout blank = layout(" \n", 1);
    const DeskLayout empty = layout("Empty", 0);
    LocationLayoutController& places = *store->locationLayouts();
    places.addPlace("Office", 48.1, 11.5);
    const support::Uuid office = places.places().back().id;
    // It has no routes either, but its owner keeps it out of the counts and the sweep.
    const DeskLayout placeDefault = layout("Office default", 0, office);
    for (const DeskLayout& saved : {blank, empty, placeDefault}) store->layouts().layoutStore().save(saved);
    // One broken layout is linked to the place and the other is applied below, so the sweep has
    // both kinds of reference to clear.
    places.linkLayout(blank.id, office);
    store->aiTune().songMemories().record("song", std::vector<double>(10, 0.0), std::vector<double>(10, 0.0),
                                          std::nullopt, std::nullopt, 200.0, support::Date(100.0));
    store->layouts().apply(empty.id);

    const OptimizationSummary summary = optimizer.optimizationSummary();
    // The three counted are "Gym", the blank one and "Empty"; the last two are broken.
    EXPECT_EQ(summary.brokenLayouts, 2);
    EXPECT_EQ(summary.totalLayouts, 3) << "a place's default is not counted";
    EXPECT_EQ(summary.learning, 1);
    EXPECT_EQ(summary.totalSongs, 1);

    // Differs from the date passed to the sweep, so the finish time is shown to come from the
    // store's clock.
    now = support::Date(800000000);
    const OptimizationReport report = optimizer.runOptimizationSweep(support::Date(1000.0));
    EXPECT_EQ(report.brokenLayoutsRemoved, 2);
    EXPECT_EQ(report.song.incompleteRemoved, 1);
    EXPECT_EQ(report.totalRemoved(), 3);
    EXPECT_EQ(report.finishedAt, now);
    EXPECT_FALSE(places.places().back().linkedLayoutID);
    EXPECT_FALSE(store->layouts().activeLayoutID());
    EXPECT_TRUE(store->layouts().layoutStore().layout(kept.id));
    EXPECT_TRUE(store->layouts().layoutStore().layout(placeDefault.id));
    EXPECT_FALSE(optimizer.optimizationSummary().hasWorkToDo());
}

}  // namespace
}  // namespace sorvane::testing
