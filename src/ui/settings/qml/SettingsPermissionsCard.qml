// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's permissions card: the audio capture permission with its control, and the
// music folder, which needs none.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

SettingsCard {
    id: root

    // The row that shows and asks for the audio capture permission; none leaves the row's text alone.
    required property Component audioPermissionControl

    SettingsSectionTitle {
        title: qsTr("PERMISSIONS")
        icon: "lock.shield"
    }
    // The permission's answer and action sit under its description, so a long label in
    // any language stays inside the card.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        KitText {
            text: qsTr("System Audio Recording")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        KitText {
            Layout.fillWidth: true
            text: qsTr("Lets Zephra tap the audio of apps you route — the app's entire purpose. Processed live, never saved, never sent anywhere.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
            font.weight: Font.Medium
        }
        Loader {
            objectName: "audioPermissionControl"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 6
            sourceComponent: root.audioPermissionControl
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        KitText {
            text: qsTr("Music folder")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        KitText {
            Layout.fillWidth: true
            text: qsTr("The deck reads only the files you pick in the file chooser; it needs no access to your whole Music folder.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }
}
