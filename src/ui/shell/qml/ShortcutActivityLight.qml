// SPDX-License-Identifier: GPL-3.0-or-later
// The activity light of the top bar: it lights up and shows what a shortcut just did, then
// glows as a dot, then goes dark. It sits in a fixed 128 × 24 slot and opens leftwards.
import QtQuick
import Zephra.Kit
import QtQuick.Controls
import Zephra.Shell

Item {
    id: root

    property var store: null
    readonly property alias model: light
    readonly property color liveAccent: Kit.accentColor(InterfaceAccent.Live)

    implicitWidth: 128
    implicitHeight: 24

    Accessible.role: Accessible.Indicator
    Accessible.name: qsTr("Shortcut and on-device model activity indicator")
    Accessible.description: light.accessibleValue

    ShortcutActivityLightModel {
        id: light
        activityLabel: root.store ? root.store.shortcutActivityLabel : ""
    }

    // The count found when the light appears is its starting point; only later changes pulse.
    Binding {
        target: light
        property: "pulseCount"
        value: root.store ? root.store.shortcutPulseCount : 0
        when: root.store !== null
    }

    Rectangle {
        id: capsule
        objectName: "activityCapsule"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: light.isOpen ? 128 : 24
        height: 24
        radius: height / 2
        clip: true
        color: light.isLit ? Qt.rgba(root.liveAccent.r, root.liveAccent.g, root.liveAccent.b, 0.16) : "transparent"
        border.width: 0.5
        border.color: light.isLit ? Qt.rgba(root.liveAccent.r, root.liveAccent.g, root.liveAccent.b, 0.55) : Qt.rgba(1, 1, 1, 0.14)

        Behavior on width {
            NumberAnimation { duration: 420; easing.type: Easing.OutCubic }
        }
        Behavior on color {
            ColorAnimation { duration: 420 }
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: light.isOpen ? 9 : (capsule.width - icon.width) / 2
            width: capsule.width - x - (light.isOpen ? 9 : 0)
            spacing: 5

            KitIcon {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: "waveform"
                size: 11
                color: light.isLit ? root.liveAccent : Qt.rgba(1, 1, 1, 0.35)
            }
            Text {
                objectName: "activityText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - icon.width - parent.spacing)
                visible: opacity > 0
                opacity: light.isOpen ? 1 : 0
                text: light.shownText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(root.liveAccent.r, root.liveAccent.g, root.liveAccent.b, 0.95)
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.3

                Behavior on opacity {
                    NumberAnimation { duration: 250 }
                }
            }
        }

        HoverHandler {
            id: hover
            onHoveredChanged: light.isHovering = hovered
        }

        ToolTip.visible: hover.hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Shortcut activity — lights green and shows what's being done whenever a shortcut command lands or the on-device model polishes the curve. While it glows, hover to re-read the last action.")
    }
}
