// SPDX-License-Identifier: GPL-3.0-or-later
// One chip of the save-layout sheet's desk snapshot: a route's name behind a small live dot, or the
// count of routes left out, on a row surface. Route names are shown as they are.
import QtQuick
import Zephra.Kit

HUDSurfaceBackground {
    id: chip

    property string text
    property bool showsDot: true
    property bool isSecondary: false

    implicitWidth: content.implicitWidth + 16
    implicitHeight: content.implicitHeight + 8
    depth: HUDSurfaceDepth.Row // qmllint disable type
    cornerRadius: 6
    accent: "transparent"
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5

        Rectangle {
            visible: chip.showsDot
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: 4
            radius: 2
            color: Kit.accentColor(InterfaceAccent.Live)
            opacity: 0.8
        }
        Text {
            text: chip.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: chip.isSecondary ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(1, 1, 1, 0.85)
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
