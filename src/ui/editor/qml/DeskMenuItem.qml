// SPDX-License-Identifier: GPL-3.0-or-later
// One entry of a desk menu: its text, a checkmark when it is the current choice, or an arrow when it
// opens a submenu. With `isTitle` it is a section heading that cannot be chosen.
import QtQuick
import QtQuick.Templates as T
import Zephra.Kit

T.MenuItem {
    id: item

    property bool isTitle: false
    // The current choice: drawn with a checkmark.
    property bool isCurrent: false

    implicitWidth: content.implicitWidth + leftPadding + rightPadding
    implicitHeight: isTitle ? 22 : 26
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: !isTitle
    enabled: !isTitle
    Accessible.name: text
    Accessible.checkable: !isTitle && subMenu === null
    Accessible.checked: isCurrent

    contentItem: Item {
        id: content
        implicitWidth: label.implicitWidth + 36
        Text {
            id: label
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            color: item.isTitle ? Qt.rgba(1, 1, 1, 0.45) : "white"
            font.pixelSize: item.isTitle ? 10 : 12
            font.weight: item.isTitle ? Font.DemiBold : Font.Normal
        }
        KitIcon {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.isCurrent || item.subMenu !== null
            name: item.subMenu !== null ? "chevron.down" : "checkmark"
            rotation: item.subMenu !== null ? -90 : 0
            size: 11
            color: "white"
        }
    }

    background: Rectangle {
        radius: 6
        color: item.highlighted && !item.isTitle ? Qt.rgba(0.3, 0.5, 0.95, 0.55) : "transparent"
    }
}
