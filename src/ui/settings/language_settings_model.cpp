// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/language_settings_model.h"

#include <QVariantMap>

namespace sorvane {

// Presents a LanguagePreference and a LocalPlayerModel as one set of values for a language menu
// and its relaunch button. The model stores neither the languages nor the choice: its getters read
// them from the preference on each call, and signals from both objects are funnelled into
// changed(), on which a view reads everything again. The one state it owns is whether the last
// relaunch failed. Both objects may be missing, and the getters then fall back to following the
// system and an empty list.
LanguageSettingsModel::LanguageSettingsModel(QObject* parent) : QObject(parent) {}

void LanguageSettingsModel::setPreference(LanguagePreference* preference) {
    if (preference_ == preference) return;
    // The old object may live on, and without this its signals would still reach the model. On the
    // first call the handles are empty and disconnecting does nothing.
    disconnect(selectionConnection_);
    disconnect(pendingConnection_);
    preference_ = preference;
    if (preference_) {
        selectionConnection_ =
            connect(preference_, &LanguagePreference::selectedLanguageChanged, this, &LanguageSettingsModel::changed);
        pendingConnection_ =
            connect(preference_, &LanguagePreference::relaunchPendingChanged, this, &LanguageSettingsModel::changed);
    }
    emit preferenceChanged();
    emit changed();
}

void LanguageSettingsModel::setPlayer(LocalPlayerModel* player) {
    if (player_ == player) return;
    disconnect(queueConnection_);
    player_ = player;
    if (player_)
        queueConnection_ = connect(player_, &LocalPlayerModel::queueChanged, this, &LanguageSettingsModel::changed);
    emit playerChanged();
    emit changed();
}

QString LanguageSettingsModel::relaunchHint() const {
    // Failure comes first, as it is the only hint that asks for another way to restart.
    if (relaunchFailed_) return tr("Couldn't relaunch — quit and start Zephra again");
    if (player_ && !player_->queue().empty()) return tr("Relaunch to apply — clears the deck's queue");
    return tr("Relaunch to apply");
}

bool LanguageSettingsModel::followsSystem() const {
    return !preference_ || !preference_->selectedLanguage();
}

QString LanguageSettingsModel::currentLabel() const {
    if (followsSystem()) return tr("Follow system");
    // followsSystem() has already ruled out a null preference and an empty selection, so both can
    // be dereferenced here.
    return LanguagePreference::endonym(QString::fromStdString(*preference_->selectedLanguage()));
}

QVariantList LanguageSettingsModel::languages() const {
    QVariantList items;
    if (!preference_) return items;
    for (const std::string& code : preference_->availableLanguages()) {
        const QString text = QString::fromStdString(code);
        // With no language selected the comparison is false for each code, so no item is checked.
        items.append(QVariantMap{{QStringLiteral("code"), text},
                                 {QStringLiteral("name"), LanguagePreference::endonym(text)},
                                 {QStringLiteral("checked"), preference_->selectedLanguage() == code}});
    }
    return items;
}

void LanguageSettingsModel::choose(const QString& code) {
    if (preference_) preference_->setOverride(code);
}

void LanguageSettingsModel::relaunch() {
    if (!preference_) return;
    const bool failed = !preference_->relaunch();
    // Repeated failures stay silent; a start that works after a failed one clears the flag and
    // updates the hint.
    if (failed == relaunchFailed_) return;
    relaunchFailed_ = failed;
    emit changed();
}

}  // namespace sorvane
