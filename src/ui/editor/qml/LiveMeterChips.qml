// SPDX-License-Identifier: GPL-3.0-or-later
// The route's input and output levels in dBFS, as two capsules tinted with the route's accent.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zephra.Editor
import Zephra.Kit
import Zephra.Store

Row {
    id: chips

    property RouteMeterModel meter: null
    property int accent: InterfaceAccent.Neutral

    readonly property bool neutral: accent === InterfaceAccent.Neutral
    readonly property color tone: neutral ? "white" : Kit.accentColor(accent)

    spacing: 8

    // Only its level and tooltip texts are used.
    SignalReadoutModel {
        id: formats
    }

    // The two chips stay while the levels move: only their texts follow the meter.
    Repeater {
        model: ["in", "out"]
        delegate: Rectangle {
            id: chip
            required property string modelData
            readonly property bool isInput: modelData === "in"
            readonly property real level: chips.meter ? (isInput ? chips.meter.inputLevel : chips.meter.outputLevel) : 0
            objectName: "meterChip_" + modelData
            readonly property string value: formats.levelLabel(level)

            implicitWidth: chipRow.implicitWidth + 16
            implicitHeight: 20
            radius: height / 2
            color: Qt.alpha(chips.tone, chips.neutral ? 0.06 : 0.11)
            border.width: 0.5
            border.color: Qt.alpha(chips.tone, chips.neutral ? 0.10 : 0.24)
            Accessible.role: Accessible.StaticText
            Accessible.name: formats.chipAccessibleName(isInput, value)

            HoverHandler {
                id: chipHover
            }
            ToolTip.visible: chipHover.hovered
            ToolTip.delay: 600
            ToolTip.text: formats.chipTooltip(isInput ? qsTr("in") : qsTr("out"))

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: (chip.isInput ? qsTr("in") : qsTr("out")).toUpperCase()
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.family: "monospace"
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.letterSpacing: 0.6
                }
                Text {
                    objectName: "meterValue"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    horizontalAlignment: Text.AlignRight
                    text: chip.value
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: "monospace"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("dBFS")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.family: "monospace"
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.letterSpacing: 0.6
                }
            }
        }
    }
}
