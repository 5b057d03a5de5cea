// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Shell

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

    function makeBanner(component, storeProperties) {
        const store = createTemporaryObject(fakeStore, testCase, storeProperties)
        const banner = createTemporaryObject(component, testCase, { store: store })
        verify(banner)
        return banner
    }

    function update(download, notes, highlights) {
        return { shortVersion: "2.1", downloadURL: download, releaseNotesURL: notes, highlights: highlights }
    }

    function test_permissionReminderShowsOnlyWhileDenied_data() {
        return [
            { tag: "denied", status: "denied", shown: true },
            { tag: "granted", status: "granted", shown: false },
            { tag: "unknown", status: "unknown", shown: false }
        ]
    }

    function test_permissionReminderShowsOnlyWhileDenied(data) {
        const banner = makeBanner(permissionBanner, { audioPermissionStatus: data.status })
        compare(banner.shouldShow, data.shown)
        compare(banner.visible, data.shown)
    }

    function test_checkAgainProbesThroughTheStore() {
        const banner = makeBanner(permissionBanner, { audioPermissionStatus: "denied" })
        mouseClick(findChild(banner, "checkAgainButton"))
        compare(banner.store.permissionRequests, 1)
        banner.store.audioPermissionStatus = "granted"
        compare(banner.shouldShow, false)
    }

    function test_updateBannerFollowsTheOffer() {
        const banner = makeBanner(updateBanner, {})
        compare(banner.shouldShow, false)
        banner.store.availableUpdate = update("https://zephra.invalid/d", "https://zephra.invalid/n", ["one", "two", "three", "four", "five", "six"])
        compare(banner.shouldShow, true)
        compare(findChild(banner, "updateTitle").text, "Zephra 2.1 is available")
        compare(banner.model.highlights.length, 4)
        verify(findChild(banner, "whatsNewButton").visible)
    }

    function test_withoutReleaseNotesOrHighlightsTheirControlsAreAbsent() {
        const banner = makeBanner(updateBanner, { availableUpdate: update("https://zephra.invalid/d", "", []) })
        compare(findChild(banner, "whatsNewButton").visible, false)
        compare(findChild(banner, "highlightColumn").visible, false)
    }

    function test_skipAndDownloadWithdrawTheOffer_data() {
        return [
            { tag: "skip", button: "skipButton", skips: 1, dismissals: 0 },
            // an address that is not https opens nothing; the offer is withdrawn all the same
            { tag: "download", button: "downloadButton", skips: 0, dismissals: 1 }
        ]
    }

    function test_skipAndDownloadWithdrawTheOffer(data) {
        const banner = makeBanner(updateBanner, { availableUpdate: update("http://zephra.invalid/d", "", []) })
        mouseClick(findChild(banner, data.button))
        compare(banner.store.skips, data.skips)
        compare(banner.store.dismissals, data.dismissals)
        compare(banner.shouldShow, false)
    }
}
