// SPDX-License-Identifier: GPL-3.0-or-later
// A popup a screen reader announces by `accessibleName` when it opens. This Qt takes no accessible
// name on a Popup itself, so the name goes on the item that carries the popup on screen.
import QtQuick
import QtQuick.Controls

Popup {
    id: popup

    property string accessibleName

    Binding {
        target: popup.contentItem ? popup.contentItem.parent : null
        property: "Accessible.name"
        value: popup.accessibleName
    }
}
