// SPDX-License-Identifier: GPL-3.0-or-later
// Presents the shared name prompt to name the current location before it is saved as a place: a
// fresh sheet, filled with the suggested name, each time it opens. It never closes itself: the
// caller closes it from `saved` and `cancelled`.
import QtQuick
import QtQuick.Templates as T
import Zephra.Layouts

// Qt 6.4's Loader cannot create a component bound to its file (pragma ComponentBehavior: Bound),
// so this file's components stay unbound and find its ids through their context, which the
// linter does not follow: the qmllint directives below mark them.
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
        // qmllint disable unqualified
        sourceComponent: NamePromptSheet {
            objectName: "placeNameSheet"
            focus: true
            title: qsTr("SAVE THIS PLACE")
            placeholder: qsTr("Place name")
            suggestedName: prompt.suggestedName
            onSaveRequested: name => prompt.saved(name)
            onCancelRequested: prompt.cancelled()
        }
        // qmllint enable unqualified
    }
}
