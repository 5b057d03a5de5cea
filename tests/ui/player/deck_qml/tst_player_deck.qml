// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit
import Zephra.Player
import Zephra.ShellTest

Item {
    id: root
    width: 760
    height: 900

TestCase {
    id: testCase
    name: "PlayerDeckView"
    when: windowShown

    Component {
        id: deckComponent
        PlayerDeckView {
            width: 720
        }
    }

    // A deck inside the window's environment while the deck plays: calm motion, decorative motion left on.
    Component {
        id: playingEnvironmentDeck
        Item {
            id: environmentHost
            property alias deck: environmentDeck
            property alias environment: playingEnvironment
            property var deckStore: null
            property string deckRouteID: ""
            width: 760
            height: 900
            ViewEnvironment.values: playingEnvironment // qmllint disable type property unqualified
            ViewEnvironment {
                id: playingEnvironment
                minimalMotion: true
            }
            PlayerDeckView {
                id: environmentDeck
                width: 720
                store: environmentHost.deckStore
                routeID: environmentHost.deckRouteID
                inlineLyricsView: Qt.resolvedUrl("LyricsStandIn.qml")
            }
        }
    }

    property string routeID: ""

    function init() {
        TestDesk.reset()
        routeID = TestDesk.addPlayerRoute()
    }

    function makeDeck() {
        const deck = createTemporaryObject(deckComponent, root,
                                           { store: TestDesk.store, routeID: routeID, inlineLyricsView: Qt.resolvedUrl("LyricsStandIn.qml") })
        verify(deck !== null)
        waitForRendering(deck)
        return deck
    }

    function child(deck, name) {
        const found = findChild(deck, name)
        verify(found !== null, name)
        return found
    }

    function test_an_empty_queue_shows_only_the_header_and_the_hint() {
        const deck = makeDeck()
        verify(child(deck, "emptyHint").visible)
        for (const name of ["nowPlaying", "nowPlayingWave", "transportRow", "queueList", "inlineLyricsSlot"])
            verify(!child(deck, name).visible, name)
    }

    function test_a_queue_shows_the_player_and_hands_the_lyrics_pane_the_player() {
        TestDesk.queueTracks(["/music/One.flac", "/music/<b>Two.flac"])
        const deck = makeDeck()
        verify(!child(deck, "emptyHint").visible)
        compare(child(deck, "nowPlayingTitle").text, "One")
        const rows = []
        for (let i = 0; i < deck.model.player.queue.length; ++i) rows.push(deck.model.player.queue[i].title)
        compare(rows, ["One", "<b>Two"])
        const pane = child(deck, "lyricsStandIn")
        compare(pane.model, TestDesk.store.playerModel)
        compare(pane.store, TestDesk.store)
    }

    function test_the_choosers_pick_several_files_or_one_folder() {
        const deck = makeDeck()
        compare(child(deck, "addMusicChooser").selection, FileChooser.Selection.files)
        compare(child(deck, "importFolderChooser").selection, FileChooser.Selection.folder)
    }

    function test_inline_lyrics_follow_the_two_settings_data() {
        return [
            { tag: "lyrics on, panel closed", visible: true, open: false, shown: true },
            { tag: "lyrics on, panel open", visible: true, open: true, shown: false },
            { tag: "lyrics off, panel closed", visible: false, open: false, shown: false },
        ]
    }

    function test_inline_lyrics_follow_the_two_settings(data) {
        TestDesk.queueTracks(["/music/One.flac"])
        const deck = makeDeck()
        TestDesk.setStoredBool("Sorvane.playerLyricsVisible.v1", data.visible)
        TestDesk.setStoredBool("Sorvane.lyricsPanelOpen.v1", data.open)
        compare(child(deck, "inlineLyricsSlot").visible, data.shown)
    }

    function test_the_lyrics_button_hides_lyrics_and_closes_the_panel() {
        TestDesk.queueTracks(["/music/One.flac"])
        TestDesk.setStoredBool("Sorvane.lyricsPanelOpen.v1", true)
        const deck = makeDeck()
        mouseClick(child(deck, "lyricsButton"))
        compare(TestDesk.storedBool("Sorvane.playerLyricsVisible.v1"), false)
        compare(TestDesk.storedBool("Sorvane.lyricsPanelOpen.v1"), false)
        mouseClick(child(deck, "lyricsButton"))
        compare(TestDesk.storedBool("Sorvane.playerLyricsVisible.v1"), true)
        verify(child(deck, "inlineLyricsSlot").visible)
    }

    function test_arming_replaces_the_arm_button_with_the_playback_buttons() {
        TestDesk.queueTracks(["/music/One.flac"])
        const deck = makeDeck()
        const arm = child(deck, "armButton")
        verify(arm.visible)
        verify(!child(deck, "playPauseButton").visible)
        verify(child(deck, "idleLine").visible)
        mouseClick(arm)
        tryVerify(() => deck.model.isRouteLive)
        verify(!arm.visible)
        verify(child(deck, "playPauseButton").visible)
        verify(!child(deck, "idleLine").visible)
    }

    function test_a_click_on_the_seek_bar_seeks_there() {
        TestDesk.queueTracks(["/music/One.flac"])
        const deck = makeDeck()
        const bar = child(deck, "seekBar")
        mouseClick(bar, bar.width / 4, bar.height / 2)
        fuzzyCompare(TestDesk.store.playerModel.positionSeconds, 50, 0.5) // qmllint disable type
        compare(child(deck, "elapsedLabel").text, "0:50")
    }

    function test_the_volume_knob_follows_drags_and_arrow_keys() {
        TestDesk.queueTracks(["/music/One.flac"])
        const deck = makeDeck()
        const knob = child(deck, "volumeKnob")
        const player = TestDesk.store.playerModel // qmllint disable type
        mouseDrag(knob, 17, 17, 0, -30)
        fuzzyCompare(player.volume, 1.25, 0.01)
        verify(!knob.isDragging)
        knob.forceActiveFocus()
        keyClick(Qt.Key_Down)
        fuzzyCompare(player.volume, 1.2, 0.001)
        compare(knob.percent, 120)
    }

    function test_a_row_plays_its_entry_and_its_remove_button_removes_only_it() {
        TestDesk.queueTracks(["/music/One.flac", "/music/Two.flac"])
        const deck = makeDeck()
        const player = TestDesk.store.playerModel // qmllint disable type
        const view = child(deck, "queueRows")
        let second = null
        let first = null
        for (let i = 0; i < view.contentItem.children.length; ++i) {
            const row = view.contentItem.children[i]
            if (row.objectName !== "queueRow") continue
            if (row.modelData.title === "Two") second = row
            else first = row
        }
        verify(second !== null && first !== null)
        mouseClick(second)
        compare(player.currentTitle, "Two")
        compare(findChild(second, "queueRowSymbol").name, "waveform")
        compare(findChild(first, "queueRowSymbol").name, "music-note")
        mouseClick(findChild(first, "queueRowRemove"))
        compare(player.queue.length, 1)
        compare(player.currentTitle, "Two")
    }

    function test_the_playing_rows_symbol_effect_runs_unless_decorative_motion_is_reduced() {
        TestDesk.queueTracks(["/music/One.flac"])
        const holder = createTemporaryObject(playingEnvironmentDeck, root,
                                             { deckStore: TestDesk.store, deckRouteID: routeID })
        waitForRendering(holder.deck)
        const row = findChild(child(holder.deck, "queueRows"), "queueRow")
        verify(row !== null)
        mouseClick(row)
        verify(TestDesk.store.playerModel.isPlaying) // qmllint disable type
        const symbol = findChild(row, "queueRowSymbol")
        tryVerify(() => symbol.opacity < 0.9, 15000, "the playing symbol breathes under calm motion")

        holder.environment.reduceDecorativeMotion = true
        tryCompare(symbol, "opacity", 1, 15000)
    }
}
}
