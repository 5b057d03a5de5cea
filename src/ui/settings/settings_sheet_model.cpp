// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/settings_sheet_model.h"

namespace sorvane {

// Decides which cards the panel shows and how its comfort switches are worded, and writes the
// switches to the store's defaults. Setting a store starts a watch on those defaults whose
// callback emits changed, while the two system flags and the update flag live in the model and
// emit changed from their setters. storeBool emits nothing itself and leaves the notification to
// that watch.
SettingsSheetModel::SettingsSheetModel(QObject* parent) : QObject(parent) {}

QStringList SettingsSheetModel::cardOrder(bool directChannel, bool showsSoftwareUpdate) {
    // With directChannel true and showsSoftwareUpdate false the result is accessibility,
    // permissions, language, location, privacy, help.
    QStringList order{QStringLiteral("accessibility"), QStringLiteral("permissions"), QStringLiteral("language")};
    if (directChannel) order << QStringLiteral("location");
    order << QStringLiteral("privacy") << QStringLiteral("help");
    if (showsSoftwareUpdate) order << QStringLiteral("softwareUpdate");
    return order;
}

QString SettingsSheetModel::motionDetailFor(bool systemReduceMotion) {
    return systemReduceMotion
               ? tr("System Reduce Motion is on, so Zephra is already calm. This keeps it calm even if that changes.")
               : tr("Drop decorative animation everywhere, not just while music plays.");
}

QString SettingsSheetModel::backdropDetailFor(bool systemReduceTransparency) {
    return systemReduceTransparency ? tr("System Reduce Transparency is on, so the desk is already solid. This keeps "
                                         "it solid even if that changes.")
                                    : tr("Replace the window glass with a solid coat — higher contrast, no desktop "
                                         "bleed-through.");
}

void SettingsSheetModel::setStore(RouteStore* store) {
    if (store_ == store) return;
    // The watch on the old defaults ends before store_ changes, and a null store leaves it
    // stopped.
    settings_.stop();
    store_ = store;
    if (store_) settings_.start(store_->defaults(), store_, this, [this] { emit changed(); });
    emit storeChanged();
    emit changed();
}

void SettingsSheetModel::setSystemReduceMotion(bool value) {
    if (systemReduceMotion_ == value) return;
    systemReduceMotion_ = value;
    emit changed();
}

void SettingsSheetModel::setSystemReduceTransparency(bool value) {
    if (systemReduceTransparency_ == value) return;
    systemReduceTransparency_ = value;
    emit changed();
}

void SettingsSheetModel::setShowsSoftwareUpdate(bool value) {
    if (showsSoftwareUpdate_ == value) return;
    showsSoftwareUpdate_ = value;
    emit changed();
}

QStringList SettingsSheetModel::cards() const {
    // Without a store the channel counts as not direct, so the location card is left out.
    const bool direct = store_ && store_->distributionChannel() == DistributionChannel::direct;
    return cardOrder(direct, showsSoftwareUpdate_);
}

support::UserDefaults* SettingsSheetModel::defaults() const {
    return store_ ? &store_->defaults() : nullptr;
}

void SettingsSheetModel::storeBool(const support::Setting<bool>& setting, bool value) {
    if (support::UserDefaults* stored = defaults()) setting.write(*stored, value);
}

}  // namespace sorvane
