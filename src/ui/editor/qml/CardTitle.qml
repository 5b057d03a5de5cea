// SPDX-License-Identifier: GPL-3.0-or-later
// The title row of an editor card: a symbol and a small upper-case title in the secondary colour.
import QtQuick
import Zephra.Kit

Row {
    id: title

    property string text
    property string iconName

    spacing: 6

    KitIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: title.iconName
        size: 11
        color: Qt.rgba(1, 1, 1, 0.55)
    }
    KitText {
        anchors.verticalCenter: parent.verticalCenter
        text: title.text
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.55)
        font.family: "monospace"
        font.pixelSize: 10
        font.weight: Font.Black
        font.letterSpacing: 1.2
        maximumLineCount: 1
    }
}
