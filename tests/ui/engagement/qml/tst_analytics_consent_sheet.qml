// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Engagement
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "AnalyticsConsentSheet"
    width: 600
    height: 500
    when: windowShown
    visible: true

    Component {
        id: sheetComponent
        AnalyticsConsentSheet {}
    }

    function init() {
        TestDesk.reset()
    }

    function test_answerReachesTheRetentionController_data() {
        return [
            { tag: "share button", button: "shareButton", consent: "enabled" },
            { tag: "keep-local button", button: "keepLocalButton", consent: "disabled" },
            { tag: "Return", key: Qt.Key_Return, consent: "enabled" },
            { tag: "Escape", key: Qt.Key_Escape, consent: "disabled" },
        ]
    }

    function test_answerReachesTheRetentionController(data) {
        const sheet = createTemporaryObject(sheetComponent, testCase, { retention: TestDesk.store.retention })
        compare(TestDesk.analyticsConsent(), "undecided")
        if (data.button) {
            mouseClick(findChild(sheet, data.button))
        } else {
            verify(sheet.activeFocus)
            keyClick(data.key)
        }
        compare(TestDesk.analyticsConsent(), data.consent)
    }
}
