// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "AudioPermissionControl"
    when: windowShown
    visible: true
    width: 500
    height: 60

    Component {
        id: controlComponent
        AudioPermissionControl {}
    }

    SignalSpy {
        id: probedSpy
        signalName: "probed"
    }

    function init() {
        TestDesk.reset()
    }

    function test_asking_shows_the_answer_and_hides_the_button() {
        const control = createTemporaryObject(controlComponent, testCase, { store: TestDesk.store })
        verify(control !== null)
        probedSpy.target = control
        probedSpy.clear()
        waitForRendering(control)
        compare(findChild(control, "permissionStatusLabel").text, "NOT ASKED YET")
        const allow = findChild(control, "allowAudioButton")
        verify(allow.visible)
        verify(!findChild(control, "recheckButton").visible)
        mouseClick(allow)
        compare(probedSpy.count, 1)
        compare(probedSpy.signalArguments[0][0], "granted")
        compare(findChild(control, "permissionStatusLabel").text, "GRANTED")
        verify(!allow.visible)
    }
}
