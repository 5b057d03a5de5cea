// SPDX-License-Identifier: GPL-3.0-or-later
// A small boxed statistic: a tiny title over its value, right-aligned.
import QtQuick
import Zephra.Kit

Rectangle {
    id: stat

    property string title
    property string value

    implicitWidth: Math.max(titleText.implicitWidth, valueText.implicitWidth) + 16
    implicitHeight: 36
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.045)

    Column {
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        KitText {
            id: titleText
            anchors.right: parent.right
            text: stat.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.45)
            font.family: "monospace"
            font.pixelSize: 8
            font.weight: Font.Black
            font.letterSpacing: 0.8
        }
        KitText {
            id: valueText
            anchors.right: parent.right
            text: stat.value
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.86)
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.Black
            maximumLineCount: 1
        }
    }
}
