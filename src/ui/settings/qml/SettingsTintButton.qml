// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's text button: the kit's tinted capsule with a small symbol before its text.
import QtQuick
import Zephra.Kit

GlassTintButton {
    id: control

    property string iconName
    property int textPixelSize: 11

    activeFocusOnTab: true

    contentItem: Row {
        spacing: 6
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== ""
            name: control.iconName
            size: 10
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            color: "white"
            maximumLineCount: 1
            font.pixelSize: control.textPixelSize
            font.weight: Font.DemiBold
        }
    }
}
