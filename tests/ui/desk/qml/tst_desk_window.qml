// The whole desk window as a user drives it: routes added (the player deck among them) while
// others play, the selection moved, routes removed, with the garbage collector forced between
// the steps. Nothing a view holds may be deleted under it.
import QtQuick
import QtQuick.Window
import QtTest
import Zephra.Desk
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
}
