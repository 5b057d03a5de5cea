// SPDX-License-Identifier: GPL-3.0-or-later
// The shared round icon button: a circle of `size` with a symbol of the icon set, stronger while
// `isActive` (an open panel, for example). Callers give it an accessible name.
import QtQuick
import QtQuick.Templates as T
import Zephra.Kit

T.Button {
    id: control

    property real size: 22
    property bool isActive: false
    property string iconName

    readonly property real backgroundOpacity: isActive ? (hovered ? 0.16 : 0.12) : (hovered ? 0.08 : 0.045)
    readonly property real borderOpacity: isActive ? 0.34 : (hovered ? 0.22 : 0.14)
    readonly property real iconOpacity: isActive ? 1 : 0.78
    readonly property real targetScale: pressed ? 0.985 : (hovered ? 1.04 : 1)

    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: size
    implicitHeight: size
    scale: targetScale
    opacity: enabled ? 1 : 0.4

    Behavior on scale {
        NumberAnimation { duration: control.pressed ? 120 : 140; easing.type: Easing.InOutQuad }
    }

    contentItem: Item {
        KitIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: Math.max(10, Math.round(control.size * 0.5))
            color: Qt.rgba(1, 1, 1, control.iconOpacity)
        }
    }

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(1, 1, 1, control.backgroundOpacity)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, control.visualFocus ? 0.6 : control.borderOpacity)

        Behavior on color {
            ColorAnimation { duration: 140; easing.type: Easing.InOutQuad }
        }
        Behavior on border.color {
            ColorAnimation { duration: 140; easing.type: Easing.InOutQuad }
        }
    }
}
