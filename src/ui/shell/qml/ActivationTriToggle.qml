// SPDX-License-Identifier: GPL-3.0-or-later
// The Off / Auto / On control of an application route. It moves only when the route it is given
// changes; a release over another segment than the shown one reports that mode.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls

Item {
    id: toggle

    // The RouteRowModel of the row: the shown mode and the rule for a release point.
    required property var rowModel
    property bool minimalMotion: false

    signal picked(string mode)

    implicitWidth: 92
    implicitHeight: 19
    activeFocusOnTab: true

    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Routing mode")
    // The mode by name, read with the control; the value is its segment.
    Accessible.description: rowModel.activationAccessibleValue
    Accessible.focusable: true
    // Read by assistive technologies as the control's value: Off 0, Auto 1, On 2.
    readonly property int value: rowModel.activationIndex
    readonly property int minimumValue: 0
    readonly property int maximumValue: 2
    readonly property int stepSize: 1

    function pickAt(x) {
        const mode = rowModel.pickedActivationMode(x);
        if (mode !== "")
            picked(mode);
    }

    // One segment to the left (-1) or right (+1), from the keyboard or an assistive technology.
    function step(delta) {
        pickAt((rowModel.activationIndex + delta) * 30 + 15);
    }

    // A value an assistive technology writes picks the mode of the nearest segment.
    function requestValue(value: real) {
        const mode = rowModel.activationModeForValue(value);
        if (mode !== "")
            picked(mode);
    }

    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)
    Accessible.onDecreaseAction: step(-1)
    Accessible.onIncreaseAction: step(1)

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.06)
        border.width: toggle.activeFocus ? 1 : 0.5
        border.color: Qt.rgba(1, 1, 1, toggle.activeFocus ? 0.6 : 0.14)
    }
    Rectangle {
        id: thumb
        x: 2 + 30 * toggle.rowModel.activationIndex
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 15
        radius: height / 2
        color: Qt.rgba(1, 1, 1, toggle.rowModel.activationIndex === 0 ? 0.1 : 0.17)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.22)

        Behavior on x {
            enabled: !toggle.minimalMotion
            SpringAnimation { spring: 6; damping: 0.87; epsilon: 0.25 }
        }
    }
    Row {
        Repeater {
            model: [qsTr("OFF"), qsTr("AUTO"), qsTr("ON")]
            delegate: Text {
                required property string modelData
                required property int index
                width: 30
                height: 19
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: modelData
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, index === toggle.rowModel.activationIndex ? 0.98 : 0.55)
                font.pixelSize: 8
                font.weight: Font.Black
                font.family: "monospace"
                font.letterSpacing: 0.3
            }
        }
    }

    // A press and a drag act alike: only where the pointer is released counts.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onReleased: mouse => toggle.pickAt(mouse.x)
    }
    ToolTip.visible: hoverArea.hovered
    ToolTip.delay: 500
    ToolTip.text: qsTr("Off — this app is silent (not routed). Auto — Zephra routes it automatically whenever it's the app that's playing. On — always routed. Auto is the everyday choice.")
    HoverHandler {
        id: hoverArea
    }
}
