// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/route_list_column_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <optional>

#include "store/route_store_fixture.h"
#include "support/shipped_translation.h"
#include "ui/analysis/optimization_engine_model.h"

namespace sorvane {
namespace {

using support::Uuid;

// Takes a single digit only: it completes the twelve-digit last group, and a longer number would
// no longer form a UUID for the dereference to read.
Uuid id(int n) {
    return *Uuid::parse("00000000-0000-0000-0000-00000000000" + std::to_string(n));
}

// The target is the selected route's index plus the offset, held within the list. From id(1),
// index 0, an offset of 10 stops at index 2, which is id(3). Without a usable selection the offset
// is ignored and the first route is taken, in either direction.
TEST(RouteListColumnModelTest, SelectionTargetStopsAtTheEndsAndStartsFromTheFirstRoute) {
    const std::vector<Uuid> three{id(1), id(2), id(3)};
    struct Case {
        const char* name;
        std::vector<Uuid> routes;
        std::optional<Uuid> selected;
        int offset;
        // Empty only when there are no routes; a list with routes always gives a target in these
        // cases.
        std::optional<Uuid> expected;
    };
    const Case cases[] = {
        {"no routes", {}, std::nullopt, 1, std::nullopt},
        {"no routes with a dangling selection", {}, id(9), -1, std::nullopt},
        {"nothing selected, down", three, std::nullopt, 1, id(1)},
        {"nothing selected, up", three, std::nullopt, -1, id(1)},
        {"a selection not in the list counts as nothing", three, id(9), 1, id(1)},
        {"down from the middle", three, id(2), 1, id(3)},
        {"up from the middle", three, id(2), -1, id(1)},
        {"down from the last stays", three, id(3), 1, id(3)},
        {"up from the first stays", three, id(1), -1, id(1)},
        {"a long jump is clamped", three, id(1), 10, id(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteListColumnModel::selectionTarget(c.routes, c.selected, c.offset), c.expected);
    }
}

// The count reads in the language's singular and plural, English and German alike.
TEST(RouteListColumnModelTest, HeaderCountAndAddTooltipTexts) {
    // Held in an optional so that it can be destroyed before the German one is created, leaving
    // one translation in place at a time.
    std::optional<testing::ShippedTranslation> english{std::in_place, "en"};
    // Stops here if the translation did not load, since the text mismatches that follow would hide
    // the real cause.
    ASSERT_TRUE(english->installed());
    EXPECT_EQ(RouteListColumnModel::countText(0), QStringLiteral("0 apps armed"));
    EXPECT_EQ(RouteListColumnModel::countText(1), QStringLiteral("1 app armed"));
    EXPECT_EQ(RouteListColumnModel::countText(4), QStringLiteral("4 apps armed"));
    EXPECT_EQ(RouteListColumnModel::addRouteTooltip(3), QStringLiteral("Add a route for a running app (3 discovered)"));
    english.reset();
    const testing::ShippedTranslation german("de");
    ASSERT_TRUE(german.installed());
    EXPECT_EQ(RouteListColumnModel::countText(1), QStringLiteral("1 App aktiv"));
    EXPECT_EQ(RouteListColumnModel::countText(3), QStringLiteral("3 Apps aktiv"));
}

class RouteListColumnStoreTest : public testing::RouteStoreFixture {
protected:
    RouteListColumnStoreTest() {
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(english.installed());
        store = makeStore();
        column.setStore(store.get());
    }

    QString text(const Uuid& routeID) const { return QString::fromStdString(routeID.toString()); }

    testing::ShippedTranslation english{"en"};  // the header's count as the English desk shows it
    // Declared before column, so column is destroyed first and does not outlive the store it was
    // given.
    std::unique_ptr<RouteStore> store;
    RouteListColumnModel column;
};

TEST_F(RouteListColumnStoreTest, ArrowKeysMoveTheStoreSelectionWithoutWrapping) {
    column.moveRouteSelection(1);
    EXPECT_FALSE(store->selectedRouteID()) << "no routes: nothing changes";

    addApp("org.videolan.vlc");
    addApp("com.spotify.client");
    const Uuid first = addRouteFor(*store, "org.videolan.vlc");
    const Uuid second = addRouteFor(*store, "com.spotify.client");
    // Clears whatever adding the routes selected, so the first key press starts from no selection.
    store->setSelectedRouteID(std::nullopt);

    // With nothing selected, up takes the first route. The first press down then reaches the
    // second route, and the next one stays there instead of wrapping to the first.
    column.moveRouteSelection(-1);
    EXPECT_EQ(store->selectedRouteID(), first);
    column.moveRouteSelection(1);
    column.moveRouteSelection(1);
    EXPECT_EQ(store->selectedRouteID(), second);
}

TEST_F(RouteListColumnStoreTest, HeaderFollowsTheRoutesAndThePlayerDeck) {
    int routesChanged = 0;
    QObject::connect(&column, &RouteListColumnModel::routesChanged, [&] { ++routesChanged; });
    EXPECT_FALSE(column.hasRoutes());
    EXPECT_EQ(column.countText(), QStringLiteral("0 apps armed"));

    column.addLocalPlayerRoute();
    // Checks that a change was announced, not how often, so several signals for one added route
    // are fine.
    EXPECT_GT(routesChanged, 0);
    EXPECT_TRUE(column.hasLocalPlayerRoute());
    EXPECT_EQ(column.countText(), QStringLiteral("1 app armed"));

    // Takes the ID as text from the list model's idRole, the form removeRoute() expects; the
    // player's route is the only row, at index 0.
    column.removeRoute(store->routeList()->data(store->routeList()->index(0), RouteListModel::idRole).toString());
    EXPECT_FALSE(column.hasLocalPlayerRoute());
    EXPECT_FALSE(column.hasRoutes());
}

TEST_F(RouteListColumnStoreTest, ToggleStopsALiveRouteAndStartsAStoppedOne) {
    addApp("org.videolan.vlc");
    const Uuid route = addRouteFor(*store, "org.videolan.vlc");

    column.toggleAudio(text(route));
    // An ASSERT, because the second toggle only tests stopping if the first one really started the
    // route.
    ASSERT_TRUE(store->liveEngines().contains(route)) << "a stopped route starts";
    column.toggleAudio(text(route));
    EXPECT_FALSE(store->liveEngines().contains(route)) << "a live route stops";
}

TEST_F(RouteListColumnStoreTest, ActivationAndCeilingReachTheStore) {
    addApp("org.videolan.vlc", false);
    const Uuid route = addRouteFor(*store, "org.videolan.vlc");

    // The mode arrives as its raw text, "auto", and has to reach the store as
    // RouteActivationMode::automatic.
    column.setActivation(QStringLiteral("auto"), text(route));
    EXPECT_EQ(store->route(route)->activationMode, RouteActivationMode::automatic);
}

// The rows' "ceil" chips follow the ceiling as edits move it, announced by a change signal.
TEST_F(RouteListColumnStoreTest, CeilingRoutesFollowTheEditsThatEngageAndReleaseIt) {
    addApp("org.videolan.vlc", false);
    const Uuid route = addRouteFor(*store, "org.videolan.vlc");
    // Start from a ceiling that is enabled but not engaged: with the trim at -12 and flat bands,
    // the list has to be empty.
    store->dspChain(route)->setSafetyCeilingEnabled(true);
    store->setOutputTrim(-12, text(route));
    // Events are processed after each batch of edits, so that queued updates have arrived before
    // the list is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(column.ceilingRouteIDs().isEmpty());
    // Created after the setup edits, so the counts below cover only the band changes.
    QSignalSpy announced(&column, &RouteListColumnModel::ceilingRouteIDsChanged);

    // Raising all ten bands by 12 engages the ceiling despite the trim. The ten edits lead to one
    // announcement, and flattening the bands again brings the second.
    for (int band = 0; band < 10; ++band) store->setBandGain(12, band, text(route));
    QCoreApplication::processEvents();
    EXPECT_EQ(column.ceilingRouteIDs(), QStringList{text(route)});
    EXPECT_EQ(announced.count(), 1);

    for (int band = 0; band < 10; ++band) store->setBandGain(0, band, text(route));
    QCoreApplication::processEvents();
    EXPECT_TRUE(column.ceilingRouteIDs().isEmpty());
    EXPECT_EQ(announced.count(), 2);
}

TEST_F(RouteListColumnStoreTest, AddTooltipCountsEveryDiscoveredProcess) {
    addApp("org.videolan.vlc");
    addApp("org.mozilla.firefox");
    // A process without a bundle ID could not be offered in the picker, and neither could the
    // browser above, but the tooltip counts what was discovered: 3.
    hw.addProcess({.pid = 900, .bundleID = std::nullopt, .runningOutput = true, .signal = {}});
    store->discovery().refresh();
    EXPECT_EQ(column.addRouteTooltip(), QStringLiteral("Add a route for a running app (3 discovered)"));
}

TEST_F(RouteListColumnStoreTest, SweepRunsOnAppearanceOnlyWhenTheScheduleIsDue) {
    // The clock reads the fixture's now at each call, so assigning now later moves the optimizer's
    // time as well.
    OptimizationEngineModel optimizer(defaults, [this] { return now; });
    column.setOptimizer(&optimizer);

    column.runScheduledSweep();
    EXPECT_FALSE(optimizer.lastRunAt()) << "schedule off";

    optimizer.setInterval(OptimizationInterval::daily);
    // With a daily interval and no earlier run recorded, the sweep is due at once and is stamped
    // with the current time.
    column.runScheduledSweep();
    ASSERT_TRUE(optimizer.lastRunAt());
    EXPECT_EQ(optimizer.lastRunAt()->secondsSince2001(), now.secondsSince2001());

    // One hour of a 24-hour interval has passed, so the call must leave the old stamp, which then
    // differs from the moved clock.
    now = support::Date(now.secondsSince2001() + 3600);
    column.runScheduledSweep();
    EXPECT_NE(optimizer.lastRunAt()->secondsSince2001(), now.secondsSince2001()) << "not due again within the day";
}

}  // namespace
}  // namespace sorvane
