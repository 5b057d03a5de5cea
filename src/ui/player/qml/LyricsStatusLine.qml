// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line message shown instead of the lyrics: a look-up under way, or no lyrics found.
// Give it a width; the message wraps inside it.
import QtQuick
import QtQuick.Controls
import Zephra.Kit

Item {
    id: statusLine

    // True: the look-up is under way; false: no lyrics were found.
    property bool searching: false

    implicitWidth: message.x + message.implicitWidth
    implicitHeight: Math.max(indicator.height, message.height) + 8

    BusyIndicator {
        id: indicator
        objectName: "lyricsSearchingIndicator"
        anchors.verticalCenter: parent.verticalCenter
        visible: statusLine.searching
        running: visible
        width: 14
        height: 14
        padding: 0
    }

    KitText {
        id: message
        objectName: "lyricsStatusText"
        x: statusLine.searching ? indicator.width + 7 : 0
        width: Math.max(0, statusLine.width - x)
        anchors.verticalCenter: parent.verticalCenter
        text: statusLine.searching ? qsTr("Searching — sidecar, tags, then the catalog…")
                                   : qsTr("No lyrics found. An .lrc file with the track's name brings your own — synced.")
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Qt.rgba(1, 1, 1, 0.45)
        font.family: "monospace"
        font.pixelSize: 11
        font.weight: Font.Medium
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
