// SPDX-License-Identifier: GPL-3.0-or-later
// Presents the shared name prompt to name the current location before it is saved as a place: a
// fresh sheet, filled with the suggested name, each time it opens. It never closes itself: the
// caller closes it from `saved` and `cancelled`.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T

T.Popup {
    id: prompt

    property string suggestedName
    signal saved(string name)
    signal cancelled()

    modal: true
    focus: true
    closePolicy: T.Popup.NoAutoClose
    padding: 0
    anchors.centerIn: T.Overlay.overlay
    implicitWidth: sheetLoader.implicitWidth
    implicitHeight: sheetLoader.implicitHeight

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    // The sheet is a file of its own, made afresh with the suggested name each time this opens:
    // Qt 6.4's Loader cannot create a component declared in this file, which is bound to it.
    onAboutToShow: sheetLoader.setSource("PlaceNameSheet.qml", { suggestedName: prompt.suggestedName })

    background: Rectangle {
        radius: 14
        color: "#1b1f25"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }

    contentItem: Loader {
        id: sheetLoader
        active: prompt.visible
        focus: true
        Keys.onEscapePressed: prompt.cancelled()
        onLoaded: {
            const sheet = item as PlaceNameSheet
            sheet.saveRequested.connect(prompt.saved)
            sheet.cancelRequested.connect(prompt.cancelled)
        }
    }
}
