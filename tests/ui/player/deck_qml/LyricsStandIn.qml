// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the inline lyrics pane: it declares what the deck hands it.
import QtQuick

Rectangle {
    objectName: "lyricsStandIn"
    property QtObject model: null
    property var store: null
    implicitHeight: 40
    color: "transparent"
}
