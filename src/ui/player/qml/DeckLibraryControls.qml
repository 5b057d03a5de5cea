// SPDX-License-Identifier: GPL-3.0-or-later
// The small controls of the deck's header: shuffle, repeat, the lyrics switch and the volume knob.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Playback
import Zephra.Player

RowLayout {
    id: controls

    property PlayerDeckModel deckModel: null
    readonly property LocalPlayerModel player: deckModel ? deckModel.player : null

    spacing: 7

    HUDIconButton {
        objectName: "shuffleButton"
        size: 24
        iconName: "shuffle"
        isActive: controls.player ? controls.player.shuffleEnabled : false
        Accessible.name: qsTr("Shuffle")
        Accessible.description: controls.deckModel ? controls.deckModel.shuffleValue : ""
        ToolTip.text: controls.deckModel ? controls.deckModel.shuffleHelp : ""
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: if (controls.player) controls.player.toggleShuffle()
    }

    HUDIconButton {
        objectName: "repeatButton"
        size: 24
        // RepeatMode: 0 off, 1 one, 2 all.
        iconName: controls.player ? controls.player.repeatSystemImage : "repeat"
        isActive: controls.player ? controls.player.repeatMode !== 0 : false
        Accessible.name: qsTr("Repeat")
        Accessible.description: controls.player ? controls.player.repeatHelpLabel : ""
        ToolTip.text: controls.player ? controls.player.repeatHelpLabel : ""
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: if (controls.player) controls.player.cycleRepeatMode()
    }

    HUDIconButton {
        objectName: "lyricsButton"
        size: 24
        iconName: "quote.bubble"
        isActive: controls.deckModel ? controls.deckModel.lyricsVisible : true
        Accessible.name: controls.deckModel ? controls.deckModel.lyricsHelp : qsTr("Hide lyrics")
        ToolTip.text: Accessible.name
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: if (controls.deckModel) controls.deckModel.toggleLyrics()
    }

    VolumeKnob {
        id: knob
        objectName: "volumeKnob"
        implicitWidth: 34
        implicitHeight: 34
        value: controls.player ? controls.player.volume : 1
        onChangeRequested: (volume) => { if (controls.player) controls.player.setVolume(volume) }
        Accessible.role: Accessible.Dial
        Accessible.name: qsTr("Local Library volume")
        Accessible.description: qsTr("%1 percent").arg(knob.percent)
        Accessible.onIncreaseAction: knob.stepUp()
        Accessible.onDecreaseAction: knob.stepDown()
        ToolTip.text: qsTr("Local Library volume — drag up/down, or focus and use the arrow keys. 100% is unity; up to 150%.")
        ToolTip.visible: knob.isHovered && !knob.isDragging
        ToolTip.delay: 600

        KitFocusRing {
            shown: knob.activeFocus
            radius: width / 2
        }
    }
}
