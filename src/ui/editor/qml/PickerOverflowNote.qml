// SPDX-License-Identifier: GPL-3.0-or-later
// The foot of the correction profile picker's search results: how many more matched than it lists.
import QtQuick
import Zephra.Editor

Text {
    id: note

    // The picker whose results this counts; set by the list once it has made the note.
    property CorrectionProfilePickerModel picker: null

    visible: text !== ""
    width: note.ListView.view ? note.ListView.view.width : 0
    leftPadding: 12
    topPadding: 4
    bottomPadding: 4
    text: note.picker ? note.picker.globalOverflowText : ""
    textFormat: Text.PlainText
    color: Qt.rgba(1, 1, 1, 0.55)
    font.pixelSize: 10
    font.weight: Font.Medium
    font.family: "monospace"
}
