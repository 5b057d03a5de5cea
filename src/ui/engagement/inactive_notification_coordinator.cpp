// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/inactive_notification_coordinator.h"

#include <QCoreApplication>
#include <QTimer>

namespace sorvane {

// Answers each request with a fixed result through a zero-delay timer, so completions keep the
// interface's promise to run later, never inside the call. The application object is the timer
// context, so it must exist, and callbacks run on its thread.
void InactiveNotificationCoordinator::authorizationState(std::function<void(NotificationAuthorizationState)> done) {
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [done] { done(NotificationAuthorizationState::notDetermined); });
}

void InactiveNotificationCoordinator::requestAuthorization(std::function<void(bool granted)> done) {
    QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(false); });
}

void InactiveNotificationCoordinator::scheduleReminder(support::Date, RetentionDestination,
                                                       std::function<void()> done) {
    // Completes although the reminder was dropped.
    QTimer::singleShot(0, QCoreApplication::instance(), done);
}

void InactiveNotificationCoordinator::cancelReminder(std::function<void()> done) {
    QTimer::singleShot(0, QCoreApplication::instance(), done);
}

}  // namespace sorvane
