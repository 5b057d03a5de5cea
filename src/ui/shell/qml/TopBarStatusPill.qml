// SPDX-License-Identifier: GPL-3.0-or-later
// One status pill of the top bar: an icon over a label line and a value line, lit in its accent
// while on.
import QtQuick
import Zephra.Kit

Rectangle {
    id: pill

    property string iconName
    property string label
    property string value
    property bool isOn: false
    property color accent: "white"

    implicitWidth: content.implicitWidth + 16
    implicitHeight: 24
    radius: 9
    color: isOn ? Qt.rgba(accent.r, accent.g, accent.b, 0.11) : Qt.rgba(1, 1, 1, 0.025)

    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.iconName
            size: 11
            color: pill.isOn ? Qt.rgba(pill.accent.r, pill.accent.g, pill.accent.b, 0.95) : Qt.rgba(1, 1, 1, 0.4)
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: -1

            Text {
                text: pill.label
                color: Qt.rgba(1, 1, 1, 0.55)
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Black
                font.letterSpacing: 0.6
            }
            Text {
                text: pill.value
                textFormat: Text.PlainText
                color: pill.isOn ? Qt.rgba(pill.accent.r, pill.accent.g, pill.accent.b, 0.92) : Qt.rgba(1, 1, 1, 0.62)
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.5
            }
        }
    }
}
