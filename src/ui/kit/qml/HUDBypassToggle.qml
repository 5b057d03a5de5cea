// SPDX-License-Identifier: GPL-3.0-or-later
// The capsule switch of a stage ("Bypass"): a dot and the label, brighter while on. It shows the
// `isOn` its owner binds; clicking or pressing space asks for the other state through toggled() and
// leaves `isOn` to the owner, so the binding stays.
import QtQuick
import QtQuick.Controls as Controls
import QtQuick.Templates as T
import Zephra.Kit

T.Control {
    id: control

    property bool isOn: false
    property string label: "Bypass"

    readonly property real backgroundOpacity: isOn ? 0.14 : 0.05
    readonly property real borderOpacity: isOn ? 0.36 : (hovered ? 0.22 : 0.14)
    readonly property real dotOpacity: isOn ? 0.85 : 0.35
    readonly property real labelOpacity: isOn ? 1 : 0.75
    readonly property real targetScale: hovered ? 1.02 : 1
    readonly property string toolTipText: Kit.bypassToolTip(label, isOn)
    // The role a screen reader meets, kept when one connects and Qt gives every control its
    // template's role (see the accessibility hook of the application).
    readonly property int accessibleRole: Accessible.CheckBox

    // The state asked for: the opposite of the one shown.
    signal toggled(bool isOn)

    function flip() {
        toggled(!isOn)
    }

    horizontalPadding: 9
    verticalPadding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 22
    scale: targetScale

    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isOn
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()

    Controls.ToolTip.text: toolTipText
    Controls.ToolTip.visible: hovered
    Controls.ToolTip.delay: 600

    Keys.onSpacePressed: flip()
    Keys.onReturnPressed: flip()

    Behavior on scale {
        NumberAnimation { duration: 140; easing.type: Easing.InOutQuad }
    }

    TapHandler {
        onTapped: control.flip()
    }

    contentItem: Row {
        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: Qt.rgba(1, 1, 1, control.dotOpacity)

            Behavior on color {
                ColorAnimation { duration: 160; easing.type: Easing.InOutQuad }
            }
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.label
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            maximumLineCount: 1
            color: Qt.rgba(1, 1, 1, control.labelOpacity)

            Behavior on color {
                ColorAnimation { duration: 160; easing.type: Easing.InOutQuad }
            }
        }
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
            ColorAnimation { duration: 140; easing.type: Easing.InOutQuad }
        }
    }
}
