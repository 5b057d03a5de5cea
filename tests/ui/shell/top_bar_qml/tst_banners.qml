// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Shell
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "Banners"
    width: 900
    height: 120
    when: windowShown
    visible: true

    Component { id: fakeStore; FakeRouteStore {} }
    Component { id: permissionBanner; PermissionBanner { width: 900 } }
    Component { id: updateBanner; UpdateBanner { width: 900 } }

    function makePermissionBanner(status) {
        const store = createTemporaryObject(fakeStore, testCase)
        store.capturePermission.status = status
        const banner = createTemporaryObject(permissionBanner, testCase, { store: store })
        verify(banner)
        return banner
    }

    // The update banner over the test desk's store, whose update checker the tests hand offers.
    function makeUpdateBanner() {
        TestDesk.reset()
        const banner = createTemporaryObject(updateBanner, testCase, { store: TestDesk.store })
        verify(banner)
        return banner
    }

    function test_permissionReminderShowsOnlyWhileDenied_data() {
        return [
            { tag: "denied", status: "denied", shown: true },
            { tag: "granted", status: "granted", shown: false },
            { tag: "unknown", status: "unknown", shown: false }
        ]
    }

    function test_permissionReminderShowsOnlyWhileDenied(data) {
        const banner = makePermissionBanner(data.status)
        compare(banner.shouldShow, data.shown)
        compare(banner.visible, data.shown)
    }

    function test_checkAgainProbesThroughTheStore() {
        const banner = makePermissionBanner("denied")
        mouseClick(findChild(banner, "checkAgainButton"))
        compare(banner.store.capturePermission.requests, 1)
        banner.store.capturePermission.status = "granted"
        compare(banner.shouldShow, false)
    }

    function test_updateBannerFollowsTheOffer() {
        const banner = makeUpdateBanner()
        compare(banner.shouldShow, false)
        TestDesk.offerUpdate("https://zephra.invalid/d", "https://zephra.invalid/n", ["one", "two", "three", "four", "five", "six"])
        compare(banner.shouldShow, true)
        compare(findChild(banner, "updateTitle").text, "Zephra 2.1 is available")
        compare(banner.model.highlights.length, 4)
        verify(findChild(banner, "whatsNewButton").visible)
    }

    function test_withoutReleaseNotesOrHighlightsTheirControlsAreAbsent() {
        const banner = makeUpdateBanner()
        TestDesk.offerUpdate("https://zephra.invalid/d", "", [])
        compare(findChild(banner, "whatsNewButton").visible, false)
        compare(findChild(banner, "highlightColumn").visible, false)
    }

    function test_skipAndDownloadWithdrawTheOffer_data() {
        return [
            { tag: "skip", button: "skipButton", remembered: true },
            // an address that is not https opens nothing; the offer is withdrawn all the same
            { tag: "download", button: "downloadButton", remembered: false }
        ]
    }

    function test_skipAndDownloadWithdrawTheOffer(data) {
        const banner = makeUpdateBanner()
        TestDesk.offerUpdate("http://zephra.invalid/d", "", [])
        compare(banner.shouldShow, true)
        mouseClick(findChild(banner, data.button))
        compare(banner.shouldShow, false)
        compare(TestDesk.isStored("Zephra.update.skippedVersion.v1"), data.remembered)
        // A skipped version is not offered again; one only downloaded is.
        TestDesk.offerUpdate("http://zephra.invalid/d", "", [])
        compare(banner.shouldShow, !data.remembered)
    }
}
