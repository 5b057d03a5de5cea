// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Shell

TestCase {
    id: testCase
    name: "TopBar"
    width: 1100
    height: 60
    when: windowShown
    visible: true

    Component { id: fakeStore; FakeRouteStore {} }
    Component { id: topBar; TopBar { width: 1100 } }
    SignalSpy { id: spy }

    function makeBar(storeProperties) {
        const store = createTemporaryObject(fakeStore, testCase, storeProperties || {})
        const bar = createTemporaryObject(topBar, testCase, { store: store })
        verify(bar)
        return bar
    }

    function test_capturePill_data() {
        return [
            { tag: "no live route", live: [], value: "IDLE", isOn: false },
            { tag: "two live routes", live: ["a", "b"], value: "2 LIVE", isOn: true }
        ]
    }

    function test_capturePill(data) {
        const bar = makeBar()
        bar.store.liveRouteIDs = data.live
        const pill = findChild(bar, "capturePill")
        compare(pill.label, "CAPTURE")
        compare(pill.value, data.value)
        compare(pill.isOn, data.isOn)
    }

    function test_segmentsWriteTheViewModeAndFollowIt() {
        const bar = makeBar()
        const eq = findChild(bar, "viewMode_eq")
        const community = findChild(bar, "viewMode_community")
        verify(eq.isSelected)
        verify(!community.isSelected)
        mouseClick(community)
        compare(bar.store.viewMode, "community")
        verify(community.isSelected)
        verify(!eq.isSelected)
    }

    // The window records the opening when it presents the sheet; the bar only asks.
    function test_feedbackAsksForTheSheetAndRecordsNothingItself() {
        const bar = makeBar()
        spy.target = bar
        spy.signalName = "feedbackRequested"
        spy.clear()
        mouseClick(findChild(bar, "feedbackButton"))
        compare(bar.store.feedbackRecords, 0)
        compare(spy.count, 1)
    }

    function test_settingsAsksForThePanelAndRecordsNothing() {
        const bar = makeBar()
        spy.target = bar
        spy.signalName = "settingsRequested"
        spy.clear()
        const settings = findChild(bar, "settingsButton")
        settings.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(spy.count, 1)
        compare(bar.store.feedbackRecords, 0)
    }
}
