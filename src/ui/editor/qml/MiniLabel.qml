// SPDX-License-Identifier: GPL-3.0-or-later
// A small capsule status label: the text in the accent's colour (white for a neutral accent) on a
// faint capsule of the same colour.
import QtQuick
import Zephra.Kit

Rectangle {
    id: label

    property string text
    property int accent: InterfaceAccent.Neutral

    readonly property color tone: accent === InterfaceAccent.Neutral ? "white" : Kit.accentColor(accent)

    implicitWidth: content.implicitWidth + 12
    implicitHeight: 18
    radius: height / 2
    color: Qt.alpha(tone, accent === InterfaceAccent.Neutral ? 0.055 : 0.12)

    KitText {
        id: content
        anchors.centerIn: parent
        text: label.text
        textFormat: Text.PlainText
        color: Qt.alpha(label.tone, 0.74)
        font.family: "monospace"
        font.pixelSize: 9
        font.weight: Font.Black
        font.letterSpacing: 0.6
        maximumLineCount: 1
    }
}
