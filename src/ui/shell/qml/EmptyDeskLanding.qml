// SPDX-License-Identifier: GPL-3.0-or-later
// The editor column's page when no route is selected: three steps, three figures about the desk,
// and the add-route button, so the first route can be added from here.
pragma ComponentBehavior: Bound
import QtQuick
import Zephra.Kit
import QtQuick.Layouts
import Zephra.Shell
import Zephra.Store

Item {
    id: root

    property RouteStore store: null
    // Its "+" was pressed: the window opens or closes the process picker.
    signal processPickerToggleRequested()
    readonly property alias model: landingModel

    EmptyDeskLandingModel {
        id: landingModel
        routeCount: root.store ? root.store.routeCount : 0
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 18

        RowLayout {
            Layout.fillWidth: true
            spacing: 14

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 64
                implicitHeight: 64
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.08)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.12)

                KitIcon {
                    anchors.centerIn: parent
                    name: "waveform-path"
                    size: 30
                    color: Qt.rgba(1, 1, 1, 0.86)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 5

                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Build your listening desk")
                    color: "white"
                    wrapMode: Text.WordWrap
                    font.family: "monospace"
                    font.pixelSize: 28
                    font.weight: Font.Black
                    font.letterSpacing: 0.4
                }
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Pick a supported music or entertainment app, give it its own EQ, then pin the output and correction profile you actually listen with.")
                    color: Qt.rgba(1, 1, 1, 0.6)
                    wrapMode: Text.WordWrap
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
            }
            Item {
                Layout.minimumWidth: 10
            }
            AddRouteButton {
                id: addRouteButton
                objectName: "addRouteButton"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 3
                store: root.store
                onToggleRequested: root.processPickerToggleRequested()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: landingModel.steps

                delegate: Rectangle {
                    id: stepCard
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.minimumHeight: 126
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: stepColumn.implicitHeight + 26
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.022)

                    ColumnLayout {
                        id: stepColumn
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 13
                        spacing: 9

                        RowLayout {
                            spacing: 8
                            Rectangle {
                                implicitWidth: 22
                                implicitHeight: 22
                                radius: 11
                                color: Qt.rgba(1, 1, 1, 0.09)
                                Text {
                                    anchors.centerIn: parent
                                    text: stepCard.modelData.number
                                    color: Qt.rgba(1, 1, 1, 0.86)
                                    font.family: "monospace"
                                    font.pixelSize: 10
                                    font.weight: Font.Black
                                }
                            }
                            KitIcon {
                                name: stepCard.modelData.icon
                                size: 12
                                color: Qt.rgba(1, 1, 1, 0.72)
                            }
                        }
                        KitText {
                            Layout.fillWidth: true
                            text: stepCard.modelData.title
                            color: "white"
                            font.pixelSize: 13
                            font.weight: Font.Black
                        }
                        KitText {
                            Layout.fillWidth: true
                            text: stepCard.modelData.detail
                            color: Qt.rgba(1, 1, 1, 0.6)
                            wrapMode: Text.WordWrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Repeater {
                model: landingModel.figures

                delegate: Rectangle {
                    id: statCard
                    required property var modelData
                    objectName: "figure_" + modelData.title
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 46
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.024)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData.title + " " + modelData.value + " " + modelData.note

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 10

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                text: statCard.modelData.title
                                color: Qt.rgba(1, 1, 1, 0.44)
                                font.family: "monospace"
                                font.pixelSize: 9
                                font.weight: Font.Black
                                font.letterSpacing: 0.8
                            }
                            Text {
                                Layout.fillWidth: true
                                text: statCard.modelData.note
                                color: Qt.rgba(1, 1, 1, 0.6)
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 10
                                font.weight: Font.Medium
                            }
                        }
                        Text {
                            objectName: "figureValue"
                            text: statCard.modelData.value
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.86)
                            font.family: "monospace"
                            font.pixelSize: 15
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
