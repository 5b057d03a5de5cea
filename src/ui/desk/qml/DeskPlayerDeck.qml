// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's player deck, with the inline lyrics placed in it.
import QtQuick
import Zephra.Player

PlayerDeckView {
    id: deck

    required property DeskWindow desk

    inlineLyricsView: Qt.resolvedUrl("DeskInlineLyrics.qml")
    inlineLyricsInputs: ({ desk: deck.desk })
}
