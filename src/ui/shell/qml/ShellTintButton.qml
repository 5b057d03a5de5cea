import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A tinted capsule button with an icon and a label, for a banner's main action.
T.AbstractButton {
    id: button

    property string iconName
    property string toolTipText
    property real fillOpacity: 0.3
    property real hoverBrightnessLift: 0.05

    leftPadding: 12
    rightPadding: 12
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 26
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    opacity: enabled ? 1 : 0.4

    ToolTip.visible: hovered && toolTipText.length > 0
    ToolTip.delay: 600
    ToolTip.text: toolTipText

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(1, 1, 1, button.fillOpacity * 0.4 + (button.hovered ? button.hoverBrightnessLift : 0) + (button.pressed ? 0.04 : 0))
        border.width: button.visualFocus ? 1.5 : 0.5
        border.color: Qt.rgba(1, 1, 1, button.visualFocus ? 0.6 : 0.22)
    }
    contentItem: Row {
        spacing: 6
        ShellGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            size: 10
            color: "white"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: "white"
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
