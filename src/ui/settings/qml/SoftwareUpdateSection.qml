// SPDX-License-Identifier: GPL-3.0-or-later
// The SOFTWARE UPDATE card: the check button with the last check's status, the updater's
// automatic-install switch where an updater offers one, and what is new in the running release.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

SettingsCard {
    id: root

    property var store: null

    SoftwareUpdateSettingsModel {
        id: updates
        checker: root.store ? root.store.updateChecker : null
    }

    SettingsSectionTitle {
        title: qsTr("SOFTWARE UPDATE")
        icon: "arrow-down-circle"
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        SettingsTintButton {
            objectName: "checkButton"
            text: qsTr("Check for updates")
            iconName: "arrow.triangle.2.circlepath"
            minHeight: 28
            enabled: updates.canCheck
            onClicked: updates.checkForUpdates()
        }
        KitText {
            objectName: "updateStatus"
            Layout.fillWidth: true
            text: updates.statusLabel
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            maximumLineCount: 1
            elide: Text.ElideRight
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    RowLayout {
        objectName: "automaticInstallRow"
        visible: updates.showsAutomaticInstall
        spacing: 8
        SettingsSwitch {
            isOn: updates.automaticInstallEnabled
            Accessible.name: qsTr("Automatically download and install updates")
            onFlipped: on => updates.automaticInstallEnabled = on
        }
        KitText {
            text: qsTr("Automatically download and install updates")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    ColumnLayout {
        objectName: "whatsNew"
        visible: updates.highlights.length > 0
        Layout.fillWidth: true
        Layout.topMargin: 2
        spacing: 4
        KitText {
            text: updates.whatsNewHeading
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "monospace"
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 0.4
        }
        Repeater {
            model: updates.highlights
            RowLayout {
                id: highlightRow
                required property string modelData
                Layout.fillWidth: true
                spacing: 5
                Text {
                    Layout.alignment: Qt.AlignTop
                    text: "•"
                    textFormat: Text.PlainText
                    color: Qt.rgba(0.80, 0.83, 0.88, 0.8)
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
                KitText {
                    objectName: "highlight"
                    Layout.fillWidth: true
                    text: highlightRow.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }
}
