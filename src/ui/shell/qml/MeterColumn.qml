// SPDX-License-Identifier: GPL-3.0-or-later
// One level meter of a route row: a thin bar with its label under it. Only the bar follows the
// meter model, so a level change repaints nothing else of the row.
import QtQuick
import QtQuick.Controls
import Zephra.Shell

Column {
    id: column

    property alias level: bar.level
    property string label

    spacing: 2

    MeterBar {
        id: bar
        anchors.horizontalCenter: parent.horizontalCenter
        width: 6
        height: 28
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: column.label
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.44)
        font.pixelSize: 7
        font.weight: Font.Black
        font.family: "monospace"
    }

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: column.label === "I" ? qsTr("Input level") : qsTr("Output level")
}
