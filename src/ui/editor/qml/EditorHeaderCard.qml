// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's header card: who the route is, where it plays, the multichannel switch, and its
// signal readout and live meters, on a frame surface rimmed with the route's accent.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit
import Zephra.Store

Item {
    id: card

    required property EditorPanelModel panel
    required property RouteStore store
    required property string routeID
    property bool minimalMotion: false

    implicitHeight: row.implicitHeight + 28

    HUDSurfaceBackground {
        objectName: "headerRim"
        anchors.fill: parent
        depth: HUDSurfaceDepth.Frame
        cornerRadius: 16
        accent: card.panel.headerAccent
        isActive: card.panel.isLive
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12

        // Identity: the glyph tile, the name and the bundle identifier.
        RowLayout {
            Layout.fillWidth: true
            Layout.minimumWidth: 200
            spacing: 11

            Rectangle {
                Layout.preferredWidth: 46
                Layout.preferredHeight: 46
                radius: 15
                color: Qt.rgba(1, 1, 1, 0.09)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.12)

                Text {
                    objectName: "routeGlyph"
                    anchors.centerIn: parent
                    text: card.panel.glyph
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.92)
                    font.family: "monospace"
                    font.pixelSize: 18
                    font.weight: Font.Black
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: 340
                spacing: 1

                KitText {
                    objectName: "routeName"
                    Layout.fillWidth: true
                    text: card.panel.displayName
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: "monospace"
                    font.pixelSize: 25
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                KitText {
                    objectName: "routeSubtitle"
                    Layout.fillWidth: true
                    text: card.panel.subtitle
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.48)
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                }
            }
        }

        // The output every route follows.
        Rectangle {
            objectName: "outputSection"
            Layout.preferredWidth: 210
            Layout.preferredHeight: outputColumn.implicitHeight + 20
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.032)

            HoverHandler {
                id: outputHover
            }
            ToolTip.visible: outputHover.hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Zephra routes through whatever the system is set to output to — change devices in Sound settings and every route follows.")

            ColumnLayout {
                id: outputColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 7

                RowLayout {
                    spacing: 6
                    KitIcon {
                        name: "speaker.wave.2.fill"
                        size: 12
                        color: Qt.rgba(1, 1, 1, 0.86)
                    }
                    KitText {
                        text: qsTr("OUTPUT")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.86)
                        font.family: "monospace"
                        font.pixelSize: 9
                        font.weight: Font.Black
                        font.letterSpacing: 1
                    }
                }
                KitText {
                    objectName: "outputName"
                    Layout.fillWidth: true
                    text: card.panel.outputName
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: "monospace"
                    font.pixelSize: 12
                    font.weight: Font.Black
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                }
                MiniLabel {
                    text: qsTr("FOLLOWS SYSTEM OUTPUT")
                }
            }
        }

        // The multichannel switch, shared by every route.
        Rectangle {
            objectName: "multichannelSection"
            Layout.preferredWidth: 116
            Layout.preferredHeight: outputColumn.implicitHeight + 20
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.032)
            opacity: card.panel.multichannelSupported ? 1 : 0.5

            HoverHandler {
                id: multichannelHover
            }
            ToolTip.visible: multichannelHover.hovered
            ToolTip.delay: 600
            ToolTip.text: card.panel.multichannelTooltip

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 7

                RowLayout {
                    spacing: 6
                    KitIcon {
                        name: "hifispeaker.2.fill"
                        size: 12
                        color: Qt.rgba(1, 1, 1, 0.86)
                    }
                    KitText {
                        text: qsTr("MULTICHANNEL")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.86)
                        font.family: "monospace"
                        font.pixelSize: 8
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        maximumLineCount: 1
                    }
                }
                Rectangle {
                    id: multichannelSwitch
                    objectName: "multichannelSwitch"
                    readonly property bool isOn: card.panel.multichannelEnabled
                    readonly property bool canToggle: card.panel.multichannelSupported
                    function flip() {
                        if (canToggle) card.panel.setMultichannel(!isOn)
                    }
                    implicitWidth: 28
                    implicitHeight: 16
                    radius: height / 2
                    color: isOn ? Kit.accentColor(InterfaceAccent.Live) : Qt.rgba(1, 1, 1, 0.16)
                    border.width: activeFocus ? 1.5 : 0
                    border.color: Qt.rgba(0.35, 0.6, 1, 0.9)
                    activeFocusOnTab: canToggle
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: qsTr("Multichannel output on or off")
                    Accessible.checkable: true
                    Accessible.checked: isOn
                    Accessible.onToggleAction: flip()
                    Accessible.onPressAction: flip()
                    Keys.onSpacePressed: flip()

                    Rectangle {
                        x: multichannelSwitch.isOn ? parent.width - width - 2 : 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        radius: 6
                        color: "white"
                        Behavior on x {
                            enabled: !card.minimalMotion
                            NumberAnimation { duration: 140; easing.type: Easing.InOutQuad }
                        }
                    }
                    TapHandler {
                        enabled: multichannelSwitch.canToggle
                        onTapped: multichannelSwitch.flip()
                    }
                }
                MiniLabel {
                    objectName: "multichannelLabel"
                    text: card.panel.multichannelLabel
                }
            }
        }

        // The signal summary.
        ColumnLayout {
            Layout.preferredWidth: 252
            spacing: 8

            SignalReadoutButton {
                objectName: "signalReadout"
                Layout.alignment: Qt.AlignRight
                store: card.store
                routeID: card.routeID
                accent: card.panel.accent
                minimalMotion: card.minimalMotion
            }
            LiveMeterChips {
                objectName: "meterChips"
                Layout.alignment: Qt.AlignRight
                meter: card.panel.meter
                accent: card.panel.accent
            }
        }
    }
}
