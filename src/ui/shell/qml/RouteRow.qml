// SPDX-License-Identifier: GPL-3.0-or-later
// One route of the patchbay: state rail, badge, name, subtitle and chips, the last start error,
// the input and output meters, and the route's controls. It changes nothing itself: the list
// decides what its signals do and selects the route when the row is clicked.
import QtQuick
import QtQuick.Controls
import Zephra.Kit
import Zephra.Shell
import Zephra.Store

Item {
    id: row

    property string routeID
    property string displayName
    property string bundleID
    property string health: "idle"
    property string captureMode: "stereoFallback"
    property int channelCount: 2
    property string activationMode: "off"
    property bool isSelected: false
    property bool isRunning: false
    property bool isCeilingActive: false
    property string errorMessage
    // The route's RouteMeterModel (the store's shared silent one when it has none).
    property RouteMeterModel meter
    // Application routes show Off / Auto / On; the player route a start/stop button.
    property bool showsActivation: true
    property bool minimalMotion: false

    signal toggleAudio()
    signal remove()
    signal activationPicked(string mode)

    readonly property color accentColor: Kit.accentColor(rules.stateAccent)
    readonly property bool hovered: hover.hovered

    RouteRowModel {
        id: rules
        bundleID: row.bundleID
        displayName: row.displayName
        health: row.health
        captureMode: row.captureMode
        channelCount: row.channelCount
        activationMode: row.activationMode
        isRunning: row.isRunning
        isSelected: row.isSelected
        isCeilingActive: row.isCeilingActive
        errorMessage: row.errorMessage
    }

    implicitWidth: 286
    implicitHeight: layout.implicitHeight + 16

    // A screen reader meets the row as one item of the patchbay, named after its application; its
    // description reads what the row shows under the name: the app, its state chips and its error.
    Accessible.role: Accessible.ListItem
    Accessible.name: row.displayName
    Accessible.description: rules.accessibleDescription
    Accessible.selectable: true
    Accessible.selected: row.isSelected
    scale: hovered && !isSelected ? 1.006 : 1
    Behavior on scale {
        enabled: !row.minimalMotion
        NumberAnimation { duration: 140; easing.type: Easing.InOutQuad }
    }

    HoverHandler {
        id: hover
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 12
        color: row.isSelected ? Qt.alpha(row.accentColor, 0.11) : Qt.rgba(1, 1, 1, row.hovered ? 0.038 : 0.012)
        border.width: 1
        border.color: row.isSelected ? Qt.alpha(row.accentColor, 0.4) : Qt.rgba(1, 1, 1, row.hovered ? 0.16 : 0.07)
        Behavior on color {
            enabled: !row.minimalMotion
            ColorAnimation { duration: 140 }
        }
    }

    Row {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 7
        anchors.rightMargin: 8
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 9

        // State rail.
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 50
            Rectangle {
                anchors.fill: parent
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.1)
            }
            Rectangle {
                objectName: "stateRail"
                anchors.bottom: parent.bottom
                width: 3
                height: rules.railHeight
                radius: 1.5
                color: Qt.alpha(row.accentColor, rules.railOpacity)
                Behavior on height {
                    enabled: !row.minimalMotion
                    SpringAnimation { spring: 6; damping: 0.87; epsilon: 0.25 }
                }
            }
        }

        // Badge.
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 36
            radius: 9
            color: Qt.rgba(1, 1, 1, row.isSelected ? 0.12 : 0.065)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, row.isSelected ? 0.34 : 0.18)
            Text {
                anchors.centerIn: parent
                text: rules.badgeText
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.88)
                font.pixelSize: 13
                font.weight: Font.Black
                font.family: "monospace"
            }
        }

        // Name, subtitle, chips and the error line.
        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            width: layout.width - 3 - 28 - actions.width - 4 * layout.spacing
            spacing: 5

            Row {
                width: parent.width
                spacing: 6
                Text {
                    width: Math.min(implicitWidth, parent.width - (ceilChip.visible ? ceilChip.width + 6 : 0))
                    text: row.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, row.isSelected ? 0.98 : 0.88)
                    font.pixelSize: 13
                    font.bold: true
                }
                StatusChip {
                    id: ceilChip
                    objectName: "ceilChip"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.isCeilingActive
                    text: rules.ceilingChipText
                    accentColor: Kit.accentColor(InterfaceAccent.Neutral)
                    emphasized: true
                }
            }
            Text {
                width: parent.width
                text: rules.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 9
                font.weight: Font.Medium
                font.family: "monospace"
            }
            // Chips wrap rather than cut: a narrow row shows each one whole.
            Flow {
                width: parent.width
                spacing: 5
                StatusChip {
                    objectName: "stateChip"
                    text: rules.stateChipText
                    accentColor: row.accentColor
                    emphasized: rules.stateChipEmphasized
                }
                StatusChip {
                    visible: rules.showsFallbackChip
                    text: rules.fallbackChipText
                    accentColor: Kit.accentColor(InterfaceAccent.Fallback)
                    emphasized: true
                }
            }
            Text {
                visible: row.errorMessage !== ""
                width: parent.width
                topPadding: 3
                bottomPadding: 3
                text: rules.errorLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.alpha(Kit.accentColor(InterfaceAccent.Error), 0.92)
                font.pixelSize: 9
                font.weight: Font.Black
                font.family: "monospace"
                font.letterSpacing: 0.5
            }
        }

        // Meters above the controls.
        Column {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                MeterColumn {
                    label: "I"
                    level: row.meter ? row.meter.inputLevel : 0
                }
                MeterColumn {
                    label: "O"
                    level: row.meter ? row.meter.outputLevel : 0
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                ActivationTriToggle {
                    objectName: "activationToggle"
                    visible: row.showsActivation
                    anchors.verticalCenter: parent.verticalCenter
                    rowModel: rules
                    minimalMotion: row.minimalMotion
                    onPicked: mode => row.activationPicked(mode)
                }
                HUDIconButton {
                    objectName: "playStopButton"
                    visible: !row.showsActivation
                    // Hidden where the activation control stands in for it: not offered to a screen reader either.
                    Accessible.ignored: !visible
                    anchors.verticalCenter: parent.verticalCenter
                    size: 19
                    isActive: row.isRunning
                    iconName: rules.playStopIcon
                    Accessible.name: rules.playStopTooltip
                    ToolTip.visible: hovered
                    ToolTip.text: rules.playStopTooltip
                    onClicked: row.toggleAudio()
                }
                HUDIconButton {
                    objectName: "removeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    size: 19
                    iconName: "xmark"
                    Accessible.name: qsTr("Remove this route")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Remove this route")
                    onClicked: row.remove()
                }
            }
        }
    }
}
