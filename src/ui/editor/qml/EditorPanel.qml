// SPDX-License-Identifier: GPL-3.0-or-later
// The EQ editor of one route: a scrolling column of the header card, the player deck (player route
// only), the genre suggestion, the tone desk and the correction lane. Views of other areas arrive
// as components, the deck as a file, and are left out while they are null or empty.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit
import Zephra.Store

Item {
    id: panel

    required property RouteStore store
    required property string routeID
    // The player deck's file and the first property values it is given (besides `store` and
    // `routeID`, which follow the panel's); the title row's preset controls and the correction lane.
    property url deckView
    property var deckInputs: ({})
    property Component presetControlsComponent: null
    property Component correctionLaneComponent: null
    // While this holds (until the window's first frame), the correction lane waits when the player
    // deck's card above it pushes it below the fold.
    property bool defersCorrectionLane: false
    readonly property alias model: rules
    readonly property bool minimalMotion: ViewEnvironment.values ? ViewEnvironment.values.minimalMotion : false // qmllint disable type
    readonly property var theme: ViewEnvironment.values ? ViewEnvironment.values.genreTheme : Kit.flatTheme // qmllint disable type

    EditorPanelModel {
        id: rules
        store: panel.store
        routeID: panel.routeID
        themeAccent: panel.theme.accent
    }

    // Opens the correction-profile picker when the store asks for it and the lane is here to show it.
    function consumeCorrectionPickerRequest() {
        const lane = correctionLane.item
        const canPresent = lane !== null && typeof lane.openPicker === "function" // qmllint disable type
        if (rules.takeCorrectionPickerRequest(canPresent)) lane.openPicker()
    }

    Connections {
        target: panel.store
        function onIsCorrectionPickerRequestedChanged() {
            panel.consumeCorrectionPickerRequest()
        }
    }
    Component.onCompleted: consumeCorrectionPickerRequest()

    // The keyboard's way into the editor: its first band fader.
    function focusEditor() {
        toneDesk.focusFirstFader()
    }

    ScrollView {
        id: scroll
        objectName: "editorScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        ColumnLayout {
            id: cards
            width: scroll.availableWidth
            spacing: 12
            visible: rules.hasRoute

            Item {
                Layout.preferredHeight: 2
            }

            EditorHeaderCard {
                objectName: "headerCard"
                Layout.fillWidth: true
                panel: rules
                store: panel.store
                routeID: panel.routeID
                minimalMotion: panel.minimalMotion
            }

            ViewSlot {
                id: deck
                objectName: "playerDeckSlot"
                Layout.fillWidth: true
                active: rules.isPlayerRoute && String(panel.deckView) !== ""
                visible: active
                view: panel.deckView
                inputs: panel.deckInputs
                Binding {
                    target: deck.item
                    property: "store"
                    value: panel.store
                    when: deck.item !== null
                }
                Binding {
                    target: deck.item
                    property: "routeID"
                    value: panel.routeID
                    when: deck.item !== null
                }
            }

            SuggestionBanner {
                objectName: "suggestionBanner"
                Layout.fillWidth: true
                visible: rules.showsSuggestion
                panel: rules
            }

            ToneDesk {
                id: toneDesk
                objectName: "toneDesk"
                Layout.fillWidth: true
                store: panel.store
                routeID: panel.routeID
                meter: rules.meter
                presetControlsComponent: panel.presetControlsComponent
                themeAccent: panel.theme.accent
                beatAccent: panel.theme.beatAccent
                minimalMotion: panel.minimalMotion
            }

            Loader {
                id: correctionLane
                objectName: "correctionLaneSlot"
                Layout.fillWidth: true
                active: rules.hasRoute && panel.correctionLaneComponent !== null
                        && !(panel.defersCorrectionLane && deck.active)
                visible: active
                sourceComponent: panel.correctionLaneComponent
                onLoaded: panel.consumeCorrectionPickerRequest()
                Binding {
                    target: correctionLane.item
                    property: "store"
                    value: panel.store
                    when: correctionLane.item !== null
                }
                Binding {
                    target: correctionLane.item
                    property: "routeID"
                    value: panel.routeID
                    when: correctionLane.item !== null
                }
            }
        }
    }
}
