#include "ui/settings/settings_sheet_model.h"

namespace sorvane {

SettingsSheetModel::SettingsSheetModel(QObject* parent) : QObject(parent) {}

SettingsSheetModel::~SettingsSheetModel() {
    forgetDefaultsObservers();
}

QStringList SettingsSheetModel::cardOrder(bool directChannel, bool showsSoftwareUpdate) {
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
    forgetDefaultsObservers();
    store_ = store;
    observeDefaults();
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
    const bool direct = store_ && store_->distributionChannel() == DistributionChannel::direct;
    return cardOrder(direct, showsSoftwareUpdate_);
}

support::UserDefaults* SettingsSheetModel::defaults() const {
    return store_ ? &store_->defaults() : nullptr;
}

bool SettingsSheetModel::storedBool(const char* key, bool fallback) const {
    const support::UserDefaults* settings = defaults();
    return settings ? settings->get<bool>(key).value_or(fallback) : fallback;
}

void SettingsSheetModel::storeBool(const char* key, bool value) {
    if (support::UserDefaults* settings = defaults()) settings->set(key, value);
}

void SettingsSheetModel::observeDefaults() {
    support::UserDefaults* settings = defaults();
    if (!settings) return;
    for (const char* key : {alwaysMinimalMotionKey, reduceTransparencyKey, themesEnabledKey}) {
        observers_.push_back(settings->observe(key, [this](const std::string&) {
            QMetaObject::invokeMethod(
                this, [this] { emit changed(); }, Qt::AutoConnection);
        }));
    }
}

void SettingsSheetModel::forgetDefaultsObservers() {
    // The settings belong to the store: once it is gone there is nothing left to unregister from.
    if (support::UserDefaults* settings = defaults())
        for (const auto id : observers_) settings->removeObserver(id);
    observers_.clear();
}

}  // namespace sorvane
