// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/freedesktop_notification_coordinator.h"

#include <gtest/gtest.h>

#include "core/engagement/retention_event.h"
#include "core/support/settings_registry.h"

#include "support/fake_notification_server.h"
#include "support/private_session_bus.h"

namespace sorvane {
namespace {

using testing::PrivateSessionBus;

// Runs the desktop notification coordinator on a private session bus and checks when a return
// reminder is stored, shown, clicked and withdrawn. Settings and the clock belong to the fixture
// and outlive a coordinator, so a test can destroy one, move the time and start another to imitate
// a restart of the program. A reminder passes through the settings: scheduling stores its due
// time, and a later start that finds it overdue shows it. Clicks come back from the fake server
// and end up in the list of opened destinations.
class NotificationCoordinatorTest : public ::testing::Test {
protected:
    std::unique_ptr<FreedesktopNotificationCoordinator> start() {
        // Each start gets a bus connection with a new name. The clock is passed as a function that
        // reads the field, so moving the field also moves time for a running coordinator.
        auto coordinator = std::make_unique<FreedesktopNotificationCoordinator>(
            bus.connect(QStringLiteral("zephra-%1").arg(++starts)), defaults, [this] { return clock; });
        coordinator->onOpen = [this](RetentionDestination destination) { opened.push_back(destination); };
        return coordinator;
    }
    template <class Operation>
    void await(Operation operation) {
        bool done = false;
        operation([&done] { done = true; });
        ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return done; }));
    }

    PrivateSessionBus bus;
    support::UserDefaults defaults;
    support::Date clock = *parseIsoDateTime("2026-03-02T12:00:00Z");
    std::vector<RetentionDestination> opened;
    int starts = 0;
};

TEST_F(NotificationCoordinatorTest, WithoutAServerNothingIsAuthorizedOrScheduled) {
    ASSERT_TRUE(bus.isRunning());
    auto coordinator = start();
    std::optional<NotificationAuthorizationState> state;
    coordinator->authorizationState([&](NotificationAuthorizationState answer) { state = answer; });
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return state.has_value(); }));
    EXPECT_EQ(state, NotificationAuthorizationState::notDetermined);
    await([&](auto done) { coordinator->scheduleReminder(clock, RetentionDestination::routeList, done); });
    // A reminder that could not be authorized must leave no due time, or a later start would find
    // it and show it.
    EXPECT_FALSE(defaults.contains(settings::returnReminderDueAt.key));
}

TEST_F(NotificationCoordinatorTest, AReminderDueWhileNotRunningIsShownAtTheNextStartAndRoutesItsClick) {
    testing::FakeNotificationServer server(bus.connect(QStringLiteral("notifications")));
    ASSERT_TRUE(server.publish());
    auto running = start();
    await([&](auto done) { running->scheduleReminder(clock.adding(-10), RetentionDestination::playerDeck, done); });
    // The second call replaces the first: one due time is stored, an hour ahead of the clock.
    await([&](auto done) { running->scheduleReminder(clock.adding(3600), RetentionDestination::playerDeck, done); });
    EXPECT_EQ(defaults.get<double>(settings::returnReminderDueAt.key), clock.adding(3600).secondsSince2001());
    running.reset();
    EXPECT_TRUE(server.shown().isEmpty());

    // Two hours on, the reminder set for one hour is overdue.
    clock = clock.adding(7200);
    auto nextStart = start();
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return server.shown().size() == 1; }));
    const testing::ShownNotification& shown = server.shown().at(0);
    EXPECT_EQ(shown.summary, QStringLiteral("Your Zephra sound desk is ready"));
    EXPECT_TRUE(shown.actions.contains(QStringLiteral("default")));
    EXPECT_EQ(shown.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.sorvane.Zephra"));
    EXPECT_FALSE(defaults.contains(settings::returnReminderDueAt.key));

    // The click can be matched only once the shown id is known, so the test waits until it has
    // been stored.
    ASSERT_TRUE(
        PrivateSessionBus::processEventsUntil([&] { return defaults.contains(settings::returnReminderShownID.key); }));
    // This id belongs to no notification of ours and must be ignored. The list checked below may
    // hold only the second click.
    server.invokeAction(shown.id + 100, QStringLiteral("default"));
    server.invokeAction(shown.id, QStringLiteral("default"));
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<RetentionDestination>{RetentionDestination::playerDeck});

    // Cancelling also closes a reminder that is already on screen.
    await([&](auto done) { nextStart->cancelReminder(done); });
    EXPECT_EQ(server.closed(), QList<uint>{shown.id});
}

TEST_F(NotificationCoordinatorTest, AReminderIsNeverSoonerThanAMinuteAndAnUnknownDestinationOpensTheRouteList) {
    testing::FakeNotificationServer server(bus.connect(QStringLiteral("notifications")));
    ASSERT_TRUE(server.publish());
    auto coordinator = start();
    await([&](auto done) { coordinator->scheduleReminder(clock.adding(-86400), RetentionDestination::setup, done); });
    // The requested time is a day in the past, so the due time is raised to the earliest one
    // allowed, 60 seconds from now.
    EXPECT_EQ(defaults.get<double>(settings::returnReminderDueAt.key), clock.adding(60).secondsSince2001());
    coordinator.reset();

    // The setting is overwritten between two runs, so the next start reads a destination it does
    // not know.
    defaults.set(settings::returnReminderDestination.key, std::string("somewhereElse"));
    // 61 seconds is one more than the minimum wait, so the reminder is due at the next start.
    clock = clock.adding(61);
    auto later = start();
    ASSERT_TRUE(
        PrivateSessionBus::processEventsUntil([&] { return defaults.contains(settings::returnReminderShownID.key); }));
    server.invokeAction(server.shown().at(0).id, QStringLiteral("default"));
    ASSERT_TRUE(PrivateSessionBus::processEventsUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<RetentionDestination>{RetentionDestination::routeList});
}

}  // namespace
}  // namespace sorvane
