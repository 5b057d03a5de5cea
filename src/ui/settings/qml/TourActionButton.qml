// SPDX-License-Identifier: GPL-3.0-or-later
// A glass button of the guided setup with a symbol before its title; it expands to the width it is
// offered unless told otherwise.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

GlassTintButton {
    id: control

    property string iconName
    property int fontSize: 12

    minHeight: 34
    expandsHorizontally: true
    fillOpacity: 0.28
    hoverBrightnessLift: 0.05
    activeFocusOnTab: true

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        RowLayout {
            id: label
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 6
            KitIcon {
                visible: control.iconName !== ""
                name: control.iconName
                size: control.fontSize
                color: "white"
            }
            Text {
                Layout.fillWidth: true
                text: control.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.pixelSize: control.fontSize
                font.weight: Font.DemiBold
            }
        }
    }
}
