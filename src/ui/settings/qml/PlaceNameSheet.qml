// SPDX-License-Identifier: GPL-3.0-or-later
// The shared name sheet worded for naming the current location as a place.
import QtQuick
import Zephra.Layouts

NamePromptSheet {
    objectName: "placeNameSheet"
    focus: true
    title: qsTr("SAVE THIS PLACE")
    placeholder: qsTr("Place name")
}
