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

    function test_theAddButtonOpensTheProcessPicker() {
        const landing = makeLanding()
        compare(landing.showProcessPicker, false)
        mouseClick(findChild(landing, "addRouteButton"))
        compare(landing.showProcessPicker, true)
        landing.showProcessPicker = false
        compare(findChild(landing, "addRouteButton").showProcessPicker, false)
    }
}
