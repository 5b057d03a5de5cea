// SPDX-License-Identifier: GPL-3.0-or-later
// The deck's play queue: one row per entry that starts it when clicked, marks the current entry,
// offers a remove button and a context menu with play, show in the file manager and remove.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

Rectangle {
    id: list

    property PlayerDeckModel deckModel: null
    readonly property LocalPlayerModel player: deckModel ? deckModel.player : null
    // The playing entry's symbol effect is decoration: it stops only when the user asked for less
    // motion, not for the calm motion the deck's own playback brings.
    property bool reduceDecorativeMotion: false
    readonly property color silver: Kit.accentColor(InterfaceAccent.Silver)

    // Rows are made only while in view, so a queue of thousands of files stays light; past a dozen
    // rows the list scrolls.
    readonly property int maximumVisibleRows: 12
    readonly property int rowHeight: 27

    radius: 12
    color: Qt.rgba(1, 1, 1, 0.022)
    implicitHeight: rows.implicitHeight + 12

    ListView {
        id: rows
        objectName: "queueRows"
        anchors.fill: parent
        anchors.margins: 6
        implicitHeight: Math.max(0, Math.min(count, list.maximumVisibleRows) * (list.rowHeight + spacing) - spacing)
        spacing: 2
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: list.player ? list.player.queue : []
        ScrollBar.vertical: ScrollBar {
            policy: rows.count > list.maximumVisibleRows ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        delegate: T.AbstractButton {
            id: entry
            objectName: "queueRow"
            required property var modelData
            readonly property bool isCurrent: list.player !== null && list.player.currentTrackId === modelData.id
            readonly property bool isPlaying: isCurrent && list.player.isPlaying

            width: ListView.view.width
            implicitHeight: list.rowHeight
            leftPadding: 9
            rightPadding: 9
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: modelData.title
            onClicked: list.player.play(modelData.id)
            Keys.onMenuPressed: list.openMenu(entry, modelData.id, 0, entry.height)

            background: Rectangle {
                radius: 8
                color: entry.isCurrent ? Qt.rgba(list.silver.r, list.silver.g, list.silver.b, 0.10)
                                       : Qt.rgba(1, 1, 1, entry.hovered ? 0.03 : 0)
                border.width: entry.visualFocus ? 1 : 0
                border.color: Qt.rgba(1, 1, 1, 0.5)
            }

            contentItem: RowLayout {
                spacing: 8

                Item {
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14

                    KitIcon {
                        id: statusIcon
                        objectName: "queueRowSymbol"
                        anchors.centerIn: parent
                        name: list.deckModel ? list.deckModel.queueRowSymbol(entry.isCurrent, entry.isPlaying) : "music-note"
                        size: 11
                        color: entry.isCurrent ? Qt.rgba(list.silver.r, list.silver.g, list.silver.b, 0.9)
                                               : Qt.rgba(1, 1, 1, 0.4)

                        // The playing entry's symbol breathes while it plays.
                        SequentialAnimation on opacity {
                            running: entry.isPlaying && !list.reduceDecorativeMotion
                            loops: Animation.Infinite
                            alwaysRunToEnd: true
                            NumberAnimation { to: 0.45; duration: 600; easing.type: Easing.InOutSine }
                            NumberAnimation { to: 1; duration: 600; easing.type: Easing.InOutSine }
                        }
                    }
                }

                KitText {
                    objectName: "queueRowTitle"
                    Layout.fillWidth: true
                    text: entry.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, entry.isCurrent ? 0.95 : 0.72)
                    font.pixelSize: 12
                    font.weight: entry.isCurrent ? Font.DemiBold : Font.Normal
                }

                HUDIconButton {
                    objectName: "queueRowRemove"
                    size: 18
                    iconName: "xmark"
                    Accessible.name: qsTr("Remove from queue")
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: list.player.removeTrack(entry.modelData.id)
                }
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (eventPoint) => list.openMenu(entry, entry.modelData.id, eventPoint.position.x,
                                                       eventPoint.position.y)
            }
        }
    }

    // One context menu for every row: play, show in the file manager, remove.
    property string menuTrackID: ""

    function openMenu(row, trackID, x, y) {
        menuTrackID = trackID
        rowMenu.popup(row, x, y)
    }

    Menu {
        id: rowMenu
        objectName: "queueRowMenu"

        MenuItem {
            text: qsTr("Play")
            onTriggered: list.player.play(list.menuTrackID)
        }
        MenuItem {
            text: qsTr("Reveal in Files")
            onTriggered: list.deckModel.reveal(list.menuTrackID)
        }
        MenuSeparator {}
        MenuItem {
            text: qsTr("Remove from queue")
            onTriggered: list.player.removeTrack(list.menuTrackID)
        }
    }
}
