// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit

TestCase {
    id: testCase
    name: "ViewSlot"

    Component {
        id: slotComponent
        ViewSlot {}
    }

    function makeSlot(properties) {
        const slot = createTemporaryObject(slotComponent, testCase, properties)
        verify(slot !== null)
        return slot
    }

    function test_the_view_is_made_with_its_required_inputs() {
        const slot = makeSlot({ view: Qt.resolvedUrl("WordView.qml"), inputs: { word: "first" } })
        verify(slot.item !== null)
        compare(slot.item.word, "first")
    }

    function test_new_inputs_or_a_new_view_build_the_view_anew() {
        const slot = makeSlot({ view: Qt.resolvedUrl("WordView.qml"), inputs: { word: "first" } })
        const first = slot.item
        slot.inputs = { word: "second" }
        verify(slot.item !== first)
        compare(slot.item.word, "second")
        slot.view = ""
        compare(slot.item, null)
    }

    function test_an_inactive_slot_makes_the_view_once_active() {
        const slot = makeSlot({ active: false, view: Qt.resolvedUrl("WordView.qml"), inputs: { word: "later" } })
        compare(slot.item, null)
        slot.active = true
        verify(slot.item !== null)
        compare(slot.item.word, "later")
        slot.active = false
        compare(slot.item, null)
        slot.active = true
        compare(slot.item.word, "later")
    }
}
