// SPDX-License-Identifier: GPL-3.0-or-later
// The correction profile picker's notice that a search or filter found nothing.
import QtQuick
import Zephra.Kit

KitText {
    textFormat: Text.PlainText
    color: Qt.rgba(1, 1, 1, 0.55)
    font.pixelSize: 12
    font.weight: Font.Medium
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
}
