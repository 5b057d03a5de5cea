// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Return reminders through org.freedesktop.Notifications. The service cannot schedule, so the
// pending reminder is kept in the settings and shown by a timer while Zephra runs; one that fell
// due while Zephra was not running is shown at its next start. Authorized = the service answers.
#include <QDBusConnection>
#include <QObject>
#include <QTimer>

#include "core/support/user_defaults.h"
#include "ui/engagement/notification_coordinating.h"

namespace sorvane {

class FreedesktopNotificationCoordinator final : public QObject, public NotificationCoordinating {
    Q_OBJECT
public:
    static constexpr const char* reminderIdentifier = "Zephra.retention.return.v1";
    static constexpr double minimumDelaySeconds = 60.0;

    using Clock = std::function<support::Date()>;

    // Shows a reminder that is already due right after construction (once the event loop runs).
    FreedesktopNotificationCoordinator(QDBusConnection bus, support::UserDefaults& defaults, Clock clock,
                                       QObject* parent = nullptr);

    void authorizationState(std::function<void(NotificationAuthorizationState)> done) override;
    void requestAuthorization(std::function<void(bool granted)> done) override;
    void scheduleReminder(support::Date date, RetentionDestination destination, std::function<void()> done) override;
    void cancelReminder(std::function<void()> done) override;

private slots:
    void actionInvoked(uint id, const QString& actionKey);

private:
    void armTimer();
    void showDueReminder();
    void clearPending();

    QDBusConnection bus_;
    support::UserDefaults& defaults_;
    Clock clock_;
    QTimer timer_;
};

}  // namespace sorvane
