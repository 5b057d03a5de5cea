// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engagement controller's view of desktop notifications: authorization, the one return
// reminder, and the destination of a clicked reminder.
#include <functional>

#include "core/engagement/retention_enumerations.h"
#include "core/support/date.h"

namespace sorvane {

class NotificationCoordinating {
public:
    virtual ~NotificationCoordinating() = default;

    // Called on the main thread with the destination of a clicked reminder.
    std::function<void(RetentionDestination)> onOpen;

    // Each completion runs later on the main thread, exactly once.
    virtual void authorizationState(std::function<void(NotificationAuthorizationState)> done) = 0;
    virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
    // Replaces the pending reminder; it is shown at `date`, at least 60 s from now.
    virtual void scheduleReminder(support::Date date, RetentionDestination destination, std::function<void()> done) = 0;
    // Removes the pending and the shown reminder.
    virtual void cancelReminder(std::function<void()> done) = 0;
};

}  // namespace sorvane
