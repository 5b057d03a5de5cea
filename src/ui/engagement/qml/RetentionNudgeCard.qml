// SPDX-License-Identifier: GPL-3.0-or-later
// The floating card of the current nudge: its symbol, title and detail, and three answers. Each
// press reports once; the card stays until the retention controller's state removes it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Engagement

Item {
    id: card

    // The nudge's raw name.
    property string nudge
    readonly property alias model: cardModel

    signal openRequested()
    signal laterRequested()
    signal neverRequested()

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 28
    width: 360
    height: implicitHeight

    NudgeCardModel {
        id: cardModel
        nudge: card.nudge
    }

    // The shadow below the card: black at 0.42 spread over about 22 points, 10 points down.
    Repeater {
        model: 6
        Rectangle {
            required property int index
            readonly property real spread: 4 * (index + 1)
            x: -spread / 2
            y: 10 - spread / 2
            width: card.width + spread
            height: card.height + spread
            radius: 14 + spread / 2
            color: Qt.rgba(0, 0, 0, 0.42 / 6)
        }
    }

    RetentionNudgeBackground {
        anchors.fill: parent
        cornerRadius: 14
    }

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Item {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 22
                Layout.alignment: Qt.AlignTop
                KitIcon {
                    objectName: "nudgeIcon"
                    anchors.centerIn: parent
                    name: cardModel.iconName
                    size: 17
                    color: Kit.accentColor(InterfaceAccent.Live)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 3

                KitText {
                    objectName: "nudgeTitle"
                    Layout.fillWidth: true
                    text: cardModel.title
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.Black
                    wrapMode: Text.WordWrap
                }
                KitText {
                    objectName: "nudgeDetail"
                    Layout.fillWidth: true
                    text: cardModel.detail
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                }
            }
        }
        RowLayout {
            spacing: 7

            GlassTintButton {
                objectName: "showMeButton"
                text: qsTr("Show me")
                minHeight: 27
                horizontalPadding: 11
                fillOpacity: 0.3
                onClicked: card.openRequested()
            }
            GlassTintButton {
                objectName: "notNowButton"
                text: qsTr("Not now")
                minHeight: 27
                horizontalPadding: 10
                fillOpacity: 0.28
                onClicked: card.laterRequested()
            }
            GlassTintButton {
                objectName: "neverButton"
                text: qsTr("Don't show again")
                minHeight: 27
                horizontalPadding: 10
                fillOpacity: 0.16
                onClicked: card.neverRequested()
            }
        }
    }
}
