// SPDX-License-Identifier: GPL-3.0-or-later
// A modal sheet over the main window, open while it is presented and has content to show. A sheet
// that is not dismissible closes only when its presentation ends. An open sheet has the keyboard, and
// a screen reader announces it by its `accessibleName`.
import QtQuick
import QtQuick.Controls
import Zephra.Kit

KitPopup {
    id: sheet
    property bool presented: false
    property bool dismissible: true
    // The file of the view the sheet shows, and the first property values it is given.
    property alias view: slot.view
    property alias inputs: slot.inputs
    // The user closed a dismissible sheet.
    signal dismissed()

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 0
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    // The window dims behind an open sheet.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.42)
    }
    background: Rectangle {
        radius: 18
        color: "#15181d"
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 0.5
    }

    // The view is built when the sheet is presented and dropped once it has closed, so a sheet
    // nobody opens costs nothing at start.
    ViewSlot {
        id: slot
        objectName: "sheetView"
        focus: true
        active: sheet.presented || sheet.visible
        onLoaded: sheet.sync()
    }

    function sync() {
        if (presented && slot.item)
            open()
        else
            close()
    }
    onPresentedChanged: sync()
    Component.onCompleted: sync()
    onClosed: if (presented) dismissed()
}
