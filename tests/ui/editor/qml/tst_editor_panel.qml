// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Editor
import Zephra.ShellTest

Item {
    id: root
    width: 1110
    height: 900

    Component {
        id: panelComponent
        EditorPanel {
            anchors.fill: parent
            store: TestDesk.store
        }
    }

    // Stand-ins for the views other areas give the panel.
    Component {
        id: laneStub
        Item {
            property var store: null
            property string routeID
            property int pickerOpenings: 0
            function openPicker() { pickerOpenings += 1 }
            implicitHeight: 40
        }
    }

    TestCase {
        name: "EditorPanel"
        when: windowShown

        function init() {
            TestDesk.reset()
        }

        function makePanel(routeID, properties) {
            const initial = Object.assign({ routeID: routeID }, properties || {})
            const panel = createTemporaryObject(panelComponent, root, initial)
            verify(panel)
            waitForRendering(panel)
            return panel
        }

        function appRoute() {
            TestDesk.addApp("org.videolan.vlc", true)
            return TestDesk.addRoute("org.videolan.vlc")
        }

        function test_the_panel_shows_the_route_and_leaves_out_views_it_was_not_given() {
            const routeID = appRoute()
            const panel = makePanel(routeID)
            verify(panel.model.hasRoute)
            compare(findChild(panel, "routeSubtitle").text, "org.videolan.vlc")
            compare(findChild(panel, "routeGlyph").text, findChild(panel, "routeName").text.charAt(0))
            verify(!findChild(panel, "playerDeckSlot").active)
            verify(!findChild(panel, "correctionLaneSlot").active)
            verify(!findChild(panel, "presetControlsSlot").active)
            verify(!findChild(panel, "suggestionBanner").visible)
            compare(findChild(panel, "faders").count, 10)
        }

        function test_arrow_keys_on_a_fader_move_the_stored_gain_in_whole_decibels() {
            const routeID = appRoute()
            const panel = makePanel(routeID)
            const fader = findChild(panel, "bandFader_3")
            fader.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(TestDesk.bandGain(routeID, 3), 1)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(TestDesk.bandGain(routeID, 3), -1)
            compare(fader.model.gainLabel, "-1")
        }

        function test_a_press_on_a_fader_track_sets_the_gain_under_the_pointer() {
            const routeID = appRoute()
            const panel = makePanel(routeID)
            const track = findChild(findChild(panel, "bandFader_5"), "faderTrack")
            mouseClick(track, track.width / 2, track.height / 4)
            compare(TestDesk.bandGain(routeID, 5), 6)
        }

        function test_bypass_leaves_the_faders_deaf_to_keys() {
            const routeID = appRoute()
            const panel = makePanel(routeID)
            mouseClick(findChild(panel, "eqBypassToggle"))
            const fader = findChild(panel, "bandFader_2")
            tryCompare(fader, "isDisabled", true)
            fader.forceActiveFocus()
            keyClick(Qt.Key_Up)
            compare(TestDesk.bandGain(routeID, 2), 0)
            mouseClick(findChild(panel, "eqBypassToggle"))
            tryCompare(fader, "isDisabled", false)
        }

        function test_the_readout_switches_mode_and_mute_follows_the_route() {
            const routeID = appRoute()
            const panel = makePanel(routeID)
            const readout = findChild(panel, "signalReadout")
            compare(findChild(readout, "readoutIn").text, "NO SIGNAL")
            verify(!readout.model.showsQuality)
            mouseClick(readout)
            verify(readout.model.showsQuality)
            compare(TestDesk.storedBool("Zephra.signalReadoutShowsQuality.v1"), true)

            const mute = findChild(panel, "muteButton")
            mouseClick(mute)
            verify(TestDesk.isMuted(routeID))
            compare(mute.iconName, "speaker.slash.fill")
            mouseClick(mute)
            verify(!TestDesk.isMuted(routeID))
        }

        function test_the_ai_tune_menu_switches_the_mode_and_marks_it() {
            const routeID = appRoute()
            const panel = makePanel(routeID)
            const button = findChild(panel, "aiTuneMenuButton")
            compare(button.text, "AI OFF")
            mouseClick(button)
            const menu = findChild(panel, "aiTuneMenu")
            tryCompare(menu, "opened", true)
            compare(menu.count, 6)
            verify(menu.itemAt(1).isCurrent)
            const taste = menu.itemAt(3)
            compare(taste.text, "My taste (genre + artist history)")
            mouseClick(taste)
            compare(button.text, "AI\u00B7TASTE")
            verify(taste.isCurrent)
            verify(!menu.itemAt(1).isCurrent)
            compare(menu.itemAt(5).text, "Genre rules: Automatic")
        }

        function test_a_picker_request_opens_the_lanes_picker_once() {
            const routeID = appRoute()
            TestDesk.store.isCorrectionPickerRequested = true
            const panel = makePanel(routeID, { correctionLaneComponent: laneStub })
            const lane = findChild(panel, "correctionLaneSlot").item
            verify(lane)
            compare(lane.routeID, routeID)
            compare(lane.pickerOpenings, 1)
            verify(!TestDesk.store.isCorrectionPickerRequested)

            TestDesk.store.isCorrectionPickerRequested = true
            compare(lane.pickerOpenings, 2)
            verify(!TestDesk.store.isCorrectionPickerRequested)
        }

        function test_a_request_stays_pending_without_a_lane() {
            const routeID = appRoute()
            makePanel(routeID)
            TestDesk.store.isCorrectionPickerRequested = true
            verify(TestDesk.store.isCorrectionPickerRequested)
        }

        function test_the_player_route_shows_the_deck() {
            TestDesk.store.addLocalPlayerRoute()
            const routeID = TestDesk.store.selectedRouteID
            const panel = makePanel(routeID, { deckView: Qt.resolvedUrl("DeckStub.qml") })
            const slot = findChild(panel, "playerDeckSlot")
            verify(slot.active)
            compare(slot.item.routeID, routeID)
            compare(slot.item.store, TestDesk.store)

            const other = makePanel(appRoute(), { deckView: Qt.resolvedUrl("DeckStub.qml") })
            verify(!findChild(other, "playerDeckSlot").active)
        }
    }
}
