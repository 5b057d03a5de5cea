// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the user that saved data could not be read or that changes are not being kept, and where the
// original of a damaged file was kept.
import QtQuick
import Zephra.Kit
import QtQuick.Layouts
import Zephra.Shell

Item {
    id: root

    property var store: null
    readonly property bool shouldShow: bannerModel.shouldShow
    readonly property alias model: bannerModel

    visible: shouldShow
    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 18

    Accessible.role: Accessible.AlertMessage
    Accessible.name: bannerModel.title
    Accessible.description: bannerModel.details.join(" ") // qmllint disable type

    StorageBannerModel {
        id: bannerModel
        store: root.store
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
            Layout.alignment: Qt.AlignTop
            name: "internaldrive"
            size: 16
            color: bannerModel.changesLost ? Qt.rgba(1, 0.58, 0, 0.95) : Qt.rgba(1, 1, 1, 0.7)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "storageTitle"
                Layout.fillWidth: true
                text: bannerModel.title
                textFormat: Text.PlainText
                color: "white"
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: 13
                font.weight: Font.Black
                font.letterSpacing: 0.4
            }
            Repeater {
                model: bannerModel.details

                delegate: Text {
                    required property string modelData
                    Layout.fillWidth: true
                    text: modelData
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
        Item {
            Layout.minimumWidth: 8
        }
        ShellLinkButton {
            objectName: "storageDismissButton"
            visible: !bannerModel.changesLost
            text: qsTr("Dismiss")
            toolTipText: qsTr("Hide this notice until something else goes wrong")
            Accessible.name: text
            onClicked: bannerModel.dismiss()
        }
    }
}
