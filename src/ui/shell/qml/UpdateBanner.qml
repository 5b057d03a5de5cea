// SPDX-License-Identifier: GPL-3.0-or-later
// Announces an available update: download it, read its release notes, or skip that version.
pragma ComponentBehavior: Bound
import QtQuick
import Zephra.Kit
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Shell

Item {
    id: root

    property var store: null
    readonly property bool shouldShow: bannerModel.shouldShow
    readonly property alias model: bannerModel
    readonly property color silver: Kit.accentColor(InterfaceAccent.Silver)

    visible: shouldShow
    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 18

    UpdateBannerModel {
        id: bannerModel
        checker: root.store ? root.store.updateChecker : null
    }

    HUDCardBackground {
        anchors.fill: parent
        cornerRadius: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(root.silver.r, root.silver.g, root.silver.b, 0.22)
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
            Layout.alignment: Qt.AlignVCenter
            name: "arrow-down-circle"
            size: 16
            color: Qt.rgba(root.silver.r, root.silver.g, root.silver.b, 0.92)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            KitText {
                objectName: "updateTitle"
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
            KitText {
                Layout.fillWidth: true
                text: bannerModel.statusLine
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            Column {
                objectName: "highlightColumn"
                Layout.fillWidth: true
                Layout.topMargin: 2
                visible: bannerModel.highlights.length > 0
                spacing: 1

                Repeater {
                    model: bannerModel.highlights

                    delegate: Row {
                        id: highlightRow
                        required property string modelData
                        width: parent.width
                        spacing: 4

                        Text {
                            text: "\u2022"
                            color: Qt.rgba(root.silver.r, root.silver.g, root.silver.b, 0.85)
                            font.pixelSize: 10
                            font.bold: true
                        }
                        KitText {
                            width: parent.width - 12
                            text: highlightRow.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 10
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
        Item {
            Layout.minimumWidth: 8
        }
        ShellLinkButton {
            objectName: "whatsNewButton"
            visible: bannerModel.hasReleaseNotes
            text: qsTr("What's new")
            toolTipText: bannerModel.releaseNotesHelp
            Accessible.name: text
            onClicked: bannerModel.openReleaseNotes()
        }
        GlassTintButton {
            id: downloadButton
            objectName: "downloadButton"
            text: qsTr("Download")
            minHeight: 26
            fillOpacity: 0.3
            hoverBrightnessLift: 0.05
            contentItem: Row {
                spacing: 6
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow-down-to-line"
                    size: 10
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: downloadButton.text
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
            onClicked: bannerModel.download()
        }
        HUDIconButton {
            objectName: "skipButton"
            size: 22
            iconName: "xmark"
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: bannerModel.skipHelp
            Accessible.name: bannerModel.skipHelp
            onClicked: bannerModel.skip()
        }
    }
}
