// SPDX-License-Identifier: GPL-3.0-or-later
// The whole desk window as a user drives it: routes added (the player deck among them) while
// others play, the selection moved, routes removed, with the garbage collector forced between
// the steps (nothing a view holds may be deleted under it); and every control keeps showing the
// desk's state after it was used and the state changed elsewhere.
import QtQuick
// The tooltip test reads the Controls' attached ToolTip from an item the linter cannot type.
import QtQuick.Controls // qmllint disable unused-imports
import QtQuick.Window
import QtTest
import Zephra.Desk
import Zephra.Kit
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "DeskWindow"
    when: windowShown

    Component {
        id: deskWindow
        DeskWindow {}
    }

    function init() {
        TestDesk.reset()
    }

    function makeWindow() {
        // A user who has been through the welcome tour: its sheet does not cover the desk.
        TestDesk.setStoredBool("Zephra.onboardingCompleted.v1", true)
        TestDesk.setStoredString("Zephra.onboarding.campaign.completed", "2.5-theme-genre-refresh-v1")
        const window = createTemporaryObject(deskWindow, testCase, { store: TestDesk.store, width: 1440, height: 900 })
        verify(window !== null)
        verify(!window.model.isPresentingOnboarding)
        waitForRendering(window.contentItem)
        return window
    }

    // A full collection, then the deferred deletions it queued, then a frame.
    function collect(window) {
        gc()
        wait(0)
        waitForRendering(window.contentItem)
    }

    function rows(window) {
        return findChild(window.contentItem, "rows")
    }

    function rowFor(window, routeID) {
        const repeater = rows(window)
        for (let i = 0; i < repeater.count; ++i) {
            if (repeater.itemAt(i).routeID === routeID)
                return repeater.itemAt(i)
        }
        return null
    }

    function selectByClick(window, routeID) {
        const row = rowFor(window, routeID)
        verify(row !== null, "no row for " + routeID)
        mouseClick(row, 60, 20)
        compare(TestDesk.store.selectedRouteID, routeID)
        collect(window)
    }

    function removeByClick(window, routeID) {
        const row = rowFor(window, routeID)
        verify(row !== null, "no row for " + routeID)
        mouseClick(findChild(row, "removeButton"))
        compare(rowFor(window, routeID), null)
        collect(window)
    }

    function addDeckByClick(window) {
        const button = findChild(window.contentItem, "playerDeckButton")
        verify(button.visible)
        mouseClick(button)
        collect(window)
        const deckID = TestDesk.store.selectedRouteID
        verify(rowFor(window, deckID) !== null)
        return deckID
    }

    function addLiveRoute(window, bundleID) {
        TestDesk.addApp(bundleID, true)
        const routeID = TestDesk.addRoute(bundleID)
        TestDesk.store.startAudio(routeID, false)
        verify(TestDesk.isLive(routeID))
        collect(window)
        return routeID
    }

    function test_routes_come_and_go_under_live_routes_with_collections_between() {
        const window = makeWindow()
        const players = ["org.example.First", "org.example.Second", "org.example.Third"]
        const live = []
        for (let round = 0; round < 3; ++round) {
            live.push(addLiveRoute(window, players[round]))
            const deck = addDeckByClick(window)
            selectByClick(window, live[0])
            selectByClick(window, deck)
            removeByClick(window, deck)
            if (live.length > 1)
                removeByClick(window, live.shift())
            // The editor and the beat overlays hold the remaining routes' meters.
            compare(window.model.liveMeters.length, live.length)
            for (const routeID of live)
                verify(rowFor(window, routeID).meter !== null)
        }
        const deck = addDeckByClick(window)
        selectByClick(window, live[0])
        for (const routeID of live.concat([deck]))
            removeByClick(window, routeID)
        compare(TestDesk.routeCount(), 0)
        verify(findChild(window.contentItem, "emptyDeskLanding").visible)
    }

    function editor(window) {
        const slot = findChild(window.contentItem, "editorSlot")
        tryCompare(slot, "count", 1)
        return slot.itemAt(0).item
    }

    function addRouteWithCorrection(bundleID) {
        TestDesk.addApp(bundleID, true)
        const routeID = TestDesk.addRoute(bundleID)
        TestDesk.addCorrectionProfile(routeID)
        return routeID
    }

    function test_bypass_toggles_follow_a_change_made_elsewhere_data() {
        return [
            { tag: "correction lane", toggle: "correctionBypassToggle",
              flipElsewhere: routeID => TestDesk.store.toggleCorrectionBypass(routeID),
              bypassed: routeID => TestDesk.isCorrectionBypassed(routeID) },
            { tag: "tone desk", toggle: "eqBypassToggle",
              flipElsewhere: routeID => TestDesk.store.toggleCustomEQBypass(routeID),
              bypassed: routeID => TestDesk.isEQBypassed(routeID) },
        ]
    }

    // A click, then a swap, preset or the tour's compare step flips the bypass: the toggle shows it,
    // and the next click asks for the state it does not show.
    function test_bypass_toggles_follow_a_change_made_elsewhere(data) {
        const routeID = addRouteWithCorrection("org.example.Player")
        const window = makeWindow()
        const toggle = findChild(editor(window), data.toggle)
        verify(toggle !== null && toggle.visible)

        mouseClick(toggle)
        verify(data.bypassed(routeID))
        verify(toggle.isOn)
        data.flipElsewhere(routeID)
        verify(!data.bypassed(routeID))
        compare(toggle.isOn, false, "shows the change made elsewhere")
        mouseClick(toggle)
        verify(data.bypassed(routeID))
        verify(toggle.isOn)
    }

    function test_either_add_button_opens_the_picker_every_time() {
        const window = makeWindow()
        const column = findChild(window.contentItem, "routeListColumn")
        const picker = findChild(column, "processPicker")
        const landingAdd = findChild(findChild(window.contentItem, "emptyDeskLanding"), "addRouteButton")
        const columnAdd = findChild(column, "addRouteButton")
        for (const button of [landingAdd, columnAdd, landingAdd, columnAdd, landingAdd]) {
            mouseClick(button)
            tryCompare(picker, "opened", true)
            verify(window.model.isPresentingProcessPicker)
            mouseClick(button)
            tryCompare(picker, "visible", false)
            verify(!window.model.isPresentingProcessPicker)
        }
        mouseClick(landingAdd)
        tryCompare(picker, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(picker, "visible", false)
        verify(!window.model.isPresentingProcessPicker)
        mouseClick(columnAdd)
        tryCompare(picker, "opened", true)
    }

    // The desk opened to add a route (the application's start-up flag) shows the picker at once.
    function test_the_start_up_flag_opens_the_picker() {
        TestDesk.setStoredBool("Zephra.onboardingCompleted.v1", true)
        TestDesk.setStoredString("Zephra.onboarding.campaign.completed", "2.5-theme-genre-refresh-v1")
        const window = createTemporaryObject(deskWindow, testCase, { store: TestDesk.store, showProcessPicker: true })
        const picker = findChild(findChild(window.contentItem, "routeListColumn"), "processPicker")
        tryCompare(picker, "opened", true)
        verify(window.model.isPresentingProcessPicker)
    }

    // A daily sweep that is due waits while the community view hides the route list and runs once
    // the list comes back on screen.
    function test_a_due_sweep_runs_when_the_route_list_appears() {
        const lastRunAt = "Zephra.optimizer.lastRunAt.v1"
        TestDesk.setStoredString("Zephra.optimizer.interval.v1", "daily")
        TestDesk.store.viewMode = "community"
        const window = makeWindow()
        verify(!findChild(window.contentItem, "routeListColumn").visible)
        verify(!TestDesk.isStored(lastRunAt), "no sweep while the list is hidden")
        TestDesk.store.viewMode = "eq"
        verify(findChild(window.contentItem, "routeListColumn").visible)
        verify(TestDesk.isStored(lastRunAt))
    }

    function test_the_header_rim_takes_the_routes_status_colour() {
        TestDesk.addApp("org.example.Player", true)
        const routeID = TestDesk.addRoute("org.example.Player")
        const window = makeWindow()
        const rim = findChild(editor(window), "headerRim")
        compare(rim.accent, Kit.theme(window.model.activeTheme).accent, "an idle route: the theme's accent")
        TestDesk.store.startAudio(routeID, false)
        verify(TestDesk.isLive(routeID))
        tryCompare(rim, "accent", Kit.accentColor(InterfaceAccent.Live))
        TestDesk.store.stopAudio(routeID)
        tryCompare(rim, "accent", Kit.theme(window.model.activeTheme).accent)
    }

    function test_the_ceil_chip_follows_the_ceiling() {
        TestDesk.addApp("org.example.Player", true)
        const routeID = TestDesk.addRoute("org.example.Player")
        TestDesk.enableSafetyCeiling(routeID)
        const window = makeWindow()
        const chip = findChild(rowFor(window, routeID), "ceilChip")
        TestDesk.store.setOutputTrim(-12, routeID)
        tryCompare(chip, "visible", false)
        for (let band = 0; band < 10; ++band)
            TestDesk.store.setBandGain(12, band, routeID)
        tryCompare(chip, "visible", true)
        for (let band = 0; band < 10; ++band)
            TestDesk.store.setBandGain(0, band, routeID)
        tryCompare(chip, "visible", false)
    }

    // The chips stay the same items while the levels move, so a hover lasts long enough for the
    // tooltip to open on a live route.
    function test_the_meter_chips_keep_their_tooltip_on_a_live_route() {
        const routeID = addLiveRouteBeforeWindow("org.example.Player")
        const window = makeWindow()
        const chip = findChild(editor(window), "meterChip_out")
        verify(chip !== null)
        const before = findChild(chip, "meterValue").text
        mouseMove(chip, chip.width / 2, chip.height / 2)
        tryVerify(() => {
            TestDesk.playAudio(10)
            return findChild(chip, "meterValue").text !== before
        }, 5000, "the level moves")
        compare(findChild(editor(window), "meterChip_out"), chip)
        tryVerify(() => chip.ToolTip.toolTip.visible && chip.ToolTip.toolTip.text === chip.ToolTip.text, 5000)
        verify(TestDesk.isLive(routeID))
    }

    function addLiveRouteBeforeWindow(bundleID) {
        TestDesk.addApp(bundleID, true)
        const routeID = TestDesk.addRoute(bundleID)
        TestDesk.store.startAudio(routeID, false)
        return routeID
    }

    // The settings panel's feedback button, scrolled into view.
    function settingsFeedbackButton(window) {
        mouseClick(findChild(window.contentItem, "settingsButton"))
        const slot = findChild(window.contentItem, "settingsPanelSlot")
        tryVerify(() => slot.item !== null)
        waitForRendering(slot.item)
        const button = findChild(slot.item, "feedbackButton")
        const flickable = findChild(slot.item, "settingsScroller").contentItem
        const y = button.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - 120, flickable.contentHeight - flickable.height))
        waitForRendering(slot.item)
        return button
    }

    // The start builds what its first frame shows: the correction lane under the player deck, below
    // the fold, follows that frame (an application's lane, on screen, is in it), and a sheet has its
    // view only from its presentation until it has closed.
    function test_what_the_first_frame_does_not_show_is_built_later_data() {
        return [
            { tag: "player deck", addRoute: () => TestDesk.addPlayerRoute(), waits: true },
            { tag: "application", addRoute: () => addRouteWithCorrection("org.example.Player"), waits: false },
        ]
    }

    function test_what_the_first_frame_does_not_show_is_built_later(data) {
        data.addRoute()
        TestDesk.setStoredBool("Zephra.onboardingCompleted.v1", true)
        TestDesk.setStoredString("Zephra.onboarding.campaign.completed", "2.5-theme-genre-refresh-v1")
        const window = createTemporaryObject(deskWindow, testCase, { store: TestDesk.store, width: 1440, height: 900 })
        const lane = findChild(editor(window), "correctionLaneSlot")
        verify(!window.hasShownFirstFrame)
        compare(lane.active, !data.waits, "the lane is built before the first frame")
        waitForRendering(window.contentItem)
        tryVerify(() => lane.item !== null, 5000, "the lane is built after the first frame")
        verify(findChild(lane.item, "correctionBypassToggle") !== null)

        for (const name of ["feedbackSheet", "consentSheet", "onboardingSheet"])
            compare(findChild(findChild(window, name), "sheetView").item, null, name + " has no view before it is presented")
        const feedback = findChild(window, "feedbackSheet")
        window.model.openFeedback()
        tryCompare(feedback, "opened", true)
        verify(findChild(feedback, "sheetView").item !== null)
        window.model.closeFeedback()
        tryCompare(feedback, "visible", false)
        compare(findChild(feedback, "sheetView").item, null, "the closed sheet drops its view")
    }

    function test_one_press_of_feedback_records_one_opening_data() {
        return [
            // The settings panel is not built yet: the top bar's is the only one.
            { tag: "top bar", button: window => findChild(window.contentItem, "feedbackButton") },
            { tag: "settings", button: window => settingsFeedbackButton(window) },
        ]
    }

    function test_one_press_of_feedback_records_one_opening(data) {
        const window = makeWindow()
        const button = data.button(window)
        verify(button !== null && button.visible)
        compare(TestDesk.recordedEventCount("feedbackOpened"), 0)
        mouseClick(button)
        tryCompare(findChild(window, "feedbackSheet"), "opened", true)
        verify(!window.model.isPresentingSettings)
        compare(TestDesk.recordedEventCount("feedbackOpened"), 1)
    }

    // --- The keyboard's paths -------------------------------------------------------------------

    function isInside(item, ancestor) {
        for (let node = item; node; node = node.parent) {
            if (node === ancestor)
                return true
        }
        return false
    }

    // The first-start tour has the keyboard: Tab walks its cards and SKIP and never leaves it.
    function test_tab_walks_the_tour_and_never_leaves_it() {
        const window = createTemporaryObject(deskWindow, testCase, { store: TestDesk.store, width: 1440, height: 900 })
        verify(window.model.isPresentingOnboarding)
        const sheet = findChild(window, "onboardingSheet")
        tryCompare(sheet, "opened", true)
        const tour = findChild(sheet.contentItem, "onboardingTour")
        tryVerify(() => tour.activeFocus, 5000, "the tour takes the keyboard")
        const skip = findChild(tour, "skipButton")
        const reached = []
        for (let press = 0; press < 12; ++press) {
            keyClick(Qt.Key_Tab)
            const focused = window.activeFocusItem
            verify(isInside(focused, tour), "Tab stays in the tour, not on " + focused)
            if (reached.indexOf(focused) < 0)
                reached.push(focused)
        }
        verify(reached.indexOf(skip) >= 0, "Tab reaches SKIP")
        verify(reached.filter(item => item.Accessible.description !== "" && item.Accessible.role === Accessible.Button).length >= 2,
               "Tab reaches the cards")
        while (window.activeFocusItem !== skip)
            keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        tryCompare(window.model, "isPresentingOnboarding", false)
    }

    // Return on a row of the process picker picks it as Space and a click do; the new route then
    // has the keyboard, and Return there moves it into the editor's first fader.
    function test_return_picks_an_app_whose_new_route_takes_the_keyboard() {
        TestDesk.addApp("com.spotify.client", true)
        const window = makeWindow()
        const column = findChild(window.contentItem, "routeListColumn")
        const picker = findChild(column, "processPicker")
        mouseClick(findChild(column, "addRouteButton"))
        tryCompare(picker, "opened", true)
        const row = findChild(picker.contentItem, "processRow")
        verify(row !== null)
        keyClick(Qt.Key_Tab)
        compare(window.activeFocusItem, row, "Tab moves into the picker, onto its first row")
        keyClick(Qt.Key_Return)
        tryVerify(() => TestDesk.routeCount() === 1)
        tryCompare(picker, "visible", false)
        const routeID = TestDesk.store.selectedRouteID
        const newRow = rowFor(window, routeID)
        verify(newRow !== null)
        tryVerify(() => newRow.activeFocus, 5000, "the new route has the keyboard")

        keyClick(Qt.Key_Return)
        const firstFader = findChild(editor(window), "bandFader_0")
        tryVerify(() => firstFader.activeFocus, 5000, "Return on the route list moves into the editor")
    }

    // The deck button disappears once pressed; the keyboard moves to the deck's new row.
    function test_adding_the_deck_puts_the_keyboard_on_its_row() {
        const window = makeWindow()
        const button = findChild(window.contentItem, "playerDeckButton")
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        collect(window)
        const deckRow = rowFor(window, TestDesk.store.selectedRouteID)
        verify(deckRow !== null)
        tryVerify(() => deckRow.activeFocus, 5000)
    }
}
