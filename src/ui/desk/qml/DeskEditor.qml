// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's EQ editor of the selected route, with the player deck, the preset controls and the
// correction lane placed in it.
import QtQuick
import Zephra.Editor

EditorPanel {
    id: editor

    required property DeskWindow desk

    store: editor.desk.store
    deckView: Qt.resolvedUrl("DeskPlayerDeck.qml")
    deckInputs: ({ desk: editor.desk })
    presetControlsComponent: Component { PresetControls {} }
    correctionLaneComponent: Component { CorrectionLane {} }
    defersCorrectionLane: !editor.desk.hasShownFirstFrame
}
