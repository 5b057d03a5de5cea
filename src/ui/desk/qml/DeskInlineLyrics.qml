// SPDX-License-Identifier: GPL-3.0-or-later
// The lyrics inside the desk's player deck; expanding them opens the window's lyrics column.
import QtQuick
import Zephra.Player

InlineLyricsPane {
    id: pane

    required property DeskWindow desk

    player: pane.desk.store.playerModel // qmllint disable type
    onExpandRequested: pane.desk.model.lyricsPanelOpen = true
}
