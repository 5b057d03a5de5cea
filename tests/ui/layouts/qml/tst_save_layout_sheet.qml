// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Layouts

TestCase {
    id: testCase
    name: "SaveLayoutSheet"
    width: 500
    height: 600
    when: windowShown
    visible: true

    Component {
        id: sheetComponent
        SaveLayoutSheet { suggestedName: "Layout 1" }
    }
    Component {
        id: promptComponent
        NamePromptSheet { title: "NAME THIS PLACE"; placeholder: "Place name"; suggestedName: "" }
    }
    ListModel {
        id: longNames
        ListElement { displayName: "An application with a name far wider than the sheet's content column" }
        ListElement { displayName: "Player" }
    }
    SignalSpy { id: saveSpy; signalName: "saveRequested" }
    SignalSpy { id: cancelSpy; signalName: "cancelRequested" }

    function init() {
        saveSpy.clear()
        cancelSpy.clear()
    }

    function test_aChipWiderThanTheColumnTakesItsOwnRow() {
        const sheet = createTemporaryObject(sheetComponent, testCase, { routes: longNames })
        const chips = findChild(sheet, "deskChips")
        waitForItemPolished(chips)
        const first = chips.children[0]
        const second = chips.children[1]
        verify(first.width > chips.width)
        compare(second.x, 0)
        compare(second.y, first.height + 6)
    }

    function test_typingReplacesTheSuggestedName() {
        const sheet = createTemporaryObject(sheetComponent, testCase)
        saveSpy.target = sheet
        const field = findChild(sheet, "nameField")
        tryVerify(() => field.activeFocus)
        compare(field.selectedText, "Layout 1")
        keyClick(Qt.Key_G)
        keyClick(Qt.Key_Y)
        keyClick(Qt.Key_M)
        compare(field.text, "gym")
        keyClick(Qt.Key_Return)
        compare(saveSpy.count, 1)
        compare(saveSpy.signalArguments[0][0], "gym")
    }

    function test_namePromptHandsBackOnlyATrimmedNonBlankName() {
        const prompt = createTemporaryObject(promptComponent, testCase)
        saveSpy.target = prompt
        cancelSpy.target = prompt
        const field = findChild(prompt, "nameField")
        const save = findChild(prompt, "saveButton")
        verify(!save.enabled)
        keyClick(Qt.Key_Return)
        compare(saveSpy.count, 0)

        field.text = "  Home office "
        mouseClick(save)
        compare(saveSpy.count, 1)
        compare(saveSpy.signalArguments[0][0], "Home office")

        mouseClick(findChild(prompt, "cancelButton"))
        compare(cancelSpy.count, 1)
        compare(saveSpy.count, 1)
    }
}
