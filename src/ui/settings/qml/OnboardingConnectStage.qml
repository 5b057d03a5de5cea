// SPDX-License-Identifier: GPL-3.0-or-later
// The second stage of the guided setup: the supported running applications with the permission
// row, or the player deck, turned into a route.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Settings

Item {
    id: root

    required property OnboardingTourModel tour
    property var store: null

    implicitHeight: tour.showsPlayerDeckContent ? playerContent.implicitHeight : appContent.implicitHeight

    // The player-deck content: one button adds the deck's route.
    ColumnLayout {
        id: playerContent
        objectName: "playerDeckContent"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: root.tour.showsPlayerDeckContent
        spacing: 18

        TourSetupHeader {
            Layout.fillWidth: true
            kicker: qsTr("PLAYER DECK")
            title: qsTr("Your own music, through the full sound desk.")
            detail: qsTr("The deck needs no Audio Capture permission. Open it, choose a file, and Zephra will measure value only from non-silent playback.")
        }
        TourFeaturePanel {
            Layout.fillWidth: true
            icon: "checkmark.shield"
            title: qsTr("No capture permission needed")
            detail: qsTr("Files are read only when you choose them. Track names and file paths never enter analytics.")
        }
        TourActionButton {
            id: addDeckButton
            objectName: "addPlayerDeckButton"
            text: qsTr("Add the player deck")
            iconName: "opticaldisc"
            expandsHorizontally: false
            horizontalPadding: 16
            fillOpacity: 0.32
            onClicked: root.tour.addPlayerDeck()
        }
        Shortcut {
            enabled: playerContent.visible
            sequences: ["Return", "Enter"]
            onActivated: root.tour.addPlayerDeck()
        }
    }

    // The application content: the permission row and the live list of supported applications.
    ColumnLayout {
        id: appContent
        objectName: "appContent"
        anchors.left: parent.left
        anchors.right: parent.right
        visible: !root.tour.showsPlayerDeckContent
        spacing: 14

        TourSetupHeader {
            Layout.fillWidth: true
            kicker: qsTr("CONNECT AN APP")
            title: qsTr("Open a music or video app so Zephra can find it.")
            detail: qsTr("Zephra detects Rhythmbox, Spotify, VLC, and other supported apps the moment they're running. It asks for System Audio Recording only after you choose one; audio is processed live and discarded.")
        }

        AudioPermissionControl {
            objectName: "tourPermissionControl"
            store: root.store
            onProbed: (status) => root.tour.recordPermission(status)
        }

        ScrollView {
            id: listScroller
            objectName: "applicationList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(250, listColumn.implicitHeight)
            contentWidth: availableWidth
            clip: true
            ScrollBar.vertical.policy: listColumn.implicitHeight > 250 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

            ColumnLayout {
                id: listColumn
                width: listScroller.availableWidth
                spacing: 7

                ColumnLayout {
                    objectName: "appLaunchPrompt"
                    visible: root.tour.supportedProcesses.length === 0
                    Layout.fillWidth: true
                    spacing: 10

                    TourFeaturePanel {
                        Layout.fillWidth: true
                        icon: "play.rectangle"
                        title: qsTr("No supported app is running yet — open one and it appears here")
                        detail: qsTr("Zephra spots supported players automatically the moment they launch. mpv, Plex, and saved web apps count too; browsers with mixed tabs are excluded.")
                    }
                    Flow {
                        Layout.fillWidth: true
                        visible: root.tour.launchableApps.length > 0
                        spacing: 8
                        Repeater {
                            model: root.tour.launchableApps
                            delegate: TourActionButton {
                                required property var modelData
                                objectName: "launch-" + modelData.name
                                text: modelData.name
                                iconName: modelData.icon
                                fontSize: 11
                                minHeight: 28
                                expandsHorizontally: false
                                ToolTip.visible: hovered
                                ToolTip.text: modelData.toolTip
                                ToolTip.delay: 500
                                Accessible.description: modelData.toolTip
                                onClicked: root.tour.launchPlayer(modelData.name)
                            }
                        }
                    }
                }

                Repeater {
                    model: root.tour.supportedProcesses
                    delegate: T.AbstractButton {
                        id: row
                        required property var modelData
                        objectName: "process-" + modelData.bundleID
                        Layout.fillWidth: true
                        implicitHeight: 48
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.displayName + ", " + modelData.statusLabel
                        Keys.onSpacePressed: clicked()
                        onClicked: root.tour.connectProcess(modelData.objectID)

                        background: Item {
                            HUDCardBackground {
                                anchors.fill: parent
                                cornerRadius: 10
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: 10
                                color: Qt.rgba(1, 1, 1, row.hovered ? 0.035 : 0)
                                border.width: row.visualFocus ? 1 : 0
                                border.color: Qt.rgba(1, 1, 1, 0.6)
                            }
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            Item {
                                Layout.preferredWidth: 2
                            }
                            Rectangle {
                                width: 7
                                height: 7
                                radius: 3.5
                                color: row.modelData.isRunningOutput ? Qt.rgba(0.47, 0.78, 0.70, 1)
                                                                     : Qt.rgba(1, 1, 1, 0.28)
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.displayName
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: "white"
                                    font.pixelSize: 13
                                    font.weight: Font.Bold
                                }
                                Text {
                                    text: row.modelData.statusLabel
                                    textFormat: Text.PlainText
                                    color: Qt.rgba(1, 1, 1, 0.55)
                                    font.family: "monospace"
                                    font.pixelSize: 9
                                    font.weight: Font.Black
                                    font.letterSpacing: 0.6
                                }
                            }
                            KitIcon {
                                name: "chevron.right"
                                size: 9
                                color: Qt.rgba(1, 1, 1, 0.55)
                            }
                            Item {
                                Layout.preferredWidth: 2
                            }
                        }
                    }
                }
            }
        }

        T.AbstractButton {
            id: deckInstead
            objectName: "useDeckInsteadButton"
            text: qsTr("No suitable app? Use the player deck instead")
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            activeFocusOnTab: true
            implicitWidth: deckInsteadLabel.implicitWidth
            implicitHeight: deckInsteadLabel.implicitHeight + 6
            Accessible.role: Accessible.Button
            Accessible.name: text
            Keys.onSpacePressed: clicked()
            onClicked: root.tour.usePlayerDeckInstead()
            contentItem: Text {
                id: deckInsteadLabel
                text: deckInstead.text
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, deckInstead.hovered ? 0.8 : 0.55)
                font.pixelSize: 12
                font.weight: Font.Medium
                font.underline: deckInstead.visualFocus
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
