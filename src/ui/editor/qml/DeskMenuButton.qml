// SPDX-License-Identifier: GPL-3.0-or-later
// A tone desk chip that opens its pull-down menu below itself, by click or by Space and Return.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Zephra.Kit

T.AbstractButton {
    id: button

    property alias iconName: chip.iconName
    property alias badge: chip.badge
    property alias accentDot: chip.accentDot
    property string toolTip
    // The menu to open; give it this button as its parent.
    property T.Menu menu: null

    implicitWidth: chip.implicitWidth
    implicitHeight: chip.implicitHeight
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ButtonMenu
    // Kept when a screen reader connects (Qt would give the template's role).
    readonly property int accessibleRole: Accessible.ButtonMenu
    Accessible.name: text

    onClicked: {
        if (!menu) return
        menu.x = 0
        menu.y = height + 4
        menu.open()
    }

    ToolTip.visible: hovered && toolTip.length > 0 && !(menu && menu.visible)
    ToolTip.delay: 600
    ToolTip.text: toolTip

    contentItem: DeskChipLabel {
        id: chip
        text: button.text
        highlighted: button.hovered || button.visualFocus
    }

    // Just outside the chip, on the dark ground, where the blue reads best.
    KitFocusRing {
        anchors.margins: -2
        shown: button.visualFocus
        radius: height / 2
    }
}
