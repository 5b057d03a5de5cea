// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Desk
import Zephra.Engagement
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "EngagementCards"
    width: 900
    height: 500
    when: windowShown
    visible: true

    Component {
        id: nudgeComponent
        RetentionNudgeCard { nudge: "launchAtLogin" }
    }
    Component {
        id: checklistComponent
        ActivationChecklistCard {}
    }
    Component {
        id: deskWindow
        DeskWindow {}
    }
    SignalSpy { id: openSpy; signalName: "openRequested" }
    SignalSpy { id: laterSpy; signalName: "laterRequested" }
    SignalSpy { id: neverSpy; signalName: "neverRequested" }

    function init() {
        TestDesk.reset()
    }

    function test_eachNudgeButtonReportsOnlyItsOwnAnswerOnce_data() {
        return [
            { tag: "Show me", button: "showMeButton", counts: [1, 0, 0] },
            { tag: "Not now", button: "notNowButton", counts: [0, 1, 0] },
            { tag: "Don't show again", button: "neverButton", counts: [0, 0, 1] },
        ]
    }

    function test_eachNudgeButtonReportsOnlyItsOwnAnswerOnce(data) {
        const card = createTemporaryObject(nudgeComponent, testCase)
        for (const spy of [openSpy, laterSpy, neverSpy]) {
            spy.clear()
            spy.target = card
        }
        mouseClick(findChild(card, data.button))
        compare([openSpy.count, laterSpy.count, neverSpy.count], data.counts)
        verify(card.visible)
        compare(findChild(card, "nudgeTitle").text, "Have Zephra ready after login")
        compare(findChild(card, "nudgeIcon").name, "power")
    }

    function test_aLongDetailMakesTheNudgeCardTallerNotWider() {
        const card = createTemporaryObject(nudgeComponent, testCase, { nudge: "activationSuccess" })
        waitForRendering(card)
        const shortHeight = card.height
        const detail = findChild(card, "nudgeDetail")
        detail.text = detail.text.repeat(4)
        tryVerify(() => card.height > shortHeight)
        compare(card.width, 360)
    }

    function test_checklistIsAtMost520Wide_data() {
        return [
            { tag: "wide window", offered: 900, width: 520 },
            { tag: "narrow window", offered: 400, width: 400 },
        ]
    }

    function test_checklistIsAtMost520Wide(data) {
        const card = createTemporaryObject(checklistComponent, testCase, { offeredWidth: data.offered })
        compare(card.width, data.width)
    }

    function test_checklistButtonsReachTheRetentionControllerThroughTheWindow() {
        // A user who finished the old onboarding without a route is invited to finish the setup.
        TestDesk.setStoredBool("Zephra.onboardingCompleted.v1", true)
        TestDesk.setStoredString("Zephra.onboarding.campaign.completed", "2.5-theme-genre-refresh-v1")
        const window = createTemporaryObject(deskWindow, testCase, { store: TestDesk.store, width: 1440, height: 900 })
        verify(window !== null)
        verify(window.model.showsActivationChecklist)
        const slot = findChild(window.contentItem, "checklistSlot")
        tryVerify(() => slot.item !== null)
        mouseClick(findChild(slot.item, "dismissButton"))
        verify(!TestDesk.store.retention.activationChecklistVisible)
        verify(!window.model.showsActivationChecklist)
    }
}
