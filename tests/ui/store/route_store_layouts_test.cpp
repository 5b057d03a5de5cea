// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "route_store_fixture.h"

namespace sorvane::testing {
namespace {

// Checks how desk layouts are saved, applied, deleted and tied to places. The tests build a desk
// in a store over simulated hardware, change it through the layout and place controllers, then
// read back the store's routes, live engines and active layout. None of them runs the fixture's
// main queue or delayed work, so the results checked are there as soon as the calls return.
class RouteStoreLayoutsTest : public RouteStoreFixture {
protected:
    // The health can be set to a state a running desk would have, so a test can show that applying
    // a layout resets it.
    static AppRoute record(const char* bundleID, RouteHealth health = RouteHealth::idle) {
        AppRoute made(support::Uuid::random(), bundleID, bundleID, std::nullopt, std::nullopt);
        made.health = health;
        return made;
    }
    // Builds a layout without going through the current desk, so it can hold what a save would
    // refuse, such as no routes. An owner marks it as a place's default.
    static DeskLayout layout(std::string name, std::vector<AppRoute> routes,
                             std::optional<support::Uuid> owner = std::nullopt) {
        return DeskLayout{support::Uuid::random(), std::move(name), support::Date{700000000},
                          std::move(routes),       std::nullopt,    owner};
    }
    // A saved place at which switching by place is on.
    SavedPlace placeAt(RouteStore& store, const char* name) {
        LocationLayoutController& places = *store.locationLayouts();
        places.setEnabled(true);
        places.addPlace(name, 48.1, 11.5);
        // This is a copy: links and defaults set later don't show in it, so the tests read the
        // place list again.
        return places.places().back();
    }
};

TEST_F(RouteStoreLayoutsTest, SavingNeedsANameAndRoutesAndKeepsEveryRouteIdle) {
    addApp("org.example.Player");
    auto store = makeStore();
    // The name is valid here, so only the empty desk can cause the refusal.
    EXPECT_FALSE(store->layouts().saveCurrentDesk("Evening"));
    const auto id = addRouteFor(*store, "org.example.Player");
    // With a route on the desk, only the name is left to refuse: it is nothing but whitespace.
    EXPECT_FALSE(store->layouts().saveCurrentDesk(" \n\t "));
    EXPECT_FALSE(store->layouts().activeLayoutID());

    // The route must be running when it is saved, or the idle health in the saved copy would prove
    // nothing.
    store->startAudio(id, false);
    ASSERT_EQ(store->route(id)->health, RouteHealth::verified);
    const auto saved = store->layouts().saveCurrentDesk("  Evening\n");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Evening");
    EXPECT_EQ(saved->selectedRouteID, id);
    EXPECT_FALSE(saved->ownerPlaceID);
    ASSERT_EQ(saved->routes.size(), 1u);
    EXPECT_EQ(saved->routes[0].health, RouteHealth::idle);
    EXPECT_EQ(store->layouts().layoutStore().layout(saved->id), saved);
    EXPECT_EQ(store->layouts().activeLayoutID(), saved->id);

    EXPECT_FALSE(store->layouts().saveCurrentDesk(""));
    EXPECT_EQ(store->layouts().activeLayoutID(), saved->id) << "a refused save keeps the active layout";
    // Names need not be unique: a second "Evening" gets its own id and the first one stays, which
    // makes two.
    const auto again = store->layouts().saveCurrentDesk("Evening");
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, saved->id);
    EXPECT_EQ(store->layouts().userLayouts().size(), 2u);
}

TEST_F(RouteStoreLayoutsTest, ApplyingStopsTheDeskAndPutsTheLayoutInPlaceWithAValidSelection) {
    addApp("org.example.Player");
    addApp("org.example.Radio");
    auto store = makeStore();
    const auto old = addRouteFor(*store, "org.example.Player");
    // Gives the apply below a live engine to stop.
    store->startAudio(old, false);
    ASSERT_TRUE(store->liveEngines().count(old));

    AppRoute automatic = record("org.example.Radio", RouteHealth::verified);
    automatic.activationMode = RouteActivationMode::automatic;
    // The manual route comes first in the layout, so it is the one the selection falls back to.
    // Its application plays too, yet it must stay off because its mode is not automatic.
    AppRoute manual = record("org.example.Player", RouteHealth::lost);
    DeskLayout saved = layout("Work", {manual, automatic});
    saved.selectedRouteID = support::Uuid::random();
    store->layouts().layoutStore().save(saved);

    store->layouts().apply(saved.id);
    EXPECT_FALSE(store->route(old)) << "the desk is replaced";
    EXPECT_FALSE(store->audioEngine(old));
    ASSERT_EQ(store->routes().size(), 2u);
    EXPECT_EQ(store->routes()[0].health, RouteHealth::idle);
    EXPECT_EQ(store->selectedRouteID(), manual.id) << "a stored selection that names no route falls back";
    EXPECT_EQ(store->liveEngines(), std::set<support::Uuid>{automatic.id}) << "the automatic route of a playing app";
    EXPECT_EQ(store->layouts().activeLayoutID(), saved.id);
    // One engine stopped and another started within the same apply, which must not count as an
    // ending. Applying the empty layout further down leaves nothing live, and the count goes to 1.
    EXPECT_EQ(playbackEndings, 0) << "playback moved to the new desk";

    store->layouts().apply(support::Uuid::random());
    EXPECT_EQ(store->layouts().activeLayoutID(), saved.id) << "an unknown layout changes nothing";
    EXPECT_EQ(store->routes().size(), 2u);

    const DeskLayout empty = layout("Nothing", {});
    store->layouts().layoutStore().save(empty);
    store->layouts().apply(empty.id);
    EXPECT_TRUE(store->routes().empty());
    EXPECT_FALSE(store->selectedRouteID());
    EXPECT_TRUE(store->liveEngines().empty());
    EXPECT_EQ(playbackEndings, 1);
    EXPECT_EQ(store->layouts().activeLayoutID(), empty.id);
}

TEST_F(RouteStoreLayoutsTest, DeletingForgetsTheLayoutEverywhere) {
    addApp("org.example.Player");
    auto store = makeStore();
    addRouteFor(*store, "org.example.Player");
    // Saving "Second" makes it the active layout, so removing "First" tests the case of a layout
    // that is linked but not active.
    const DeskLayout first = *store->layouts().saveCurrentDesk("First");
    const DeskLayout second = *store->layouts().saveCurrentDesk("Second");
    const SavedPlace office = placeAt(*store, "Office");
    store->locationLayouts()->linkLayout(first.id, office.id);

    store->layouts().remove(first.id);
    EXPECT_FALSE(store->layouts().layoutStore().layout(first.id));
    EXPECT_FALSE(store->locationLayouts()->places().back().linkedLayoutID);
    EXPECT_EQ(store->layouts().activeLayoutID(), second.id) << "another layout stays active";

    store->layouts().remove(second.id);
    EXPECT_FALSE(store->layouts().activeLayoutID());
}

TEST_F(RouteStoreLayoutsTest, PlacesApplyTheirLayoutOnArrivalAndTakeTheirDefaultAlongWhenRemoved) {
    addApp("org.example.Player");
    auto store = makeStore();
    addRouteFor(*store, "org.example.Player");
    // The layout's route has the desk's bundle ID but a new id, so comparing ids after the arrival
    // shows that the desk was really replaced.
    const DeskLayout away = layout("Away", {record("org.example.Player")});
    store->layouts().layoutStore().save(away);
    const SavedPlace office = placeAt(*store, "Office");
    store->locationLayouts()->linkLayout(away.id, office.id);

    store->locationLayouts()->handleArrival(office.id);
    EXPECT_EQ(store->layouts().activeLayoutID(), away.id);
    EXPECT_EQ(store->routes()[0].id, away.routes[0].id);

    // The fixture holds delayed work until a test runs it, so the save is forced here.
    store->flushPendingSave();
    // The id is read before the place is removed, since the place's entry goes with it.
    const auto placeDefault = store->locationLayouts()->places().back().autoDefaultLayoutID;
    ASSERT_TRUE(placeDefault) << "the save at a place records its default layout";
    EXPECT_TRUE(store->layouts().userLayouts().size() == 1u) << "a place's default is not the user's own";
    store->locationLayouts()->removePlace(office.id);
    EXPECT_FALSE(store->layouts().layoutStore().layout(*placeDefault));
    // The linked layout belongs to the user, so it outlives the place; only the default owned by
    // the place is deleted.
    EXPECT_TRUE(store->layouts().layoutStore().layout(away.id));
}

TEST_F(RouteStoreLayoutsTest, EachSaveAtAPlaceReplacesItsOneDefaultLayout) {
    addApp("org.example.Player");
    addApp("org.example.Radio");
    auto store = makeStore();
    addRouteFor(*store, "org.example.Player");
    const SavedPlace office = placeAt(*store, "Office");
    const DeskLayout here = layout("Here", {record("org.example.Player")});
    store->layouts().layoutStore().save(here);
    store->locationLayouts()->linkLayout(here.id, office.id);
    store->locationLayouts()->handleArrival(office.id);
    // The first save at the place creates its default from a desk of one route. The save after
    // adding the second application must update that same layout to two routes.
    store->flushPendingSave();
    const auto first = store->locationLayouts()->places().back().autoDefaultLayoutID;
    ASSERT_TRUE(first);

    addRouteFor(*store, "org.example.Radio");
    store->flushPendingSave();
    // Searching by owner also finds a default left over from an earlier save, which following the
    // place's own id would miss.
    std::vector<DeskLayout> owned;
    for (const DeskLayout& saved : store->layouts().layoutStore().layouts())
        if (saved.ownerPlaceID == office.id) owned.push_back(saved);
    ASSERT_EQ(owned.size(), 1u) << "a second save at the place keeps one default";
    EXPECT_EQ(owned[0].id, *first);
    EXPECT_EQ(owned[0].routes.size(), 2u) << "the default holds the desk of the last save";
    EXPECT_EQ(store->locationLayouts()->places().back().autoDefaultLayoutID, first);
}

}  // namespace
}  // namespace sorvane::testing
