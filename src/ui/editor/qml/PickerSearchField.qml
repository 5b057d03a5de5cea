// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line search field on a capsule, as the correction profile picker shows it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit

Rectangle {
    id: field

    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property int fontSize: 13
    property bool showsClear: false
    property alias input: input

    signal edited(string text)
    signal cleared()

    implicitHeight: 36
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.05)
    border.width: input.activeFocus ? 1 : 0
    border.color: Qt.rgba(1, 1, 1, 0.3)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8

        KitIcon {
            name: "magnifyingglass"
            size: field.fontSize - 1
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        TextField {
            id: input
            Layout.fillWidth: true
            padding: 0
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            font.pixelSize: field.fontSize
            font.weight: Font.Medium
            selectByMouse: true
            background: null
            Accessible.name: placeholderText
            onTextEdited: field.edited(text)
        }
        AbstractButton {
            visible: field.showsClear
            implicitWidth: 16
            implicitHeight: 16
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTranslate("CorrectionProfilePicker", "Clear")
            ToolTip.text: qsTranslate("CorrectionProfilePicker", "Clear")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            hoverEnabled: true
            onClicked: field.cleared()
            Keys.onReturnPressed: clicked()
            contentItem: KitIcon {
                name: "xmark.circle.fill"
                size: 12
                color: Qt.rgba(1, 1, 1, 0.55)
            }
        }
    }
}
