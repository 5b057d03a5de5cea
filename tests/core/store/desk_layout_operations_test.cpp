// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/desk_layout_operations.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Exercises both directions of a desk layout: layoutOfDesk turns live routes into a layout to
// store, and applied turns a stored layout back into routes and a selection. Both directions reset
// health to idle, so the routes built here start with some other health and a gain of -3 dB, which
// separates what is reset from what is carried over.
AppRoute routeIn(RouteHealth health) {
    AppRoute route(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    route.health = health;
    route.gainDb = -3.0;
    return route;
}

TEST(DeskLayoutOperationsTest, SavingNeedsANameAndRoutesAndKeepsNoRunningState) {
    const std::vector<AppRoute> desk{routeIn(RouteHealth::verified), routeIn(RouteHealth::paused)};
    const support::Uuid id = support::Uuid::random();
    const support::Date at(5000.0);

    // The name ends in a no-break space, so trimming has to cover more than ASCII whitespace for
    // it to count as blank.
    EXPECT_FALSE(DeskLayoutOperations::layoutOfDesk(" \t\n\u00a0", desk, desk[1].id, id, at));
    EXPECT_FALSE(DeskLayoutOperations::layoutOfDesk("Gym", {}, std::nullopt, id, at));

    const auto layout = DeskLayoutOperations::layoutOfDesk("  Gym mix\r\n", desk, desk[1].id, id, at);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->id, id);
    EXPECT_EQ(layout->name, "Gym mix");
    EXPECT_EQ(layout->createdAt, at);
    EXPECT_EQ(layout->selectedRouteID, desk[1].id);
    // A layout saved from the desk starts without an owning place.
    EXPECT_FALSE(layout->ownerPlaceID);
    ASSERT_EQ(layout->routes.size(), 2u);
    for (std::size_t i = 0; i < desk.size(); ++i) {
        EXPECT_EQ(layout->routes[i].health, RouteHealth::idle);
        EXPECT_EQ(layout->routes[i].id, desk[i].id);
        EXPECT_EQ(layout->routes[i].gainDb, -3.0);
    }
}

TEST(DeskLayoutOperationsTest, ApplyingGivesIdleRoutesAndASelectionThatExists) {
    DeskLayout layout;
    layout.routes = {routeIn(RouteHealth::active), routeIn(RouteHealth::lost)};
    struct Case {
        const char* label;
        std::optional<support::Uuid> stored;
        std::optional<support::Uuid> selected;
    };
    // The random id matches neither route. It must end like a missing selection, on the first
    // route, so that the desk does not point at a route it lacks.
    const Case cases[] = {
        {"stored selection kept", layout.routes[1].id, layout.routes[1].id},
        {"unknown selection falls back to the first route", support::Uuid::random(), layout.routes[0].id},
        {"no selection falls back to the first route", std::nullopt, layout.routes[0].id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        layout.selectedRouteID = c.stored;
        const auto desk = DeskLayoutOperations::applied(layout);
        EXPECT_EQ(desk.selectedRouteID, c.selected);
        ASSERT_EQ(desk.routes.size(), 2u);
        for (const AppRoute& route : desk.routes) EXPECT_EQ(route.health, RouteHealth::idle);
    }

    // Without routes there is no first route to fall back to, so the stored id is dropped and the
    // selection stays empty.
    DeskLayout empty;
    empty.selectedRouteID = support::Uuid::random();
    const auto desk = DeskLayoutOperations::applied(empty);
    EXPECT_TRUE(desk.routes.empty());
    EXPECT_FALSE(desk.selectedRouteID);
}

}  // namespace
}  // namespace sorvane
