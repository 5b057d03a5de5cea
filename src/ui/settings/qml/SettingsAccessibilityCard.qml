// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's accessibility card: calm motion, a solid backdrop and the themes switch.
import QtQuick
import Zephra.Settings

SettingsCard {
    id: root

    required property SettingsSheetModel sheet

    SettingsSectionTitle {
        title: qsTr("ACCESSIBILITY")
        icon: "figure.arms.open"
    }
    SettingsRow {
        objectName: "calmMotionRow"
        title: qsTr("Calm motion")
        detail: root.sheet.motionDetail
        accessibleName: qsTr("Calm motion always")
        isOn: root.sheet.alwaysMinimalMotion
        onFlipped: on => root.sheet.alwaysMinimalMotion = on
    }
    SettingsRow {
        objectName: "solidBackdropRow"
        title: qsTr("Solid backdrop")
        detail: root.sheet.backdropDetail
        accessibleName: qsTr("Solid backdrop instead of window glass")
        isOn: root.sheet.reduceTransparency
        onFlipped: on => root.sheet.reduceTransparency = on
    }
    SettingsRow {
        objectName: "themesRow"
        title: qsTr("Themes")
        detail: qsTr("Enable the Themes chooser in the Tone Desk. Off keeps the signature dark glass everywhere.")
        accessibleName: qsTr("Themes change the desk appearance")
        isOn: root.sheet.genreThemesEnabled
        onFlipped: on => root.sheet.genreThemesEnabled = on
    }
}
