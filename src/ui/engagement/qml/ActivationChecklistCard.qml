// SPDX-License-Identifier: GPL-3.0-or-later
// The slim banner that invites a new user to finish the first listening setup: as wide as offered
// up to 520 points. Each press reports once; the banner stays until the controller's state ends it.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit

Item {
    id: card

    // The width the window offers the banner.
    property real offeredWidth: 520

    signal continueRequested()
    signal dismissRequested()

    implicitWidth: 520
    implicitHeight: row.implicitHeight + 24
    width: Math.min(520, offeredWidth)
    height: implicitHeight

    HUDCardBackground {
        anchors.fill: parent
        cornerRadius: 12
    }
    // The card's fill is faint; the banner floats over the desk, so it gets a solid base below it.
    Rectangle {
        z: -1
        anchors.fill: parent
        radius: 12
        color: "#1a1e24"
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        KitIcon {
            name: "waveform.badge.plus"
            size: 18
            color: Kit.accentColor(InterfaceAccent.Live)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            KitText {
                Layout.fillWidth: true
                text: qsTr("Finish your first listening setup")
                color: "white"
                font.pixelSize: 13
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }
            KitText {
                Layout.fillWidth: true
                text: qsTr("Choose an app route or the player deck, hear live signal, and save one tuning choice.")
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 11
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
            }
        }
        Item {
            Layout.minimumWidth: 10
            Layout.fillWidth: true
        }
        GlassTintButton {
            objectName: "dismissButton"
            text: qsTr("Dismiss")
            minHeight: 28
            horizontalPadding: 12
            fillOpacity: 0.16
            onClicked: card.dismissRequested()
        }
        GlassTintButton {
            objectName: "continueButton"
            text: qsTr("Continue")
            minHeight: 28
            horizontalPadding: 12
            fillOpacity: 0.28
            onClicked: card.continueRequested()
        }
    }
}
