// SPDX-License-Identifier: GPL-3.0-or-later
// The shared text button: a capsule of tinted glass in the primary colour that brightens while
// hovered, shrinks slightly while pressed and fades when disabled.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

T.Button {
    id: control

    property real minHeight: 26
    property bool expandsHorizontally: false
    property real fillOpacity: 0.28
    property real hoverBrightnessLift: 0.05

    readonly property real backgroundOpacity: hovered ? fillOpacity * 0.5 + hoverBrightnessLift : fillOpacity * 0.3
    readonly property real borderOpacity: hovered ? 0.26 : 0.14
    readonly property real targetScale: pressed ? 0.985 : (hovered ? 1.01 : 1)
    readonly property real targetOpacity: enabled ? 1 : 0.35

    horizontalPadding: 12
    verticalPadding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(minHeight, implicitContentHeight + topPadding + bottomPadding)
    Layout.fillWidth: expandsHorizontally
    scale: targetScale
    opacity: targetOpacity
    Accessible.name: text

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
    }
    Behavior on opacity {
        NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
    }

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "white"
        maximumLineCount: 1
        elide: control.expandsHorizontally ? Text.ElideRight : Text.ElideNone
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, control.backgroundOpacity)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, control.visualFocus ? 0.6 : control.borderOpacity)

        Behavior on color {
            ColorAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }
        Behavior on border.color {
            ColorAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }
    }
}
