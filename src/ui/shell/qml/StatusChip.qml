// SPDX-License-Identifier: GPL-3.0-or-later
// A small capsule with a dot and an upper-case word: a route's state, "fallback" or "ceil".
import QtQuick

Rectangle {
    id: chip

    property string text
    property color accentColor: "white"
    property bool emphasized: false

    readonly property color foreground: emphasized ? Qt.alpha(accentColor, 0.92) : Qt.rgba(1, 1, 1, 0.56)

    implicitWidth: content.implicitWidth + 10
    implicitHeight: 14
    radius: height / 2
    color: emphasized ? Qt.alpha(accentColor, 0.14) : Qt.rgba(1, 1, 1, 0.035)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: 4
            radius: 2
            color: chip.emphasized ? Qt.alpha(chip.accentColor, 0.92) : Qt.rgba(1, 1, 1, 0.36)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text.toUpperCase()
            textFormat: Text.PlainText
            color: chip.foreground
            font.pixelSize: 8
            font.weight: Font.Black
            font.family: "monospace"
            font.letterSpacing: 0.6
        }
    }
}
