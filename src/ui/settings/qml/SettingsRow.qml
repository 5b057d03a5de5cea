// SPDX-License-Identifier: GPL-3.0-or-later
// A switch row of the settings panel: a title with its detail below, and the switch on the right.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

RowLayout {
    id: row

    property string title
    property string detail
    property string accessibleName: title
    property bool isOn: false
    signal flipped(bool on)

    Layout.fillWidth: true
    spacing: 10

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 2
        KitText {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            color: "white"
            wrapMode: Text.WordWrap
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        KitText {
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    Item {
        Layout.minimumWidth: 10
    }

    SettingsSwitch {
        objectName: "rowSwitch"
        Layout.alignment: Qt.AlignTop
        isOn: row.isOn
        Accessible.name: row.accessibleName
        onFlipped: on => row.flipped(on)
    }
}
