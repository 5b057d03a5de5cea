// SPDX-License-Identifier: GPL-3.0-or-later
// A plain button drawn as an underlined text link.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

T.AbstractButton {
    id: button

    property string toolTipText

    implicitWidth: contentItem.implicitWidth
    implicitHeight: contentItem.implicitHeight + 4
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    ToolTip.visible: hovered && toolTipText.length > 0
    ToolTip.delay: 600
    ToolTip.text: toolTipText

    contentItem: Text {
        text: button.text
        color: Qt.rgba(1, 1, 1, button.hovered || button.visualFocus ? 0.85 : 0.62)
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.underline: true
        verticalAlignment: Text.AlignVCenter
    }
}
