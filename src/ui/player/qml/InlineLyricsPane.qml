// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics block inside the player deck: a compact header with an expand button over a list of
// fixed height, or a status message. Expanding moves the lyrics into the window's side panel.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

Item {
    id: pane

    property LocalPlayerModel player: null
    // The height of the visible part of the list with found lyrics, whatever their length.
    readonly property real listHeight: 250

    // The expand button was pressed: the lyrics should move into the side panel.
    signal expandRequested()

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 24

    LyricsViewModel {
        id: viewModel
        player: pane.player
    }

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.02)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.045)
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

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
            KitText {
                objectName: "lyricsUnsyncedNote"
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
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
            Item {
                Layout.fillWidth: true
            }
            HUDIconButton {
                objectName: "lyricsExpandButton"
                size: 20
                iconName: "arrow.up.left.and.arrow.down.right"
                activeFocusOnTab: true
                Accessible.name: qsTr("Expand lyrics into a side panel")
                ToolTip.visible: hovered
                ToolTip.delay: 700
                ToolTip.text: Accessible.name
                onClicked: pane.expandRequested()
            }
        }

        Loader {
            id: lyricsContent
            objectName: "lyricsContent"
            Layout.fillWidth: true
            Layout.preferredHeight: viewModel.showsLines ? pane.listHeight : (item ? (item as Item).implicitHeight : 0)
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
                        player: pane.player,
                        fontSize: 17,
                        weight: Font.Bold,
                        lineGap: 16,
                        topInset: 60,
                        bottomInset: 90,
                        anchorY: 0.32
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
                value: pane.player
            }
            Binding {
                target: lyricsContent.item as LyricsStatusLine
                property: "searching"
                value: viewModel.isSearching
            }
        }
    }
}
