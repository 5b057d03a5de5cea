// SPDX-License-Identifier: GPL-3.0-or-later
// The header's signal readout: what reaches the route (IN) and what it sends out (OUT), as channel
// layout or as signal quality; a click switches the mode for every route's readout.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zephra.Editor
import Zephra.Kit

Rectangle {
    id: readout

    property alias store: rules.store
    property alias routeID: rules.routeID
    property alias accent: rules.accent
    property bool minimalMotion: false
    readonly property alias model: rules

    readonly property color outTint: tint(rules.outTint)
    readonly property color inTint: tint(rules.inTint)

    function tint(accent) {
        return accent === InterfaceAccent.Neutral ? "white" : Kit.accentColor(accent)
    }

    implicitWidth: content.implicitWidth + 18
    implicitHeight: content.implicitHeight + 10
    radius: 10
    color: Qt.alpha(outTint, rules.isLive ? 0.10 : 0.04)
    border.width: activeFocus ? 1.5 : 0.5
    border.color: activeFocus ? Qt.rgba(0.35, 0.6, 1, 0.8) : Qt.alpha(outTint, rules.isLive ? 0.26 : 0.10)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Signal: in %1, out %2").arg(rules.inValue).arg(rules.outValue)
    Accessible.description: rules.tooltip
    Accessible.onPressAction: rules.toggleMode()
    Keys.onSpacePressed: rules.toggleMode()
    Keys.onReturnPressed: rules.toggleMode()

    SignalReadoutModel {
        id: rules
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: rules.toggleMode()
    }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: rules.tooltip

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8

        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            name: rules.leadingIcon
            size: 12
            color: Qt.alpha(readout.outTint, rules.isLive ? 0.92 : 0.45)
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1

            Repeater {
                model: [
                    { label: qsTr("IN"), value: rules.inValue, tint: readout.inTint, name: "readoutIn" },
                    { label: qsTr("OUT"), value: rules.outValue, tint: readout.outTint, name: "readoutOut" }
                ]
                delegate: Row {
                    id: readoutRow
                    required property var modelData
                    spacing: 5

                    Text {
                        // Wide enough for a longer translation of the label.
                        width: Math.max(22, implicitWidth)
                        anchors.verticalCenter: parent.verticalCenter
                        text: readoutRow.modelData.label
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.42)
                        font.family: "monospace"
                        font.pixelSize: 8
                        font.weight: Font.Black
                        font.letterSpacing: 0.7
                    }
                    Text {
                        objectName: readoutRow.modelData.name
                        anchors.verticalCenter: parent.verticalCenter
                        text: readoutRow.modelData.value
                        textFormat: Text.PlainText
                        color: Qt.alpha(readoutRow.modelData.tint, rules.isLive ? 0.92 : 0.55)
                        font.family: "monospace"
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 0.4
                        maximumLineCount: 1
                    }
                }
            }
        }
        KitIcon {
            objectName: "signalSwapIcon"
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow.left.arrow.right"
            size: 8
            color: Qt.alpha(readout.outTint, rules.isLive ? 1 : 0.75)
        }
    }
}
