// SPDX-License-Identifier: GPL-3.0-or-later
// The capsule label of the tone desk's menus and buttons: an optional accent dot, a symbol, the
// text, an optional badge and an optional chevron. It has no action of its own.
import QtQuick
import Zephra.Kit

Rectangle {
    id: chip

    property string iconName
    property string text
    property string badge
    property bool showChevron: true
    property color accentDot: "transparent"
    // Brighter while the control around it is hovered or focused.
    property bool highlighted: false

    implicitWidth: content.implicitWidth + 16
    implicitHeight: 22
    radius: height / 2
    color: Qt.rgba(1, 1, 1, highlighted ? 0.2 : 0.13)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, highlighted ? 0.4 : 0.24)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.accentDot.a > 0
            width: 5
            height: 5
            radius: 2.5
            color: Qt.alpha(chip.accentDot, 0.92)
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.iconName
            size: 10
            color: Qt.rgba(1, 1, 1, 0.95)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.95)
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.8
            maximumLineCount: 1
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.badge.length > 0
            text: chip.badge
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.65)
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Bold
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.showChevron
            name: "chevron.down"
            size: 9
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }
}
