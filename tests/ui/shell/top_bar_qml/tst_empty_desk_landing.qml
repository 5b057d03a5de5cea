import QtQuick
import QtTest
import Zephra.Shell

TestCase {
    id: testCase
    name: "EmptyDeskLanding"
    width: 900
    height: 600
    when: windowShown
    visible: true

    Component { id: fakeStore; FakeRouteStore {} }
    Component { id: landingComponent; EmptyDeskLanding { width: 900; height: 600 } }

    function makeLanding(routeCount) {
        const store = createTemporaryObject(fakeStore, testCase, { routeCount: routeCount })
        return createTemporaryObject(landingComponent, testCase, { store: store })
    }

    function figureValue(landing, title) {
        return findChild(findChild(landing, "figure_" + title), "figureValue").text
    }

    function test_theRoutesFigureFollowsTheStore() {
        const landing = makeLanding(0)
        compare(figureValue(landing, "Routes"), "0")
        landing.store.routeCount = 3
        compare(figureValue(landing, "Routes"), "3")
        compare(figureValue(landing, "Safety"), "+/-12")
        verify(figureValue(landing, "Profiles").indexOf(",") < 0)
    }

    function test_theAddButtonOpensTheProcessPicker() {
        const landing = makeLanding(0)
        compare(landing.showProcessPicker, false)
        mouseClick(findChild(landing, "addRouteButton"))
        compare(landing.showProcessPicker, true)
        landing.showProcessPicker = false
        compare(findChild(landing, "addRouteButton").showProcessPicker, false)
    }
}
