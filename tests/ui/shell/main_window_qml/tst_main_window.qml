// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest
import Zephra.Shell
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "MainWindow"
    when: windowShown

    Component {
        id: mainWindow
        MainWindow {}
    }

    function makeWindow(width) {
        const window = createTemporaryObject(mainWindow, testCase, { store: TestDesk.store, width: width, height: 800 })
        verify(window !== null)
        return window
    }

    function settle(window) {
        waitForRendering(window.contentItem)
    }

    function init() {
        TestDesk.reset()
    }

    function test_landing_fills_the_editor_column_without_a_selection() {
        const window = makeWindow(1440)
        settle(window)
        const landing = findChild(window.contentItem, "emptyDeskLanding")
        const editor = findChild(window.contentItem, "editorSlot")
        verify(landing.visible)
        compare(editor.count, 0)

        TestDesk.addApp("org.example.Player", true)
        TestDesk.addRoute("org.example.Player")
        compare(window.model.editorRouteID, TestDesk.store.selectedRouteID)
        verify(!landing.visible)
        compare(editor.count, 1)
    }

    function test_lyrics_column_data() {
        return [
            { tag: "wanted, window at the lyrics minimum", open: true, track: true, width: 1590, shown: true },
            { tag: "wanted, one point narrower", open: true, track: true, width: 1589, shown: false },
            { tag: "wanted, no track", open: true, track: false, width: 1800, shown: false },
            { tag: "closed", open: false, track: true, width: 1800, shown: false },
        ]
    }

    function test_lyrics_column(data) {
        if (data.track)
            TestDesk.playTrack()
        TestDesk.setStoredBool("Sorvane.lyricsPanelOpen.v1", data.open)
        const window = makeWindow(data.width)
        window.width = data.width
        settle(window)
        const lyrics = findChild(window.contentItem, "lyricsPanelSlot")
        compare(lyrics.visible, data.shown)
        if (data.shown)
            compare(lyrics.width, 300)
    }

    function test_minimum_size_is_the_base_minimum_capped_to_the_screen() {
        const window = makeWindow(1440)
        settle(window)
        compare(window.minimumWidth, Math.min(1280, window.screen.desktopAvailableWidth))
        compare(window.minimumHeight, Math.min(690, window.screen.desktopAvailableHeight))
        compare(window.model.minimumWidth, window.minimumWidth)
    }

    function test_permission_banner_only_while_capture_is_denied() {
        const window = makeWindow(1440)
        settle(window)
        const banner = findChild(window.contentItem, "permissionBanner")
        verify(!banner.visible)
        TestDesk.denyCapture()
        verify(banner.visible)
    }

    function test_lyrics_alert_answers_close_it() {
        const window = makeWindow(1440)
        settle(window)
        window.model.noteFirstRemoteLyricsSync()
        const alert = findChild(window, "lyricsAttestationAlert")
        tryCompare(alert, "opened", true)
        mouseClick(findChild(alert.footer, "refuseLyricsButton"))
        tryCompare(alert, "visible", false)
        verify(!window.model.isPresentingLyricsAttestation)
        compare(TestDesk.storedBool("Zephra.lyrics.remoteAttestation.v1"), false)
    }
}
