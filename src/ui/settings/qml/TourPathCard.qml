// SPDX-License-Identifier: GPL-3.0-or-later
// One choice of the guided setup's first stage: a large symbol, a title, a detail and "CHOOSE" on a
// rounded card; the whole card takes the press.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit

T.AbstractButton {
    id: control

    property string iconName
    property string detail
    property bool emphasized: false

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
    implicitWidth: 200
    implicitHeight: Math.max(190, column.implicitHeight + 32)
    scale: pressed ? 0.985 : (hovered ? 1.01 : 1)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.description: detail
    Keys.onReturnPressed: clicked()
    Keys.onSpacePressed: clicked()

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
    }

    background: Item {
        HUDCardBackground {
            anchors.fill: parent
            cornerRadius: 15
        }
        Rectangle {
            anchors.fill: parent
            radius: 15
            color: Qt.rgba(1, 1, 1, control.hovered ? 0.03 : 0)
            border.width: control.visualFocus ? 1 : 0
            border.color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    contentItem: Item {
        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            KitIcon {
                name: control.iconName
                size: 30
                color: control.emphasized ? Qt.rgba(0.47, 0.78, 0.70, 1) : Qt.rgba(1, 1, 1, 0.72)
            }
            Text {
                Layout.fillWidth: true
                text: control.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: "white"
                font.pixelSize: 16
                font.weight: Font.Black
            }
            Text {
                Layout.fillWidth: true
                text: control.detail
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Item {
                Layout.fillHeight: true
            }
            Text {
                text: qsTr("CHOOSE")
                textFormat: Text.PlainText
                // The card's press says it; a screen reader reads the card's title and detail.
                Accessible.ignored: true
                color: "white"
                font.family: "monospace"
                font.pixelSize: 9
                font.weight: Font.Black
                font.letterSpacing: 0.8
            }
        }
    }
}
