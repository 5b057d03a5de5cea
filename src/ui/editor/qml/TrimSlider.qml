// SPDX-License-Identifier: GPL-3.0-or-later
// The output trim slider: a thin track with a fill from its middle to the thumb. It reports drags
// and arrow-key steps; the desk hands back the committed value.
import QtQuick
import Zephra.Editor

FocusScope {
    id: slider

    property alias value: rules.value
    property alias from: rules.from
    property alias to: rules.to
    property bool minimalMotion: false
    readonly property alias model: rules

    signal liveChange(real value)
    signal commit(real value)

    implicitWidth: 160
    implicitHeight: 20
    activeFocusOnTab: true

    // The range an assistive technology reads beside `value` (the names Qt looks up).
    readonly property real minimumValue: rules.from
    readonly property real maximumValue: rules.to
    readonly property real stepSize: rules.stepSize

    Accessible.role: Accessible.Slider
    Accessible.name: rules.accessibleName
    Accessible.description: rules.accessibleValue
    Accessible.focusable: true
    Accessible.onIncreaseAction: rules.accessibilityStep(1)
    Accessible.onDecreaseAction: rules.accessibilityStep(-1)

    // A value an assistive technology writes: committed within the range, as a drag would.
    function requestValue(value: real) {
        rules.requestValue(value)
    }

    Keys.onRightPressed: event => { event.accepted = rules.keyStep(1) }
    Keys.onLeftPressed: event => { event.accepted = rules.keyStep(-1) }

    TrimSliderModel {
        id: rules
        onLiveChange: value => slider.liveChange(value)
        onCommit: value => slider.commit(value)
    }

    readonly property real thumbX: rules.positionFor(rules.displayedValue, width)

    HoverHandler {
        id: hover
        onHoveredChanged: rules.isHovered = hovered
    }
    DragHandler {
        id: drag
        target: null
        dragThreshold: 0
        onCentroidChanged: if (active) rules.dragChanged(centroid.position.x, slider.width)
        onActiveChanged: if (!active) rules.dragEnded()
    }
    TapHandler {
        onPressedChanged: {
            if (pressed) {
                slider.forceActiveFocus()
                rules.dragChanged(point.position.x, slider.width)
            } else if (!drag.active) {
                rules.dragEnded()
            }
        }
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        height: 5
        radius: 2.5
        color: Qt.rgba(1, 1, 1, 0.08)
        border.width: slider.activeFocus ? 1 : 0
        border.color: Qt.rgba(0.35, 0.6, 1, 0.8)
    }
    Rectangle {
        x: slider.width / 2 - 0.5
        anchors.verticalCenter: parent.verticalCenter
        width: 1
        height: 10
        color: Qt.rgba(1, 1, 1, 0.3)
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: Math.min(slider.thumbX, slider.width / 2)
        width: Math.abs(slider.thumbX - slider.width / 2)
        height: 5
        radius: 2.5
        color: Qt.rgba(1, 1, 1, rules.fillOpacity)
    }
    Item {
        objectName: "trimThumb"
        x: slider.thumbX - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 11
        scale: rules.thumbScale
        Behavior on scale {
            enabled: !slider.minimalMotion
            NumberAnimation { duration: 130; easing.type: Easing.InOutQuad }
        }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.3)
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.96)
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.18)
        }
    }
}
