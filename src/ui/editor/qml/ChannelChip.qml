// SPDX-License-Identifier: GPL-3.0-or-later
// One chip of the channel selector: ALL or an output channel, lit while chosen, with a small mark
// when that channel carries deltas of its own.
import QtQuick
import QtQuick.Templates as T

T.AbstractButton {
    id: chip

    property string label
    property bool isOn: false
    property bool hasDelta: false

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 20
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isOn

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, chip.isOn ? 0.18 : (chip.hovered ? 0.09 : 0.05))
        border.width: chip.visualFocus ? 1.5 : 0.5
        border.color: chip.visualFocus ? Qt.rgba(0.35, 0.6, 1, 0.9) : Qt.rgba(1, 1, 1, chip.isOn ? 0.35 : 0.1)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 3
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.label
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, chip.isOn ? 0.95 : 0.6)
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Black
            }
            Rectangle {
                objectName: "deltaMark"
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.hasDelta
                width: 3.5
                height: 3.5
                radius: 1.75
                color: Qt.rgba(0.80, 0.83, 0.88, 1)
            }
        }
    }
}
