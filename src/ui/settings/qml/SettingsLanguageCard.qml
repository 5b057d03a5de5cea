// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's language card.
import QtQuick

SettingsCard {
    id: root

    required property var store

    SettingsSectionTitle {
        title: qsTr("LANGUAGE")
        icon: "globe"
    }
    LanguageControls {
        preference: root.store ? root.store.languagePreference : null
        player: root.store ? root.store.playerModel : null
    }
}
