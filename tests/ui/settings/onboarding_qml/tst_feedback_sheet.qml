// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings

TestCase {
    id: testCase
    name: "FeedbackSheet"
    when: windowShown
    visible: true
    width: 520
    height: 520

    Component {
        id: sheetComponent
        FeedbackSheet {}
    }

    SignalSpy {
        id: categorySpy
        signalName: "categorySelected"
    }

    function makeSheet(properties) {
        categorySpy.clear()
        const sheet = createTemporaryObject(sheetComponent, testCase, properties)
        verify(sheet !== null)
        categorySpy.target = sheet
        waitForRendering(sheet)
        return sheet
    }

    function test_the_buttons_wait_for_a_message() {
        const sheet = makeSheet({})
        verify(findChild(sheet, "messagePlaceholder").visible)
        verify(!findChild(sheet, "copyButton").enabled)
        verify(!findChild(sheet, "sendButton").enabled)
        verify(!findChild(sheet, "diagnosticsBlock").visible)
        const editor = findChild(sheet, "messageEditor")
        editor.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(!findChild(sheet, "messagePlaceholder").visible)
        verify(!findChild(sheet, "copyButton").enabled)
        keyClick(Qt.Key_A)
        verify(findChild(sheet, "copyButton").enabled)
        mouseClick(findChild(sheet, "copyButton"))
        verify(findChild(sheet, "confirmationLine").visible)
        verify(findChild(sheet, "confirmationLine").text.startsWith("Copied — paste it to "))
    }

    function test_chips_report_their_category() {
        const sheet = makeSheet({ diagnosticSummary: "Coarse diagnostics: 2" })
        verify(findChild(sheet, "diagnosticsBlock").visible)
        tryCompare(categorySpy, "count", 1)
        compare(categorySpy.signalArguments[0][0], "grievance")
        mouseClick(findChild(sheet, "chip-Idea"))
        mouseClick(findChild(sheet, "chip-Idea"))
        compare(categorySpy.count, 3)
        compare(categorySpy.signalArguments[2][0], "idea")
        compare(sheet.model.category, "Idea")
    }
}
