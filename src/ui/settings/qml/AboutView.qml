// SPDX-License-Identifier: GPL-3.0-or-later
// The about window's page: a hero card that names the application, the privacy and security
// statements, and one card per licence notice with its full licence text.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

Item {
    id: root

    AboutViewModel {
        id: content
    }

    component Capsule: Rectangle {
        property string text
        implicitWidth: capsuleLabel.implicitWidth + 14
        implicitHeight: 19
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.055)
        KitText {
            id: capsuleLabel
            anchors.centerIn: parent
            text: parent.text.toUpperCase()
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.68)
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.7
        }
    }

    component SectionTitle: RowLayout {
        property string title
        property string icon
        spacing: 7
        KitIcon {
            name: parent.icon
            size: 12
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        KitText {
            text: parent.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 1.0
        }
    }

    component CardBackground: Rectangle {
        radius: 15
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.075)
    }

    HUDPanelBackground {
        anchors.fill: parent
        theme: Kit.flatTheme
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            width: scroller.availableWidth
            spacing: 16

            Item {
                Layout.preferredHeight: 0
            }

            // Hero card.
            Rectangle {
                objectName: "heroCard"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: hero.implicitHeight + 36
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.048)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.085)

                Rectangle {
                    x: 18
                    y: 1
                    width: 52
                    height: 2
                    radius: 1
                    color: Qt.rgba(1, 1, 1, 0.16)
                }

                RowLayout {
                    id: hero
                    anchors.fill: parent
                    anchors.margins: 18
                    spacing: 15

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 70
                        implicitHeight: 70
                        radius: 18
                        color: Qt.rgba(1, 1, 1, 0.08)
                        border.width: 0.5
                        border.color: Qt.rgba(1, 1, 1, 0.12)
                        Column {
                            anchors.centerIn: parent
                            spacing: 3
                            KitIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: "slider.vertical.3"
                                size: 24
                                color: Qt.rgba(1, 1, 1, 0.86)
                            }
                            KitText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: "Zephra"
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.86)
                                font.family: "monospace"
                                font.pixelSize: 10
                                font.weight: Font.Black
                                font.letterSpacing: 0.8
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.alignment: Qt.AlignTop
                        Layout.fillWidth: true
                        spacing: 6
                        KitText {
                            text: qsTr("About Zephra")
                            textFormat: Text.PlainText
                            color: "white"
                            font.family: "monospace"
                            font.pixelSize: 26
                            font.weight: Font.Black
                            font.letterSpacing: 0.6
                        }
                        KitText {
                            objectName: "versionLine"
                            text: content.versionLine
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.family: "monospace"
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                        KitText {
                            Layout.fillWidth: true
                            text: qsTr("A local-first per-app sound desk for custom EQ, output targeting, and bundled headphone correction.")
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Qt.rgba(1, 1, 1, 0.6)
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                        RowLayout {
                            Layout.topMargin: 2
                            spacing: 7
                            Capsule { text: qsTr("Local-first") }
                            Capsule { text: qsTr("AutoEq credited") }
                            Capsule { text: qsTr("No account") }
                        }
                    }
                }
            }

            // Privacy and security statements, two to a row.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8
                SectionTitle {
                    title: qsTr("Privacy & Security")
                    icon: "lock.shield"
                }
                Grid {
                    id: privacyGrid
                    objectName: "privacyGrid"
                    Layout.fillWidth: true
                    columns: 2
                    rowSpacing: 10
                    columnSpacing: 10
                    Repeater {
                        model: content.privacyCards
                        CardBackground {
                            id: privacyCard
                            required property var modelData
                            objectName: "privacyCard"
                            // Two columns of equal width, whatever each statement's length.
                            width: (privacyGrid.width - privacyGrid.columnSpacing) / 2
                            implicitHeight: Math.max(96, statement.implicitHeight + 26)
                            RowLayout {
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.top
                                anchors.margins: 13
                                spacing: 10
                                Rectangle {
                                    Layout.alignment: Qt.AlignTop
                                    implicitWidth: 24
                                    implicitHeight: 24
                                    radius: 12
                                    color: Qt.rgba(1, 1, 1, 0.055)
                                    KitIcon {
                                        anchors.centerIn: parent
                                        name: privacyCard.modelData.icon
                                        size: 14
                                        color: Qt.rgba(1, 1, 1, 0.74)
                                    }
                                }
                                KitText {
                                    id: statement
                                    Layout.fillWidth: true
                                    text: privacyCard.modelData.text
                                    textFormat: Text.PlainText
                                    wrapMode: Text.WordWrap
                                    color: "white"
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                }
                            }
                        }
                    }
                }
            }

            // Licence notices, each with its whole licence text, which can be selected and copied.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                spacing: 8
                SectionTitle {
                    title: qsTr("Third-Party Notices")
                    icon: "text.badge.checkmark"
                }
                Repeater {
                    model: content.notices
                    CardBackground {
                        id: noticeCard
                        required property var modelData
                        objectName: "noticeCard"
                        Layout.fillWidth: true
                        implicitHeight: notice.implicitHeight + 30
                        ColumnLayout {
                            id: notice
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: 15
                            spacing: 10
                            RowLayout {
                                spacing: 8
                                KitText {
                                    text: noticeCard.modelData.name
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pixelSize: 16
                                    font.weight: Font.Black
                                }
                                Capsule { text: noticeCard.modelData.licenseName }
                            }
                            KitText {
                                text: noticeCard.modelData.author
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.55)
                                font.family: "monospace"
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 0.6
                            }
                            KitText {
                                Layout.fillWidth: true
                                text: noticeCard.modelData.summary
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                color: "white"
                                font.pixelSize: 13
                                font.weight: Font.Medium
                            }
                            TextEdit {
                                objectName: "licenseText"
                                Layout.fillWidth: true
                                text: noticeCard.modelData.licenseText
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.WordWrap
                                readOnly: true
                                selectByMouse: true
                                selectByKeyboard: true
                                color: Qt.rgba(1, 1, 1, 0.6)
                                selectionColor: Qt.rgba(1, 1, 1, 0.25)
                                font.family: "monospace"
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                Accessible.name: qsTr("Licence text")
                            }
                        }
                    }
                }
            }
        }
    }
}
