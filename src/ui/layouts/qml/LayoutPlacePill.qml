// SPDX-License-Identifier: GPL-3.0-or-later
// A pill of the save-layout sheet's place picker: a place (or "None") that lights in the live accent
// while it is the chosen one. Place names are shown as they are.
import QtQuick
import QtQuick.Templates as T
import Zephra.Kit

T.AbstractButton {
    id: pill

    property string label
    property string iconName
    property bool isSelected: false

    implicitWidth: content.implicitWidth + 18
    implicitHeight: content.implicitHeight + 10
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.RadioButton
    // Kept when a screen reader connects (Qt would give the template's role).
    readonly property int accessibleRole: Accessible.RadioButton
    Accessible.name: label
    Accessible.checked: isSelected
    Accessible.selected: isSelected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: HUDSurfaceBackground {
        depth: HUDSurfaceDepth.Row // qmllint disable type
        cornerRadius: 7
        accent: pill.isSelected ? Kit.accentColor(InterfaceAccent.Live) : "transparent"
        isActive: pill.isSelected
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 5

            KitIcon {
                visible: pill.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: pill.iconName
                size: 9
                color: labelText.color
            }
            Text {
                id: labelText
                text: pill.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: Qt.rgba(1, 1, 1, pill.isSelected ? 0.95 : 0.6)
                font.family: "monospace"
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.6)
        visible: pill.visualFocus
    }
}
