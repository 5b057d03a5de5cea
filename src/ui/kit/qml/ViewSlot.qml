// SPDX-License-Identifier: GPL-3.0-or-later
// A slot for a view another area provides as a file: while active it creates the view at `view`,
// handing it `inputs` as its first property values, so the view can declare them required. The
// view is built anew when either changes; an empty `view` leaves the slot empty.
import QtQuick

Loader {
    id: slot

    property url view
    property var inputs: ({})
    property bool completed: false

    function reload() {
        if (String(slot.view) === "")
            slot.source = ""
        else
            slot.setSource(slot.view, slot.inputs)
    }

    onViewChanged: if (slot.completed) slot.reload()
    onInputsChanged: if (slot.completed) slot.reload()
    Component.onCompleted: {
        slot.completed = true
        slot.reload()
    }
}
