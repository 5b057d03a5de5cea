import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A square icon button on a capsule that brightens on hover and while active.
T.AbstractButton {
    id: button

    property string iconName
    property real size: 24
    property bool isActive: false
    property real iconSize: 10.5
    property string toolTipText

    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4
    scale: pressed ? 0.985 : (hovered ? 1.04 : 1)

    ToolTip.visible: hovered && toolTipText.length > 0
    ToolTip.delay: 600
    ToolTip.text: toolTipText

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, button.isActive ? 0.16 : (button.hovered ? 0.1 : 0.05))
        border.width: button.visualFocus ? 1.5 : 1
        border.color: button.visualFocus ? Qt.rgba(1, 1, 1, 0.6) : Qt.rgba(1, 1, 1, button.hovered || button.isActive ? 0.2 : 0.1)
    }
    contentItem: Item {
        ShellGlyph {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: Qt.rgba(1, 1, 1, button.isActive ? 1 : 0.78)
        }
    }
}
