// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder shown while audio capture is refused, with a way to check again.
import QtQuick
import Zephra.Kit
import QtQuick.Layouts
import Zephra.Shell

Item {
    id: root

    property var store: null
    readonly property bool shouldShow: bannerModel.shouldShow

    visible: shouldShow
    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 18

    Accessible.role: Accessible.AlertMessage
    Accessible.name: qsTr("PipeWire refused audio capture. Zephra does not work without it.")

    PermissionBannerModel {
        id: bannerModel
        permissionStatus: root.store ? root.store.capturePermission.status : ""
    }

    HUDCardBackground {
        anchors.fill: parent
        cornerRadius: 12
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 10

        KitIcon {
            name: "waveform-slash"
            size: 16
            color: Qt.rgba(1, 0.58, 0, 0.95)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            KitText {
                Layout.fillWidth: true
                text: qsTr("Zephra can't hear your apps — PipeWire refused audio capture")
                color: "white"
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: 13
                font.weight: Font.Black
                font.letterSpacing: 0.4
            }
            KitText {
                Layout.fillWidth: true
                text: qsTr("Routes can't capture audio until PipeWire lets Zephra add its capture streams — check that PipeWire and WirePlumber run in your session. Only the player deck keeps working.")
                color: Qt.rgba(1, 1, 1, 0.6)
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
            }
        }
        Item {
            Layout.minimumWidth: 8
        }
        ShellLinkButton {
            objectName: "checkAgainButton"
            text: qsTr("Check again")
            toolTipText: qsTr("Check again whether PipeWire allows audio capture")
            Accessible.name: text
            onClicked: root.store.capturePermission.request()
        }
    }
}
