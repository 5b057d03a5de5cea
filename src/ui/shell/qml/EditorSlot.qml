// SPDX-License-Identifier: GPL-3.0-or-later
// The editor column's slot for the selected route: it loads the window's editor view and hands it
// the route to show as its `routeID` input, beside the window's own inputs.
import QtQuick
import Zephra.Kit

ViewSlot {
    id: slot

    required property string modelData
    readonly property string routeID: modelData
    // The inputs every view of the window is given.
    property var windowInputs: ({})

    inputs: Object.assign({ routeID: slot.routeID }, slot.windowInputs)
}
