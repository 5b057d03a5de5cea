// SPDX-License-Identifier: GPL-3.0-or-later
// One choice of a settings drop-down list: its title, and a check mark when it is the current one.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit

T.ItemDelegate {
    id: choice

    // The entry: its title and whether it is checked.
    required property var modelData

    objectName: "menuChoice"
    text: choice.modelData.title
    implicitWidth: choiceRow.implicitWidth + 20
    implicitHeight: 26
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: choice.modelData.checked === true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 6
        color: choice.hovered || choice.activeFocus ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    contentItem: RowLayout {
        id: choiceRow
        spacing: 8
        Text {
            Layout.leftMargin: 10
            Layout.fillWidth: true
            text: choice.text
            textFormat: Text.PlainText
            color: "white"
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: Font.Medium
        }
        KitIcon {
            Layout.rightMargin: 10
            name: "checkmark"
            size: 11
            color: "white"
            opacity: choice.modelData.checked === true ? 1 : 0
        }
    }
}
