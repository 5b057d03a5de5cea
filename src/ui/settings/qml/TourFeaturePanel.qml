// SPDX-License-Identifier: GPL-3.0-or-later
// An information panel of the guided setup: a teal symbol beside a bold title and a wrapping detail,
// on a card.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

Item {
    id: root

    property string icon
    property string title
    property string detail

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 24

    HUDCardBackground {
        anchors.fill: parent
        cornerRadius: 11
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        Item {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignTop
            KitIcon {
                anchors.centerIn: parent
                name: root.icon
                size: 15
                color: Qt.rgba(0.47, 0.78, 0.70, 0.85)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3
            KitText {
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            KitText {
                Layout.fillWidth: true
                text: root.detail
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
    }
}
