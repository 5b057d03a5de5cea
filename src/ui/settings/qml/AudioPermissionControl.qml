// SPDX-License-Identifier: GPL-3.0-or-later
// The system-audio-recording permission row: the last known answer and the one action that fits
// it. `probed` reports every answer of its own probes.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

RowLayout {
    id: root

    property var store: null
    readonly property AudioPermissionControlModel model: controlModel
    signal probed(string status)

    spacing: 10

    AudioPermissionControlModel {
        id: controlModel
        permission: root.store ? root.store.capturePermission : null
        onProbed: (status) => root.probed(status)
    }

    RowLayout {
        objectName: "permissionStatus"
        spacing: 6
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTr("System audio recording permission")
        Accessible.description: controlModel.statusLabel

        KitIcon {
            name: controlModel.statusIcon
            size: 11
            color: controlModel.statusColor
        }
        Text {
            objectName: "permissionStatusLabel"
            text: controlModel.statusLabel
            textFormat: Text.PlainText
            color: controlModel.statusColor
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 0.5
        }
    }

    GlassTintButton {
        objectName: "openSystemSettingsButton"
        visible: controlModel.showsOpenSettingsButton
        text: qsTr("Open the desktop's settings")
        minHeight: 26
        horizontalPadding: 12
        fillOpacity: 0.26
        hoverBrightnessLift: 0.05
        activeFocusOnTab: true
        onClicked: controlModel.openSystemSettings()
    }
    GlassTintButton {
        objectName: "recheckButton"
        visible: controlModel.showsRecheckButton
        text: qsTr("Re-check")
        minHeight: 26
        horizontalPadding: 10
        fillOpacity: 0.16
        hoverBrightnessLift: 0.04
        activeFocusOnTab: true
        onClicked: controlModel.request()
    }
    TourActionButton {
        objectName: "allowAudioButton"
        visible: controlModel.showsAllowButton
        text: qsTr("Allow audio access")
        iconName: "waveform.badge.mic"
        fontSize: 11
        minHeight: 26
        horizontalPadding: 12
        expandsHorizontally: false
        fillOpacity: 0.30
        hoverBrightnessLift: 0.06
        onClicked: controlModel.request()
    }
}
