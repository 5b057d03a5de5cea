// SPDX-License-Identifier: GPL-3.0-or-later
// The deck's transport: previous, play/pause and next while the player route runs, otherwise the
// button that arms it; then the elapsed time, the seek bar and the time left.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

RowLayout {
    id: row

    property PlayerDeckModel deckModel: null
    readonly property LocalPlayerModel player: deckModel ? deckModel.player : null
    readonly property bool isRouteLive: deckModel ? deckModel.isRouteLive : false
    property bool minimalMotion: false
    readonly property color silver: Kit.accentColor(InterfaceAccent.Silver)

    spacing: 14

    HUDIconButton {
        objectName: "previousButton"
        visible: row.isRouteLive
        size: 26
        iconName: "backward.fill"
        Accessible.name: qsTr("Previous track")
        onClicked: if (row.player) row.player.playPrevious()
    }

    T.Button {
        id: playPause
        objectName: "playPauseButton"
        visible: row.isRouteLive
        readonly property bool isPlaying: row.player ? row.player.isPlaying : false
        implicitWidth: 34
        implicitHeight: 34
        padding: 0
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        scale: pressed ? 0.96 : 1
        Accessible.name: isPlaying ? qsTr("Pause") : qsTr("Play")
        onClicked: if (row.player) row.player.togglePlayPause()

        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(row.silver.r, row.silver.g, row.silver.b, 0.88)
            border.width: playPause.visualFocus ? 2 : 0
            border.color: "white"
        }
        contentItem: Item {
            KitIcon {
                objectName: "playPauseIcon"
                anchors.centerIn: parent
                name: playPause.isPlaying ? "pause.fill" : "play.fill"
                size: 14
                color: Qt.rgba(0.10, 0.11, 0.13, 1)
            }
        }
    }

    HUDIconButton {
        objectName: "nextButton"
        visible: row.isRouteLive
        size: 26
        iconName: "forward.fill"
        Accessible.name: qsTr("Next track")
        onClicked: if (row.player) row.player.playNext()
    }

    GlassTintButton {
        id: armButton
        objectName: "armButton"
        visible: !row.isRouteLive
        text: qsTr("ARM DECK")
        minHeight: 30
        horizontalPadding: 14
        fillOpacity: 0.3
        hoverBrightnessLift: 0.06
        onClicked: if (row.deckModel) row.deckModel.arm()

        contentItem: Row {
            spacing: 6
            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "power"
                size: 11
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: armButton.text
                textFormat: Text.PlainText
                color: "white"
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.8
            }
        }
    }

    KitText {
        objectName: "elapsedLabel"
        Layout.preferredWidth: 42
        horizontalAlignment: Text.AlignRight
        text: row.deckModel ? row.deckModel.elapsedLabel : "0:00"
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.family: "monospace"
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }

    PlayerSeekBar {
        objectName: "seekBar"
        Layout.fillWidth: true
        player: row.player
        minimalMotion: row.minimalMotion
    }

    KitText {
        objectName: "remainingLabel"
        Layout.preferredWidth: 48
        horizontalAlignment: Text.AlignLeft
        text: row.deckModel ? row.deckModel.remainingLabel : ""
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.6)
        font.family: "monospace"
        font.pixelSize: 10
        font.weight: Font.DemiBold
    }
}
