// SPDX-License-Identifier: GPL-3.0-or-later
// The heading of a settings card: a small symbol and the card's title in spaced capitals.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

RowLayout {
    id: root

    property string title
    property string icon

    spacing: 6

    KitIcon {
        name: root.icon
        size: 11
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    KitText {
        text: root.title
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.55)
        maximumLineCount: 1
        font.family: "monospace"
        font.pixelSize: 10
        font.weight: Font.Black
        font.letterSpacing: 1.2
    }
}
