// SPDX-License-Identifier: GPL-3.0-or-later
// One segment of the EQ/community switch: the mode's icon and label on a capsule lit when selected.
import QtQuick
import Zephra.Kit
import QtQuick.Templates as T

T.AbstractButton {
    id: segment

    property string mode
    property string label
    property string iconName
    property bool isSelected: false

    text: label
    implicitWidth: content.implicitWidth + 16
    implicitHeight: 20
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isSelected

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, segment.isSelected ? 0.14 : 0)
        border.width: segment.visualFocus ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.6)
    }
    contentItem: Item {
        implicitWidth: content.implicitWidth
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 5

            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: segment.iconName
                size: 10
                color: Qt.rgba(1, 1, 1, segment.isSelected ? 0.95 : 0.55)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: segment.label
                color: Qt.rgba(1, 1, 1, segment.isSelected ? 0.95 : 0.55)
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Black
                font.letterSpacing: 0.6
            }
        }
    }
}
