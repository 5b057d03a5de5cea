// SPDX-License-Identifier: GPL-3.0-or-later
// The process picker: the running players and web apps that may become routes, those playing now
// first. It opens under the add-route button pressed last; a pick adds (or selects) the route and
// reports `picked`, after which the owner closes it.
import QtQuick
import QtQuick.Controls
import Zephra.Kit
import Zephra.Shell
import Zephra.Store

KitPopup {
    id: picker

    accessibleName: qsTr("Route a music or video app")

    property RouteStore store

    signal picked()

    width: 340
    height: 380
    padding: 0
    margins: 8
    focus: true
    // A press on the button that opened the picker is left to that button, which closes it.
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height + 6 : 0

    ProcessPickerModel {
        id: processes
        store: picker.store
        onPicked: picker.picked()
    }

    background: Rectangle {
        radius: 12
        color: Qt.rgba(0.085, 0.09, 0.105, 0.98)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    contentItem: Column {
        spacing: 8

        KitText {
            leftPadding: 12
            rightPadding: 12
            topPadding: 10
            text: qsTr("ROUTE A MUSIC / VIDEO APP")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 10
            font.weight: Font.Black
            font.family: "monospace"
            font.letterSpacing: 1.2
        }

        ScrollView {
            id: scroll
            width: picker.width
            height: picker.height - y
            contentWidth: availableWidth

            Column {
                width: scroll.availableWidth
                spacing: 12
                bottomPadding: 10

                ProcessPickerSection {
                    width: parent.width
                    title: processes.playingHeader
                    rows: processes.playing
                    onPicked: objectID => processes.pick(objectID)
                }
                ProcessPickerSection {
                    width: parent.width
                    title: processes.readyHeader
                    rows: processes.ready
                    onPicked: objectID => processes.pick(objectID)
                }
                KitText {
                    objectName: "emptyNotice"
                    visible: processes.offersNothing
                    width: parent.width
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 8
                    bottomPadding: 8
                    wrapMode: Text.Wrap
                    text: qsTr("No supported music or video apps are running.\n\nSupported: Rhythmbox, Spotify, VLC, Podcasts, Elisa, Plexamp, and others. Browsers are not supported — their per-tab audio can't be isolated by the system.")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    font.family: "monospace"
                }
            }
        }
    }
}
