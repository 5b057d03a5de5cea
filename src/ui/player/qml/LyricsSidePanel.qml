// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics of the deck's current track as a tall column beside the editor: a header with the
// track title and a collapse button over the auto-following list, or a status message. The window
// decides when it shows; the collapse button only asks it to close.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

Item {
    id: panel

    property LocalPlayerModel player: null

    // The collapse button was pressed.
    signal closeRequested()

    implicitWidth: 300
    implicitHeight: 480

    LyricsViewModel {
        id: viewModel
        player: panel.player
    }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.018)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.05)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                KitIcon {
                    name: "text.alignleft"
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
                KitText {
                    text: qsTr("LYRICS")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 1.2
                }
                Item {
                    Layout.fillWidth: true
                }
                HUDIconButton {
                    objectName: "lyricsCollapseButton"
                    size: 22
                    iconName: "arrow.down.right.and.arrow.up.left"
                    activeFocusOnTab: true
                    Accessible.name: qsTr("Collapse lyrics back into the player deck")
                    ToolTip.visible: hovered
                    ToolTip.delay: 700
                    ToolTip.text: Accessible.name
                    onClicked: panel.closeRequested()
                }
            }

            KitText {
                objectName: "lyricsTrackTitle"
                Layout.fillWidth: true
                text: viewModel.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.62)
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }

            KitText {
                objectName: "lyricsUnsyncedNote"
                Layout.fillWidth: true
                visible: viewModel.showsUnsyncedNote
                text: qsTr("unsynced — drifting with playback")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, 0.40)
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Medium
            }
        }

        Loader {
            id: lyricsContent
            objectName: "lyricsContent"
            Layout.fillWidth: true
            Layout.fillHeight: viewModel.showsLines
            Layout.alignment: Qt.AlignTop
            // The list and the status line are files of their own, made with the player and the
            // search state and kept bound to them: Qt 6.4's Loader cannot create a component
            // declared in this file, which is bound to it.
            property bool showingLines
            function show() {
                if (item && showingLines === viewModel.showsLines)
                    return
                showingLines = viewModel.showsLines
                if (showingLines)
                    setSource("LyricsScroll.qml", {
                        player: panel.player,
                        fontSize: 22,
                        weight: Font.ExtraBold,
                        lineGap: 20,
                        topInset: 90,
                        bottomInset: 160,
                        anchorY: 0.35
                    })
                else
                    setSource("LyricsStatusLine.qml", { searching: viewModel.isSearching })
            }
            Component.onCompleted: show()
            Connections {
                target: viewModel
                function onChanged() { lyricsContent.show() }
            }
            Binding {
                target: lyricsContent.item as LyricsScroll
                property: "player"
                value: panel.player
            }
            Binding {
                target: lyricsContent.item as LyricsStatusLine
                property: "searching"
                value: viewModel.isSearching
            }
        }

        // Keeps a status message at the top.
        Item {
            Layout.fillHeight: !viewModel.showsLines
            visible: !viewModel.showsLines
        }
    }
}
