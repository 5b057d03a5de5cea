// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's guided setup sheet: the tour is built afresh for every presentation, and the sheet's
// keyboard goes on to it.
import QtQuick
import Zephra.Kit

ViewSlot {
    id: slot

    required property DeskWindow desk

    active: slot.desk.model.isPresentingOnboarding
    focus: true
    view: Qt.resolvedUrl("DeskOnboardingTour.qml")
    inputs: ({ desk: slot.desk })
}
