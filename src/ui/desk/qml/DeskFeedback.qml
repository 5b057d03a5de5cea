// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's review and feedback sheet: the form is built afresh for every presentation, and the
// sheet's keyboard goes on to it.
import QtQuick
import Zephra.Kit

ViewSlot {
    id: slot

    required property DeskWindow desk

    active: slot.desk.model.isPresentingFeedback
    focus: true
    view: Qt.resolvedUrl("DeskFeedbackSheet.qml")
    inputs: ({ desk: slot.desk })
}
