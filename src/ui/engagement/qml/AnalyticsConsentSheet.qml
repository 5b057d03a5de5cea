// SPDX-License-Identifier: GPL-3.0-or-later
// The one-time question whether anonymous usage milestones may be shared. Its two buttons (Return
// shares, Escape keeps it local) are the only way out; each hands the answer to the retention
// controller, whose state then ends the sheet.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

FocusScope {
    id: sheet

    // The retention controller.
    property var retention: null
    readonly property color accent: Kit.accentColor(InterfaceAccent.Live)

    implicitWidth: 500
    implicitHeight: 410
    focus: true

    function share() {
        retention.acceptAnalytics()
    }
    function keepLocal() {
        retention.keepAnalyticsLocal()
    }

    Keys.onReturnPressed: share()
    Keys.onEnterPressed: share()
    Keys.onEscapePressed: keepLocal()
    // The sheet's popup does not hand out focus itself.
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()

    component PrivacyLine: RowLayout {
        property alias text: lineText.text
        Layout.fillWidth: true
        spacing: 8

        KitIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            name: "checkmark"
            size: 10
            color: sheet.accent
        }
        KitText {
            id: lineText
            Layout.fillWidth: true
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
        }
    }

    HUDPanelBackground {
        anchors.fill: parent
        theme: Kit.flatTheme
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 24
        spacing: 16

        KitIcon {
            name: "chart.bar.xaxis"
            size: 30
            color: sheet.accent
        }
        KitText {
            Layout.fillWidth: true
            text: qsTr("Help improve Zephra — anonymously")
            color: "white"
            font.family: "monospace"
            font.pixelSize: 24
            font.weight: Font.Black
            wrapMode: Text.WordWrap
        }
        KitText {
            Layout.fillWidth: true
            text: qsTr("You have already reached live audio. If you choose to share, Zephra sends only coarse milestones such as whether a route started and whether a five-minute listening day happened.")
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 13
            font.weight: Font.Medium
            lineHeightMode: Text.FixedHeight
            lineHeight: 19
            wrapMode: Text.WordWrap
        }
        HUDCardBackground {
            Layout.fillWidth: true
            Layout.preferredHeight: privacyLines.implicitHeight + 26
            cornerRadius: 12

            ColumnLayout {
                id: privacyLines
                anchors.fill: parent
                anchors.margins: 13
                spacing: 8

                PrivacyLine {
                    text: qsTr("No advertising ID, third-party analytics SDK, cross-app tracking, or account linkage.")
                }
                PrivacyLine {
                    text: qsTr("Turn it off or delete anonymous history from Settings at any time.")
                }
            }
        }
        RowLayout {
            spacing: 9

            GlassTintButton {
                id: shareButton
                objectName: "shareButton"
                text: qsTr("Share anonymous usage")
                minHeight: 34
                horizontalPadding: 15
                fillOpacity: 0.34
                onClicked: sheet.share()
                contentItem: Row {
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark.shield"
                        size: 14
                        color: "white"
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: shareButton.text
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
            GlassTintButton {
                id: keepButton
                objectName: "keepLocalButton"
                text: qsTr("Keep it local")
                minHeight: 34
                horizontalPadding: 14
                fillOpacity: 0.28
                onClicked: sheet.keepLocal()
                contentItem: Row {
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "internaldrive"
                        size: 14
                        color: "white"
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: keepButton.text
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
