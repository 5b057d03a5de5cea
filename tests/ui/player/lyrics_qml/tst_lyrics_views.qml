// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Player
import Zephra.LyricsTest

// The lyrics list follows the sung line and seeks on click; the two panels show the list or a
// status message and ask their host to expand or collapse.
Item {
    id: root
    width: 420
    height: 640

    readonly property string song: "[00:10.00]First light on the water\n"
                                   + "[00:20.00]Second wave coming in\n"
                                   + "[00:30.00]\n"
                                   + "[00:40.00]Fourth line, after a breath\n"
                                   + "[00:50.00]Fifth line rolls along\n"
                                   + "[01:00.00]Sixth line near the end\n"
                                   + "[01:10.00]Seventh and last\n"

    Component {
        id: scrollComponent
        LyricsScroll {
            width: 360
            height: 250
            fontSize: 17
            weight: Font.Bold
            lineGap: 16
            topInset: 60
            bottomInset: 90
            anchorY: 0.32
            minimalMotion: true
        }
    }

    Component {
        id: sidePanelComponent
        LyricsSidePanel {
            width: 300
            height: 600
        }
    }

    Component {
        id: inlinePaneComponent
        InlineLyricsPane {
            width: 400
        }
    }

    TestCase {
        id: testCase
        name: "LyricsViews"
        when: windowShown

        function init() {
            LyricsTestPlayer.reset()
            mouseMove(root, root.width - 1, root.height - 1)  // the pointer away from every view
        }

        function makeScroll() {
            const scroll = createTemporaryObject(scrollComponent, root, { player: LyricsTestPlayer.player })
            verify(scroll !== null)
            return scroll
        }

        function row(scroll, index) {
            return findChild(scroll, "lyricLineRow" + index)
        }

        function currentRows(scroll) {
            let current = []
            for (let i = 0; i < scroll.lines.length; ++i) {
                if (row(scroll, i).isCurrent)
                    current.push(i)
            }
            return current
        }

        function test_the_sung_line_is_highlighted_data() {
            return [
                { tag: "before the first line", position: 5, current: [] },
                { tag: "at a line", position: 20, current: [1] },
                { tag: "between lines", position: 45, current: [3] },
                { tag: "an empty line can be current", position: 31, current: [2] },
                { tag: "after the last line", position: 190, current: [6] },
            ]
        }

        function test_the_sung_line_is_highlighted(data) {
            LyricsTestPlayer.answerLrc(root.song)
            const scroll = makeScroll()
            LyricsTestPlayer.player.seek(data.position)
            compare(currentRows(scroll), data.current)
        }

        function test_the_list_glides_to_a_new_line_but_not_when_first_shown() {
            LyricsTestPlayer.answerLrc(root.song)
            LyricsTestPlayer.player.seek(45)
            const scroll = makeScroll()
            waitForRendering(scroll)
            compare(scroll.contentY, 0)

            LyricsTestPlayer.player.seek(50)
            const fifth = scroll.rowAt(4)
            // The sung line settles at the anchor, 32 % down the visible height.
            tryVerify(function() {
                const rowAnchor = fifth.y + 0.32 * fifth.height - scroll.contentY
                return Math.abs(rowAnchor - 0.32 * scroll.height) < 1
            })

            LyricsTestPlayer.player.seek(0)  // before the first line: back to the top
            tryCompare(scroll, "contentY", 0)
        }

        function test_clicking_a_line_seeks_without_moving_the_list_until_the_pointer_left() {
            LyricsTestPlayer.answerLrc(root.song)
            const scroll = makeScroll()
            waitForRendering(scroll)
            const fifth = row(scroll, 4)
            verify(fifth.seekable)
            mouseMove(scroll, 50, 50)
            tryCompare(scroll, "followSuspended", true)
            mouseClick(fifth, 20, fifth.height / 2)
            compare(LyricsTestPlayer.player.positionSeconds, 50)
            compare(currentRows(scroll), [4])
            wait(250)
            compare(scroll.contentY, 0)
            const resume = findChild(scroll, "lyricsResumeButton")
            verify(resume.shown)

            mouseMove(root, root.width - 2, root.height - 2)
            const left = Date.now()
            wait(1000)
            // A loaded machine may hand the test back only after the follow resumed: then there
            // is nothing to see here.
            if (Date.now() - left < 1800) {
                verify(scroll.followSuspended)
                compare(scroll.contentY, 0)
            }
            tryCompare(scroll, "followSuspended", false, 3000)
            tryVerify(function() { return scroll.contentY > 0 })
            tryCompare(resume, "visible", false)
        }

        function test_resume_button_follows_at_once() {
            LyricsTestPlayer.answerLrc(root.song)
            const scroll = makeScroll()
            waitForRendering(scroll)
            mouseMove(scroll, 50, 50)
            tryCompare(scroll, "followSuspended", true)
            LyricsTestPlayer.player.seek(70)
            compare(scroll.contentY, 0)
            const resume = findChild(scroll, "lyricsResumeButton")
            tryCompare(resume, "opacity", 1)
            mouseClick(resume)
            verify(!scroll.followSuspended)
            tryVerify(function() { return scroll.contentY > 0 })
        }

        function test_untimed_lines_cannot_be_clicked() {
            LyricsTestPlayer.answerPlain("One plain line\nAnother plain line")
            const scroll = makeScroll()
            waitForRendering(scroll)
            const first = row(scroll, 0)
            verify(!first.seekable)
            verify(!first.activeFocusOnTab)
            mouseClick(first, 10, first.height / 2)
            compare(LyricsTestPlayer.player.positionSeconds, 0)
        }

        function test_a_line_is_reachable_and_activated_by_keyboard() {
            LyricsTestPlayer.answerLrc(root.song)
            const scroll = makeScroll()
            const second = row(scroll, 1)
            second.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(LyricsTestPlayer.player.positionSeconds, 20)
            compare(second.Accessible.name, "Second wave coming in")
        }

        function test_lyric_text_is_plain() {
            LyricsTestPlayer.answerLrc("[00:01.00]<b>bold</b> &amp; <a href=\"x\">link</a>")
            const scroll = makeScroll()
            const text = findChild(row(scroll, 0), "lyricLineText")
            compare(text.textFormat, Text.PlainText)
            compare(text.text, "<b>bold</b> &amp; <a href=\"x\">link</a>")
        }

        function test_right_to_left_lyrics_are_trailing() {
            LyricsTestPlayer.answerLrc("[00:01.00]\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD")
            const scroll = makeScroll()
            const text = findChild(row(scroll, 0), "lyricLineText")
            compare(text.horizontalAlignment, Text.AlignRight)
        }

        function test_side_panel_content_follows_the_status() {
            const panel = createTemporaryObject(sidePanelComponent, root, { player: LyricsTestPlayer.player })
            const content = findChild(panel, "lyricsContent")
            const note = findChild(panel, "lyricsUnsyncedNote")
            compare(findChild(panel, "lyricsTrackTitle").text, "Night Drive")
            verify(findChild(content.item, "lyricsSearchingIndicator").visible)

            LyricsTestPlayer.answerPlain("Untimed words\nMore words")
            verify(content.item.lines !== undefined)
            verify(note.visible)

            LyricsTestPlayer.lookUpAgain()
            verify(!note.visible)
            LyricsTestPlayer.answerLrc("")
            const message = findChild(content.item, "lyricsStatusText")
            verify(message.text.startsWith("No lyrics found."))
            verify(!findChild(content.item, "lyricsSearchingIndicator").visible)
            verify(content.item.y < 80)  // kept at the top

            LyricsTestPlayer.lookUpAgain()
            LyricsTestPlayer.answerLrc(root.song)
            verify(!note.visible)
            tryVerify(function() { return content.item.height > 400 })  // the list takes the rest of the column
            compare(content.item.height, panel.height - 28 - content.y)
        }

        function test_side_panel_collapse_only_asks_to_close() {
            const panel = createTemporaryObject(sidePanelComponent, root, { player: LyricsTestPlayer.player })
            const spy = createTemporaryObject(signalSpy, testCase, { target: panel, signalName: "closeRequested" })
            const button = findChild(panel, "lyricsCollapseButton")
            compare(button.Accessible.name, "Collapse lyrics back into the player deck")
            mouseClick(button)
            compare(spy.count, 1)
        }

        function test_inline_pane_list_height_does_not_depend_on_the_lyrics() {
            const pane = createTemporaryObject(inlinePaneComponent, root, { player: LyricsTestPlayer.player })
            const content = findChild(pane, "lyricsContent")
            LyricsTestPlayer.answerLrc("")
            waitForRendering(pane)
            verify(pane.height < 100)

            LyricsTestPlayer.lookUpAgain()
            LyricsTestPlayer.answerLrc("[00:01.00]One\n[00:02.00]Two")
            tryCompare(content, "height", 250)
            const withTwoLines = pane.height

            let manyLines = ""
            for (let i = 0; i < 60; ++i)
                manyLines += "[00:" + String(i).padStart(2, "0") + ".00]Line " + i + "\n"
            LyricsTestPlayer.lookUpAgain()
            LyricsTestPlayer.answerLrc(manyLines)
            waitForRendering(pane)
            compare(content.height, 250)
            compare(pane.height, withTwoLines)
        }

        function test_inline_pane_expand_and_unsynced_note() {
            const pane = createTemporaryObject(inlinePaneComponent, root, { player: LyricsTestPlayer.player })
            const spy = createTemporaryObject(signalSpy, testCase, { target: pane, signalName: "expandRequested" })
            LyricsTestPlayer.answerPlain("Drifting words")
            const note = findChild(pane, "lyricsUnsyncedNote")
            const button = findChild(pane, "lyricsExpandButton")
            verify(note.visible)
            verify(note.y < button.y + button.height)  // in the header row
            compare(button.Accessible.name, "Expand lyrics into a side panel")
            mouseClick(button)
            compare(spy.count, 1)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
