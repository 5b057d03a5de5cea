// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Shell
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "EmptyDeskLanding"
    width: 900
    height: 600
    when: windowShown
    visible: true

    Component { id: landingComponent; EmptyDeskLanding { width: 900; height: 600 } }

    function makeLanding() {
        TestDesk.reset()
        return createTemporaryObject(landingComponent, testCase, { store: TestDesk.store })
    }

    function figureValue(landing, title) {
        return findChild(findChild(landing, "figure_" + title), "figureValue").text
    }

    function test_theRoutesFigureFollowsTheStore() {
        const landing = makeLanding()
        compare(figureValue(landing, "Routes"), "0")
        TestDesk.addApp("org.videolan.vlc", true)
        TestDesk.addRoute("org.videolan.vlc")
        compare(figureValue(landing, "Routes"), "1")
        compare(figureValue(landing, "Safety"), "+/-12")
        verify(figureValue(landing, "Profiles").indexOf(",") < 0)
    }

    SignalSpy { id: toggleSpy; signalName: "processPickerToggleRequested" }

    function test_theAddButtonAsksForTheProcessPickerEveryTime() {
        const landing = makeLanding()
        toggleSpy.target = landing
        mouseClick(findChild(landing, "addRouteButton"))
        mouseClick(findChild(landing, "addRouteButton"))
        compare(toggleSpy.count, 2)
    }
}
