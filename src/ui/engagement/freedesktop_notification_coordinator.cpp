// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/freedesktop_notification_coordinator.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>
#include <climits>

#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

// Keeps one pending reminder in the settings and turns it into a desktop notification when it
// falls due. Scheduling writes the due time and destination, armTimer() waits or shows, and
// showDueReminder() trades the pending values for the ID and destination of the shown
// notification. That ID later lets a click be matched and a cancel close the right notification.
// Calls to the service are asynchronous, so results arrive through whenAnswered().
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString applicationId = QStringLiteral("com.sorvane.Zephra");

// Runs done with the typed reply once the call finishes, whether with a value or an error. The
// watcher has no parent and frees itself; deleteLater() leaves it valid while the reply is built
// from it.
template <class Reply>
void whenAnswered(const QDBusPendingCall& call, std::function<void(const Reply&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(call);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, done] {
        watcher->deleteLater();
        done(Reply(*watcher));
    });
}

}  // namespace

FreedesktopNotificationCoordinator::FreedesktopNotificationCoordinator(QDBusConnection bus,
                                                                       support::UserDefaults& defaults, Clock clock,
                                                                       QObject* parent)
    : QObject(parent), bus_(std::move(bus)), defaults_(defaults), clock_(std::move(clock)) {
    // Such a coarse timer works because the timeout leads back to armTimer(), which compares the
    // clock with the stored due time again and waits further if it is early.
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::VeryCoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &FreedesktopNotificationCoordinator::armTimer);
    // The slot is looked up by its signature at run time, so the types here must match the
    // declaration of actionInvoked().
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    // Deferred to the event loop so the owner can finish its setup before an overdue reminder is
    // shown.
    QTimer::singleShot(0, this, &FreedesktopNotificationCoordinator::armTimer);
}

// Probes the service with a harmless query. An error reply gives notDetermined, and no path here
// reports a denial.
void FreedesktopNotificationCoordinator::authorizationState(std::function<void(NotificationAuthorizationState)> done) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation"));
    whenAnswered<QDBusPendingReply<QString, QString, QString, QString>>(
        bus_.asyncCall(message), [done](const QDBusPendingReply<QString, QString, QString, QString>& reply) {
            done(reply.isError() ? NotificationAuthorizationState::notDetermined
                                 : NotificationAuthorizationState::authorized);
        });
}

// There is no prompt to show, so granting just means that the probe succeeded.
void FreedesktopNotificationCoordinator::requestAuthorization(std::function<void(bool granted)> done) {
    authorizationState(
        [done](NotificationAuthorizationState state) { done(state == NotificationAuthorizationState::authorized); });
}

void FreedesktopNotificationCoordinator::scheduleReminder(support::Date date, RetentionDestination destination,
                                                          std::function<void()> done) {
    authorizationState([this, date, destination, done](NotificationAuthorizationState state) {
        if (state == NotificationAuthorizationState::authorized) {
            // The clock is read when the probe answers, not when scheduling was requested. With
            // the clock at 1000, a date of 1010 becomes 1060, while 5000 stays 5000.
            support::Date earliest = clock_().adding(minimumDelaySeconds);
            settings::returnReminderDueAt.write(defaults_, std::max(date, earliest).secondsSince2001());
            settings::returnReminderDestination.write(defaults_, std::string(rawValue(destination)));
            armTimer();
        }
        // Runs without authorization too; in that case an earlier pending reminder is left as it
        // was.
        done();
    });
}

void FreedesktopNotificationCoordinator::cancelReminder(std::function<void()> done) {
    clearPending();
    // The ID is read before its setting is removed, since CloseNotification needs it below.
    std::optional<std::int64_t> shown = settings::returnReminderShownID.read(defaults_);
    settings::returnReminderShownID.remove(defaults_);
    settings::returnReminderShownDestination.remove(defaults_);
    if (!shown) {
        // Nothing is on screen, but the completion must still run later and not inside this call.
        QTimer::singleShot(0, this, done);
        return;
    }
    QDBusMessage message =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
    message << static_cast<uint>(*shown);
    // The reply is ignored, so an error, such as for a notification already gone, also completes
    // the cancel.
    whenAnswered<QDBusPendingReply<>>(bus_.asyncCall(message), [done](const QDBusPendingReply<>&) { done(); });
}

// Brings the timer in line with the settings: stopped without a due time, shown at once when
// overdue, otherwise started for the remainder. Calling it again is harmless because start()
// restarts the same timer.
void FreedesktopNotificationCoordinator::armTimer() {
    std::optional<double> dueAt = settings::returnReminderDueAt.read(defaults_);
    if (!dueAt) {
        timer_.stop();
        return;
    }
    double remaining = *dueAt - clock_().secondsSince2001();
    if (remaining <= 0) {
        showDueReminder();
        return;
    }
    // QTimer takes int milliseconds, so long waits go in stages. Thirty days is 2592000000 ms,
    // above INT_MAX at 2147483647; the timer first runs about 24.9 days, then armTimer() starts it
    // for the rest.
    timer_.start(static_cast<int>(std::min(remaining * 1000.0, static_cast<double>(INT_MAX))));
}

void FreedesktopNotificationCoordinator::showDueReminder() {
    timer_.stop();
    // Must be read before clearPending() removes it. Clearing ahead of the send keeps a later
    // armTimer() from showing the same reminder twice.
    std::string destination = settings::returnReminderDestination.read(defaults_);
    clearPending();
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), applicationId);
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The explicit uint and int give the D-Bus types Notify expects. Zero replaces no existing
    // notification, -1 leaves the expiry to the server, and the action list holds key and label
    // pairs, where "default" stands for a click on the notification itself.
    message << QStringLiteral("Zephra") << uint(0) << applicationId
            << QCoreApplication::translate("FreedesktopNotificationCoordinator", "Your Zephra sound desk is ready")
            << QCoreApplication::translate("FreedesktopNotificationCoordinator",
                                           "Open Zephra when you want to continue with the routes and tuning saved "
                                           "on this computer.")
            << QStringList{QStringLiteral("default"),
                           QCoreApplication::translate("FreedesktopNotificationCoordinator", "Open Zephra")}
            << hints << int(-1);
    whenAnswered<QDBusPendingReply<uint>>(
        bus_.asyncCall(message), [this, destination](const QDBusPendingReply<uint>& reply) {
            if (reply.isError()) return;
            // Stored as 64-bit and cast back to uint when compared or closed.
            settings::returnReminderShownID.write(defaults_, static_cast<std::int64_t>(reply.value()));
            settings::returnReminderShownDestination.write(defaults_, destination);
        });
}

void FreedesktopNotificationCoordinator::clearPending() {
    timer_.stop();
    settings::returnReminderDueAt.remove(defaults_);
    settings::returnReminderDestination.remove(defaults_);
}

void FreedesktopNotificationCoordinator::actionInvoked(uint id, const QString&) {
    std::optional<std::int64_t> shown = settings::returnReminderShownID.read(defaults_);
    // The service also signals for notifications of other programs, so only the stored ID is
    // accepted.
    if (!shown || static_cast<uint>(*shown) != id) return;
    std::string stored = settings::returnReminderShownDestination.read(defaults_);
    // A missing or unknown stored value still opens something: the route list.
    RetentionDestination destination =
        support::fromRawValue<RetentionDestination>(stored).value_or(RetentionDestination::routeList);
    if (onOpen) onOpen(destination);
}

}  // namespace sorvane
