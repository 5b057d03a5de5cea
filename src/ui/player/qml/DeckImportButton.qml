// SPDX-License-Identifier: GPL-3.0-or-later
// A header button of the deck that brings music in: a symbol and a small-caps label on tinted glass.
import QtQuick
import QtQuick.Controls
import Zephra.Kit

GlassTintButton {
    id: button

    property string iconName
    property string help

    minHeight: 24
    horizontalPadding: 10
    fillOpacity: 0.22
    hoverBrightnessLift: 0.05
    Accessible.description: help
    ToolTip.text: help
    ToolTip.visible: hovered
    ToolTip.delay: 600

    contentItem: Row {
        spacing: 5
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            size: 10
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.8
        }
    }
}
