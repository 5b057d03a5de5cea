// SPDX-License-Identifier: GPL-3.0-or-later
// The first row of the main window: the capture status in the middle of the free space, then the
// activity light, the feedback and settings buttons, and the EQ/community switch.
pragma ComponentBehavior: Bound
import QtQuick
import Zephra.Kit
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Shell

Item {
    id: bar

    property var store: null
    readonly property alias model: topBarModel
    readonly property color liveAccent: Kit.accentColor(InterfaceAccent.Live)

    signal feedbackRequested
    signal settingsRequested

    implicitHeight: 42
    implicitWidth: row.implicitWidth + 28

    TopBarModel {
        id: topBarModel
        liveCount: bar.store ? bar.store.liveRouteIDs.length : 0
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 12

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 6
        }

        HUDSurfaceBackground {
            objectName: "statusCluster"
            implicitWidth: capturePill.implicitWidth + 10
            implicitHeight: 28
            depth: HUDSurfaceDepth.Row // qmllint disable type
            cornerRadius: 12

            TopBarStatusPill {
                id: capturePill
                objectName: "capturePill"
                anchors.centerIn: parent
                iconName: "capture"
                label: topBarModel.captureLabel
                value: topBarModel.captureValue
                isOn: topBarModel.captureIsOn
                accent: bar.liveAccent
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 6
        }

        Row {
            spacing: 7

            ShortcutActivityLight {
                store: bar.store
            }
            HUDIconButton {
                objectName: "feedbackButton"
                size: 24
                iconName: "feedback"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Review Zephra or send a grievance — straight to the developer")
                Accessible.name: qsTr("Review and send feedback")
                onClicked: bar.feedbackRequested()
            }
            HUDIconButton {
                objectName: "settingsButton"
                size: 24
                iconName: "settings"
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Settings — accessibility, themes, and the welcome tour")
                Accessible.name: qsTr("Open settings")
                onClicked: bar.settingsRequested()
            }
        }

        Rectangle {
            objectName: "viewModeToggle"
            implicitWidth: segments.implicitWidth + 4
            implicitHeight: 24
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.06)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.14)

            Row {
                id: segments
                anchors.centerIn: parent
                spacing: 2

                Repeater {
                    model: topBarModel.viewModes

                    delegate: ViewModeSegment {
                        required property var modelData
                        objectName: "viewMode_" + modelData.mode
                        mode: modelData.mode
                        label: modelData.label
                        iconName: modelData.icon
                        isSelected: bar.store !== null && bar.store.viewMode === mode
                        onClicked: bar.store.viewMode = mode
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 0.5
        color: Qt.rgba(1, 1, 1, 0.08)
    }
}
