// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings

TestCase {
    id: testCase
    name: "PlaceNamePrompt"
    width: 500
    height: 400
    when: windowShown
    visible: true

    Component {
        id: promptComponent
        PlaceNamePrompt { suggestedName: "Home" }
    }
    SignalSpy { id: savedSpy; signalName: "saved" }
    SignalSpy { id: cancelledSpy; signalName: "cancelled" }

    function openedSheet(prompt) {
        prompt.open()
        tryVerify(() => prompt.opened && prompt.contentItem.item !== null)
        const sheet = prompt.contentItem.item
        compare(sheet.objectName, "placeNameSheet")
        return sheet
    }

    function test_theSharedSheetAsksAfreshEachTimeAndHandsBackTheTrimmedName() {
        const prompt = createTemporaryObject(promptComponent, testCase)
        savedSpy.target = prompt
        cancelledSpy.target = prompt
        let sheet = openedSheet(prompt)
        compare(sheet.title, "SAVE THIS PLACE")
        compare(sheet.placeholder, "Place name")
        compare(sheet.width, 360)
        let field = findChild(sheet, "nameField")
        compare(field.text, "Home")
        tryVerify(() => field.activeFocus)

        field.text = "  Office  "
        mouseClick(findChild(sheet, "saveButton"))
        compare(savedSpy.count, 1)
        compare(savedSpy.signalArguments[0][0], "Office")
        verify(prompt.visible)  // the caller closes it

        prompt.close()
        tryVerify(() => !prompt.visible)
        sheet = openedSheet(prompt)
        field = findChild(sheet, "nameField")
        compare(field.text, "Home")
        mouseClick(findChild(sheet, "cancelButton"))
        compare(cancelledSpy.count, 1)
        compare(savedSpy.count, 1)
    }
}
