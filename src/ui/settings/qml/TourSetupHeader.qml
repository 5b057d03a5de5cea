// SPDX-License-Identifier: GPL-3.0-or-later
// The heading of every stage of the guided setup: a kicker in the teal accent, a large title and a
// detail paragraph, all wrapping as far as they need.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

ColumnLayout {
    id: root

    property string kicker
    property string title
    property string detail

    spacing: 7

    KitText {
        Layout.fillWidth: true
        text: root.kicker
        textFormat: Text.PlainText
        color: Qt.rgba(0.47, 0.78, 0.70, 0.9)
        font.family: "monospace"
        font.pixelSize: 10
        font.weight: Font.Black
        font.letterSpacing: 1.3
    }
    KitText {
        Layout.fillWidth: true
        text: root.title
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: "white"
        font.family: "monospace"
        font.pixelSize: 25
        font.weight: Font.Black
    }
    KitText {
        Layout.fillWidth: true
        text: root.detail
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        lineHeightMode: Text.FixedHeight
        lineHeight: 19
        color: Qt.rgba(1, 1, 1, 0.62)
        font.pixelSize: 13
        font.weight: Font.Medium
    }
}
