// SPDX-License-Identifier: GPL-3.0-or-later
// The small capitals over a section of the correction profile picker.
import QtQuick
import Zephra.Kit

KitText {
    textFormat: Text.PlainText
    color: Qt.rgba(1, 1, 1, 0.45)
    font.pixelSize: 9
    font.weight: Font.Black
    font.family: "monospace"
    font.letterSpacing: 1.2
}
