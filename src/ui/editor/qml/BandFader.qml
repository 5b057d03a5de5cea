// SPDX-License-Identifier: GPL-3.0-or-later
// One band's vertical fader: gain and Q above the track, the frequency below, the AI Tune marker
// and, when the desk gives a lock action, the AI/YOU lock button (a toggle reachable by Tab). It
// reports drags and key steps; the desk decides where they go and hands the band back.
import QtQuick
import QtQuick.Controls
import Zephra.Editor

FocusScope {
    id: fader

    property alias gainDb: rules.gainDb
    property alias frequencyHz: rules.frequencyHz
    property alias q: rules.q
    property alias isDisabled: rules.isDisabled
    property alias aiRecommendationDb: rules.aiRecommendationDb
    property alias isAILocked: rules.isAILocked
    property alias aiActive: rules.aiActive
    property alias wholeDecibelSteps: rules.wholeDecibelSteps
    property bool hasLockAction: true
    property bool minimalMotion: false
    readonly property alias model: rules

    signal liveChange(real gainDb)
    signal commit(real gainDb)
    signal toggleLock()

    implicitWidth: 40
    activeFocusOnTab: rules.isFocusable
    focus: false

    // The gain as an assistive technology reads a slider's value (the names Qt looks up).
    readonly property real value: rules.displayedGain
    readonly property real minimumValue: rules.minimumGain
    readonly property real maximumValue: rules.maximumGain
    readonly property real stepSize: rules.stepSize

    Accessible.role: Accessible.Slider
    Accessible.name: rules.accessibleName
    Accessible.description: rules.accessibleDescription
    Accessible.focusable: rules.isFocusable
    Accessible.onIncreaseAction: rules.accessibilityStep(1)
    Accessible.onDecreaseAction: rules.accessibilityStep(-1)

    // A gain an assistive technology writes: committed within the range, as a drag would.
    function requestValue(value: real) {
        rules.requestGain(value)
    }

    Keys.onUpPressed: event => { event.accepted = rules.keyStep(1) }
    Keys.onDownPressed: event => { event.accepted = rules.keyStep(-1) }

    BandFaderModel {
        id: rules
        onLiveChange: gain => fader.liveChange(gain)
        onCommit: gain => fader.commit(gain)
    }

    Column {
        anchors.fill: parent
        spacing: 4

        Text {
            width: parent.width
            height: 12
            horizontalAlignment: Text.AlignHCenter
            text: rules.gainLabel
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, rules.isDragging ? 1 : 0.65)
            font.family: "monospace"
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            height: 9
            horizontalAlignment: Text.AlignHCenter
            text: rules.qLabel
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font.family: "monospace"
            font.pixelSize: 8
            font.weight: Font.Bold
        }

        Item {
            id: track
            objectName: "faderTrack"
            width: parent.width
            height: parent.height - 12 - 9 - 11 - (lock.visible ? lock.height + 4 : 0) - 12
            readonly property bool wide: hover.hovered || rules.isDragging
            readonly property real thumbY: rules.positionFor(rules.displayedGain, height)

            HoverHandler {
                id: hover
                onHoveredChanged: rules.isHovered = hovered
            }
            DragHandler {
                id: drag
                target: null
                enabled: !rules.isDisabled
                dragThreshold: 0
                onCentroidChanged: if (active) rules.dragChanged(centroid.position.y, track.height)
                onActiveChanged: if (!active) rules.dragEnded()
            }
            TapHandler {
                enabled: !rules.isDisabled
                onPressedChanged: {
                    if (pressed) {
                        fader.forceActiveFocus()
                        rules.dragChanged(point.position.y, track.height)
                    } else if (!drag.active) {
                        rules.dragEnded()
                    }
                }
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: track.wide ? 8 : 7
                height: parent.height
                radius: width / 2
                color: Qt.rgba(1, 1, 1, 0.075)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.08)
            }
            Rectangle {
                objectName: "aiMarker"
                visible: rules.hasAIRecommendation
                anchors.horizontalCenter: parent.horizontalCenter
                y: rules.positionFor(rules.hasAIRecommendation ? rules.aiRecommendationDb : 0, track.height) - height / 2
                width: 14
                height: 1.5
                radius: 0.75
                color: Qt.rgba(0.80, 0.83, 0.88, 0.85)
                Behavior on y {
                    NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: track.height / 2 - 0.5
                width: 13
                height: 1
                radius: 0.5
                color: Qt.rgba(1, 1, 1, 0.28)
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: track.wide ? 8 : 7
                y: Math.min(track.thumbY, track.height / 2)
                height: Math.abs(track.thumbY - track.height / 2)
                radius: width / 2
                color: Qt.rgba(1, 1, 1, track.wide ? 0.64 : 0.44)
            }
            Item {
                objectName: "faderThumb"
                anchors.horizontalCenter: parent.horizontalCenter
                y: track.thumbY - height / 2
                width: 20
                height: 14
                scale: rules.thumbScale
                Behavior on scale {
                    enabled: !fader.minimalMotion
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
                    anchors.centerIn: parent
                    width: 18
                    height: 12
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.96)
                    border.width: fader.activeFocus ? 1.5 : 0.5
                    border.color: fader.activeFocus ? Qt.rgba(0.35, 0.6, 1, 0.9) : Qt.rgba(0, 0, 0, 0.18)
                }
            }
        }

        Text {
            width: parent.width
            height: 11
            horizontalAlignment: Text.AlignHCenter
            text: rules.frequencyLabel
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.4
        }

        Rectangle {
            id: lock
            objectName: "lockButton"
            visible: fader.hasLockAction
            anchors.horizontalCenter: parent.horizontalCenter
            width: 30
            height: 16
            radius: 4
            opacity: rules.lockOpacity
            color: rules.isAILocked ? Qt.rgba(0.93, 0.33, 0.31, lockHover.hovered ? 0.5 : 0.38)
                                    : Qt.rgba(0.3, 0.78, 0.45, lockHover.hovered ? 0.45 : 0.32)
            border.width: activeFocus ? 1.5 : 0.5
            border.color: activeFocus ? Qt.rgba(0.35, 0.6, 1, 0.9) : Qt.rgba(1, 1, 1, 0.22)
            activeFocusOnTab: visible
            Keys.onSpacePressed: fader.toggleLock()
            Keys.onReturnPressed: fader.toggleLock()
            Accessible.role: Accessible.Button
            Accessible.name: rules.lockAccessibleName
            Accessible.description: rules.lockTooltip
            Accessible.checkable: true
            Accessible.checked: rules.isAILocked
            Accessible.focusable: visible
            Accessible.onPressAction: fader.toggleLock()
            Accessible.onToggleAction: fader.toggleLock()

            Text {
                anchors.centerIn: parent
                text: rules.lockTitle
                textFormat: Text.PlainText
                color: "white"
                font.family: "monospace"
                font.pixelSize: 8
                font.weight: Font.Black
            }
            HoverHandler {
                id: lockHover
            }
            TapHandler {
                onTapped: fader.toggleLock()
            }
            ToolTip.visible: lockHover.hovered
            ToolTip.delay: 600
            ToolTip.text: rules.lockTooltip
        }
    }
}
