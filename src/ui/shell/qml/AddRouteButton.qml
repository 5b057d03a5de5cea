// SPDX-License-Identifier: GPL-3.0-or-later
// The "+" button that asks for the process picker: pressed, it makes itself the picker's anchor and
// asks through toggleRequested(); whoever owns the picker's state opens or closes it.
import QtQuick
import QtQuick.Controls
import Zephra.Kit
import Zephra.Shell
import Zephra.Store

HUDIconButton {
    id: button

    property RouteStore store

    signal toggleRequested()

    size: 22
    iconName: "plus"

    RouteListColumnModel {
        id: tooltipModel
        store: button.store
    }

    Accessible.name: tooltipModel.addRouteTooltip
    ToolTip.visible: hovered
    ToolTip.text: tooltipModel.addRouteTooltip

    onClicked: {
        ProcessPickerAnchor.button = button;
        button.toggleRequested();
    }
}
