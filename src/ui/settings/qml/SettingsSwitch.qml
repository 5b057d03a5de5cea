// SPDX-License-Identifier: GPL-3.0-or-later
// A small switch in the desk's colours. It shows `checked` from its owner and reports the user's
// flip through `flipped`; it never keeps a value of its own.
import QtQuick
import QtQuick.Templates as T
import Zephra.Kit

T.Switch {
    id: control

    property bool isOn: false
    // The role a screen reader meets, kept when one connects and Qt gives every control its
    // template's role (see the accessibility hook of the application).
    readonly property int accessibleRole: Accessible.CheckBox
    signal flipped(bool on)

    checked: isOn
    implicitWidth: 34
    implicitHeight: 20
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: isOn

    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => control.isOn)
        control.flipped(wanted)
    }

    indicator: Rectangle {
        implicitWidth: 34
        implicitHeight: 20
        radius: height / 2
        color: control.checked ? Kit.accentColor(InterfaceAccent.Live) : Qt.rgba(1, 1, 1, control.hovered ? 0.16 : 0.11)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, control.visualFocus ? 0.6 : 0.14)

        Rectangle {
            width: 16
            height: 16
            radius: 8
            y: 2
            x: control.checked ? parent.width - width - 2 : 2
            color: control.checked ? "#0f1215" : Qt.rgba(1, 1, 1, 0.85)
            Behavior on x {
                NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
            }
        }
    }
    contentItem: Item {}
}
