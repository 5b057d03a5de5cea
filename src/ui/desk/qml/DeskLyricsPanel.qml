// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's lyrics column beside the editor.
import QtQuick
import Zephra.Player

LyricsSidePanel {
    id: panel

    required property DeskWindow desk

    player: panel.desk.store.playerModel // qmllint disable type
    onCloseRequested: panel.desk.model.closeLyricsPanel()
}
