// SPDX-License-Identifier: GPL-3.0-or-later
// One article of the community sidebar: topic, title and summary beside an accent bar that grows
// while the row is selected; the whole card takes the press.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit

T.AbstractButton {
    id: row

    required property var article
    property bool isSelected: false
    property bool minimalMotion: false

    readonly property real fillOpacity: isSelected ? 0.075 : (hovered ? 0.045 : 0.01)
    readonly property real borderOpacity: isSelected ? 0.13 : (hovered ? 0.075 : 0.025)
    readonly property real barOpacity: isSelected ? 0.78 : (hovered ? 0.34 : 0.18)

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
    implicitHeight: content.implicitHeight + 20
    scale: hovered && !isSelected ? 1.01 : 1
    Accessible.role: Accessible.Button
    Accessible.name: article.accessibleName
    Accessible.selected: isSelected
    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()

    Behavior on scale {
        enabled: !row.minimalMotion
        NumberAnimation { duration: 140; easing.type: Easing.InOutQuad }
    }

    background: Rectangle {
        radius: 10
        color: Qt.rgba(1, 1, 1, row.fillOpacity)
        border.width: row.visualFocus ? 1 : 0.5
        border.color: Qt.rgba(1, 1, 1, row.visualFocus ? 0.6 : row.borderOpacity)
        Behavior on color {
            enabled: !row.minimalMotion
            ColorAnimation { duration: 140 }
        }
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 9
            anchors.rightMargin: 9
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 9

            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
                width: 3
                height: row.isSelected ? 42 : 24
                radius: 1.5
                color: Qt.rgba(1, 1, 1, row.barOpacity)
                Behavior on height {
                    enabled: !row.minimalMotion
                    SpringAnimation { spring: 4; damping: 0.35 }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4
                KitText {
                    text: row.article.topicLabel
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.family: "monospace"
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.letterSpacing: 0.6
                }
                KitText {
                    Layout.fillWidth: true
                    text: row.article.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                KitText {
                    Layout.fillWidth: true
                    text: row.article.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }
}
