// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Shell

TestCase {
    id: testCase
    name: "ShortcutActivityLight"
    width: 200
    height: 40
    when: windowShown
    visible: true

    Component { id: fakeStore; FakeRouteStore {} }
    Component { id: lightComponent; ShortcutActivityLight {} }

    function makeLight(pulseCount, label) {
        const store = createTemporaryObject(fakeStore, testCase, { shortcutPulseCount: pulseCount, shortcutActivityLabel: label })
        return createTemporaryObject(lightComponent, testCase, { store: store })
    }

    function test_startsDarkWhateverCountItFinds() {
        const light = makeLight(5, "Loudness up")
        compare(light.model.isLit, false)
        compare(findChild(light, "activityCapsule").width, 24)
        compare(light.Accessible.description, "idle")
    }

    function test_aStoreGivenLaterIsTheStartingPointToo() {
        const light = createTemporaryObject(lightComponent, testCase)
        light.store = createTemporaryObject(fakeStore, testCase, { shortcutPulseCount: 5 })
        compare(light.model.isLit, false)
        light.store.shortcutPulseCount = 6
        compare(light.model.isLit, true)
    }

    function test_aNewActionOpensTheLightWithItsText_data() {
        return [
            { tag: "with text", label: "Loudness up", shown: "Loudness up" },
            { tag: "without text", label: "", shown: "Shortcut" }
        ]
    }

    function test_aNewActionOpensTheLightWithItsText(data) {
        const light = makeLight(5, data.label)
        light.store.shortcutPulseCount = 6
        compare(light.model.isOpen, true)
        tryCompare(findChild(light, "activityCapsule"), "width", 128)
        compare(findChild(light, "activityText").text, data.shown)
        compare(light.Accessible.description, data.label)
    }
}
