// SPDX-License-Identifier: GPL-3.0-or-later
// One section of the process picker: its header and a row per process; nothing when it is empty.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zephra.Kit

Column {
    id: section

    property string title
    // Maps with objectID, displayName, detail and emphasized.
    property var rows: []

    signal picked(var objectID)

    visible: rows.length > 0
    spacing: 12

    KitText {
        leftPadding: 12
        rightPadding: 12
        topPadding: 2
        text: section.title
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.55)
        font.pixelSize: 9
        font.weight: Font.Black
        font.family: "monospace"
        font.letterSpacing: 1
    }

    Repeater {
        model: section.rows
        delegate: AbstractButton {
            id: entry
            objectName: "processRow"
            required property var modelData
            width: section.width
            implicitHeight: label.implicitHeight
            focusPolicy: Qt.StrongFocus
            hoverEnabled: true
            Accessible.name: modelData.displayName
            Accessible.description: modelData.detail
            onClicked: section.picked(modelData.objectID)
            // Return and Enter pick as Space and a click do.
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            background: Rectangle {
                color: Qt.rgba(1, 1, 1, entry.hovered || entry.visualFocus ? 0.06 : 0)
                radius: 6
                KitFocusRing {
                    shown: entry.visualFocus
                    radius: 6
                }
            }
            contentItem: Row {
                id: label
                leftPadding: 12
                rightPadding: 12
                topPadding: 6
                bottomPadding: 6
                spacing: 8

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: Qt.rgba(1, 1, 1, entry.modelData.emphasized ? 0.85 : 0.3)
                }
                Column {
                    width: entry.width - 24 - 14
                    spacing: 1
                    Text {
                        width: parent.width
                        text: entry.modelData.displayName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: entry.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        font.family: "monospace"
                    }
                }
            }
        }
    }
}
