// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "SettingsSheet"
    width: 560
    height: 680
    when: windowShown
    visible: true

    Component {
        id: sheetComponent
        SettingsSheet {}
    }

    // A login item controller with the members the privacy card binds to.
    Component {
        id: loginItemComponent
        QtObject {
            property bool isEnabled: false
            property string errorMessage: ""
            property int requests: 0
            function setEnabled(on) {
                requests += 1
                errorMessage = "The autostart folder is not writable"
            }
            function refresh() {}
        }
    }

    SignalSpy {
        id: closeSpy
        signalName: "closeRequested"
    }

    function init() {
        TestDesk.reset()
    }

    function makeSheet(properties) {
        const sheet = createTemporaryObject(sheetComponent, testCase, Object.assign({ store: TestDesk.store }, properties))
        verify(sheet !== null)
        waitForRendering(sheet)
        return sheet
    }

    // Scrolls the card column until the item is on screen, so a click reaches it.
    function reveal(sheet, item) {
        const flickable = findChild(sheet, "settingsScroller").contentItem
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - 120, flickable.contentHeight - flickable.height))
        waitForRendering(sheet)
    }

    function cardNames(sheet) {
        const names = []
        const column = findChild(sheet, "accessibilityCard").parent
        for (let index = 0; index < column.children.length; ++index) {
            const name = column.children[index].objectName
            if (name.endsWith("Card")) names.push(name)
        }
        return names
    }

    function test_cards_follow_the_update_flag_on_a_store_build() {
        compare(cardNames(makeSheet({ showsSoftwareUpdate: false })),
                ["accessibilityCard", "permissionsCard", "languageCard", "privacyCard", "helpCard"])
        compare(cardNames(makeSheet({ showsSoftwareUpdate: true })),
                ["accessibilityCard", "permissionsCard", "languageCard", "privacyCard", "helpCard", "softwareUpdateCard"])
    }

    function test_a_comfort_switch_writes_its_setting_and_shows_the_stored_value() {
        const sheet = makeSheet({})
        const row = findChild(sheet, "solidBackdropRow")
        const toggle = findChild(row, "rowSwitch")
        verify(toggle.checked)
        mouseClick(toggle)
        compare(TestDesk.storedBool("Zephra.a11y.reduceTransparency.v1"), false)
        verify(!toggle.checked)
        TestDesk.setStoredBool("Zephra.a11y.reduceTransparency.v1", true)
        tryCompare(toggle, "checked", true)
    }

    function test_the_system_setting_swaps_the_motion_detail() {
        const sheet = makeSheet({ systemReduceMotion: true })
        const row = findChild(sheet, "calmMotionRow")
        verify(row.detail.startsWith("System Reduce Motion is on"))
        sheet.systemReduceMotion = false
        verify(row.detail.startsWith("Drop decorative animation"))
    }

    function test_escape_and_the_close_button_ask_to_close() {
        const sheet = makeSheet({})
        closeSpy.target = sheet
        closeSpy.clear()
        sheet.forceActiveFocus()
        keyClick(Qt.Key_Escape)
        compare(closeSpy.count, 1)
        mouseClick(findChild(sheet, "closeSettingsButton"))
        compare(closeSpy.count, 2)
    }

    function test_the_login_row_needs_a_controller_and_shows_its_failure() {
        const without = makeSheet({})
        verify(!findChild(without, "loginRow").visible)

        const loginItem = createTemporaryObject(loginItemComponent, testCase)
        const sheet = makeSheet({ launchAtLogin: loginItem })
        const row = findChild(sheet, "loginRow")
        verify(row.visible)
        const toggle = findChild(row, "rowSwitch")
        reveal(sheet, toggle)
        mouseClick(toggle)
        compare(loginItem.requests, 1)
        // The controller refused: the switch shows its state, the card its message.
        verify(!toggle.checked)
        const error = findChild(sheet, "loginError")
        tryCompare(error, "visible", true)
        compare(error.text, "The autostart folder is not writable")
    }

    function test_deleting_the_history_shows_deleted_until_the_panel_closes() {
        const sheet = makeSheet({})
        const deleted = findChild(sheet, "deletedLabel")
        verify(!deleted.visible)
        const button = findChild(sheet, "deleteHistoryButton")
        reveal(sheet, button)
        mouseClick(button)
        verify(deleted.visible)
        const reopened = makeSheet({})
        verify(!findChild(reopened, "deletedLabel").visible)
    }

    function test_a_fresh_install_offers_no_reminder_switch() {
        const sheet = makeSheet({})
        verify(findChild(sheet, "remindersNote").visible)
        verify(!findChild(sheet, "remindersRow").visible)
    }

    function test_no_relaunch_offer_while_the_choice_matches_this_start() {
        const sheet = makeSheet({})
        compare(findChild(sheet, "languageLabel").text, "Follow system")
        verify(!findChild(sheet, "relaunchButton").visible)
        verify(!findChild(sheet, "relaunchHint").visible)
    }
}
