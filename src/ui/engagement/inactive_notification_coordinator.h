// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coordinator for a run without a notification service: never authorized, schedules nothing.
#include "ui/engagement/notification_coordinating.h"

namespace sorvane {

class InactiveNotificationCoordinator final : public NotificationCoordinating {
public:
    void authorizationState(std::function<void(NotificationAuthorizationState)> done) override;
    void requestAuthorization(std::function<void(bool granted)> done) override;
    void scheduleReminder(support::Date date, RetentionDestination destination, std::function<void()> done) override;
    void cancelReminder(std::function<void()> done) override;
};

}  // namespace sorvane
