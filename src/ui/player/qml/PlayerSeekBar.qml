// SPDX-License-Identifier: GPL-3.0-or-later
// The scrub bar of the deck's transport row: the played part of the current track, a thumb that
// grows while hovered or dragged, and a click or drag that seeks once, on release.
import QtQuick
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

Item {
    id: bar

    property LocalPlayerModel player: null
    property bool minimalMotion: false
    readonly property alias model: seekModel
    readonly property bool isHovered: hover.hovered
    readonly property real filledWidth: width * seekModel.shownFraction
    readonly property color silver: Kit.accentColor(InterfaceAccent.Silver)

    implicitHeight: 18
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Playback position")
    Accessible.onIncreaseAction: step(1)
    Accessible.onDecreaseAction: step(-1)

    // The shown position in seconds as an assistive technology reads a slider (the names Qt looks up).
    readonly property real value: seekModel.shownSeconds
    readonly property real minimumValue: 0
    readonly property real maximumValue: seekModel.durationSeconds
    readonly property real stepSize: 5

    // Five seconds back (-1) or forward (+1).
    function step(direction) {
        if (player)
            player.seek(player.positionSeconds + direction * stepSize)
    }

    // A position an assistive technology writes seeks there; the player keeps it within the track.
    function requestValue(value: real) {
        if (player)
            player.seek(value)
    }

    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

    PlayerSeekBarModel {
        id: seekModel
        player: bar.player
    }

    HoverHandler {
        id: hover
    }

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => seekModel.dragTo(mouse.x, width)
        onPositionChanged: (mouse) => seekModel.dragTo(mouse.x, width)
        onReleased: seekModel.endDrag()
        onCanceled: seekModel.cancelDrag()
    }

    Rectangle {
        id: track
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 5
        radius: 2.5
        color: Qt.rgba(1, 1, 1, 0.10)
    }

    Rectangle {
        objectName: "seekProgress"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, bar.filledWidth)
        height: 5
        radius: 2.5
        color: Qt.rgba(bar.silver.r, bar.silver.g, bar.silver.b, bar.isHovered || seekModel.isDragging ? 0.85 : 0.62)
    }

    Item {
        objectName: "seekThumb"
        x: bar.filledWidth - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 13
        scale: seekModel.isDragging ? 1.18 : (bar.isHovered ? 1.05 : 1)

        Behavior on scale {
            enabled: !bar.minimalMotion
            NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 1
            width: 16
            height: 12
            radius: 6
            color: Qt.rgba(0, 0, 0, 0.26)
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 1
            width: 14
            height: 10
            radius: 5
            color: Qt.rgba(1, 1, 1, 0.96)
            border.width: bar.activeFocus ? 1 : 0
            border.color: bar.silver
        }
    }
}
