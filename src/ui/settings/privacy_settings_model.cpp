// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/privacy_settings_model.h"

#include "ui/engagement/retention_controller.h"
#include "ui/settings/desktop_settings_panel.h"

namespace sorvane {
namespace {

// Calls the controller's setEnabled, declared in C++ with a bool or in QML with an untyped argument.
bool requestLoginItem(QObject& controller, bool enabled) {
    // The lookup needs the exact signature, and a QML function with an untyped argument appears in
    // the meta-object with QVariant. Each form is therefore looked up first and then invoked with
    // the matching argument type.
    const QMetaObject* meta = controller.metaObject();
    if (meta->indexOfMethod("setEnabled(bool)") >= 0)
        return QMetaObject::invokeMethod(&controller, "setEnabled", Q_ARG(bool, enabled));
    if (meta->indexOfMethod("setEnabled(QVariant)") >= 0)
        return QMetaObject::invokeMethod(&controller, "setEnabled", Q_ARG(QVariant, QVariant(enabled)));
    // With neither form present nothing was called, and false makes setLaunchAtLogin return before
    // it reads the state back.
    return false;
}

}  // namespace

PrivacySettingsModel::PrivacySettingsModel(QObject* parent) : QObject(parent) {}

// notDetermined leaves the switch for the last return. reminderDetail passes the same state when
// there is no controller, so both cases show the text that offers the reminder.
QString PrivacySettingsModel::reminderDetailFor(NotificationAuthorizationState state) {
    switch (state) {
        case NotificationAuthorizationState::denied:
            return tr("Notifications are disabled in System Settings. Zephra never uses remote push.");
        case NotificationAuthorizationState::authorized:
            return tr("One non-repeating, on-device reminder after seven days without a five-minute listening day.");
        case NotificationAuthorizationState::notDetermined:
            break;
    }
    return tr("Ask in context for one on-device reminder after seven inactive days. No remote push.");
}

void PrivacySettingsModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    // Runs before the handles are overwritten below, or the old controller would go on emitting
    // changed here. On the first call the handles are default-constructed, and disconnecting those
    // merely returns false.
    for (const auto& connection : {stateConnection_, authorizationConnection_, summaryConnection_})
        disconnect(connection);
    store_ = store;
    if (RetentionController* controller = retention()) {
        stateConnection_ =
            connect(controller, &RetentionController::stateChanged, this, &PrivacySettingsModel::changed);
        authorizationConnection_ = connect(controller, &RetentionController::notificationAuthorizationChanged, this,
                                           &PrivacySettingsModel::changed);
        summaryConnection_ =
            connect(controller, &RetentionController::weeklySummaryChanged, this, &PrivacySettingsModel::changed);
    }
    emit storeChanged();
    // Every other property is read through the store, so bindings must be evaluated again even
    // when the new store is null.
    emit changed();
}

RetentionController* PrivacySettingsModel::retention() const {
    // The QPointer turns null when the store is destroyed, so callers must test the result each
    // time and not keep it.
    return store_ ? &store_->retention() : nullptr;
}

bool PrivacySettingsModel::analyticsEnabled() const {
    const RetentionController* controller = retention();
    return controller && controller->analyticsEnabled();
}

bool PrivacySettingsModel::remindersAvailable() const {
    const RetentionController* controller = retention();
    // One counted day is enough: 0 gives false, 1 gives true.
    return controller && controller->valueDayCount() > 0;
}

bool PrivacySettingsModel::remindersEnabled() const {
    const RetentionController* controller = retention();
    return controller && controller->remindersEnabled();
}

QString PrivacySettingsModel::reminderDetail() const {
    const RetentionController* controller = retention();
    return reminderDetailFor(controller ? controller->notificationAuthorization()
                                        : NotificationAuthorizationState::notDetermined);
}

bool PrivacySettingsModel::showsNotificationSettings() const {
    const RetentionController* controller = retention();
    // Both conditions are needed, and the desktop is asked for the page only once the state is
    // denied.
    return controller && controller->notificationAuthorization() == NotificationAuthorizationState::denied &&
           DesktopSettingsPanel::isAvailable(DesktopSettingsPanel::Page::notifications);
}

QString PrivacySettingsModel::weeklySummary() const {
    const RetentionController* controller = retention();
    return controller ? controller->weeklySummary() : QString();
}

void PrivacySettingsModel::setAnalyticsEnabled(bool enabled) {
    // Emits nothing itself; bindings follow through the controller signals connected in setStore.
    // The same holds for setRemindersEnabled.
    if (RetentionController* controller = retention()) controller->setAnalyticsEnabled(enabled);
}

void PrivacySettingsModel::deleteAnalyticsHistory() {
    RetentionController* controller = retention();
    if (!controller) return;
    controller->deleteAnalyticsHistory();
    // The deletion above runs on each call, but the flag changes only once and is not reset by
    // setStore, so later calls need no signal.
    if (historyDeleted_) return;
    historyDeleted_ = true;
    emit changed();
}

void PrivacySettingsModel::setRemindersEnabled(bool enabled) {
    if (RetentionController* controller = retention()) controller->setRemindersEnabled(enabled);
}

void PrivacySettingsModel::openNotificationSettings() {
    DesktopSettingsPanel::open(DesktopSettingsPanel::Page::notifications);
}

void PrivacySettingsModel::setLaunchAtLogin(QObject* controller, bool enabled) {
    if (!controller || !requestLoginItem(*controller, enabled)) return;
    // Reads the state back because a successful invoke only means that the call was made. If true
    // was requested and isEnabled still reads false, no feature is recorded; a missing property
    // also converts to false.
    const bool enabledAfterwards = controller->property("isEnabled").toBool();
    RetentionController* retentionController = retention();
    if (retentionController && countsAsLaunchAtLoginUse(enabled, enabledAfterwards))
        retentionController->recordFeature(RetentionFeature::launchAtLogin);
}

}  // namespace sorvane
