// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line name field of the naming sheets: plain text on a faint rounded plate, with a
// placeholder while empty, the focus ring while it takes the keys. Return submits through `accepted`.
import QtQuick
import QtQuick.Templates as T
import Zephra.Kit

T.TextField {
    id: field

    implicitWidth: 200
    implicitHeight: 30
    leftPadding: 10
    rightPadding: 10
    verticalAlignment: TextInput.AlignVCenter
    color: "white"
    selectionColor: Qt.rgba(0.47, 0.78, 0.70, 0.45)
    selectedTextColor: "white"
    placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
    font.pixelSize: 13
    font.weight: Font.Medium
    selectByMouse: true
    activeFocusOnTab: true
    Accessible.name: placeholderText

    Text {
        x: field.leftPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height
        verticalAlignment: Text.AlignVCenter
        visible: field.text.length === 0 && !field.preeditText
        text: field.placeholderText
        textFormat: Text.PlainText
        color: field.placeholderTextColor
        font: field.font
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.12)

        KitFocusRing {
            shown: field.activeFocus
            radius: parent.radius
        }
    }
}
