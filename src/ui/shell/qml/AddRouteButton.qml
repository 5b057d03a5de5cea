// The "+" button that toggles the process picker. Bind `showProcessPicker` both ways to the main
// window's flag (a Binding element one way, onShowProcessPickerChanged the other): the button
// writes it when pressed, and the picker opens at the button pressed last.
import QtQuick
import QtQuick.Controls
import Zephra.Kit
import Zephra.Shell
import Zephra.Store

HUDIconButton {
    id: button

    property RouteStore store
    property bool showProcessPicker: false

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
        showProcessPicker = !showProcessPicker;
    }
}
