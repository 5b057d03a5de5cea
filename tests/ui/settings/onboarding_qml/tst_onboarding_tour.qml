// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Settings
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "OnboardingTour"
    when: windowShown
    visible: true
    width: 700
    height: 640

    Component {
        id: tourComponent
        OnboardingTour {}
    }

    SignalSpy {
        id: finishedSpy
        signalName: "finished"
    }

    function init() {
        TestDesk.reset()
    }

    function makeTour() {
        const tour = createTemporaryObject(tourComponent, testCase, { store: TestDesk.store, minimalMotion: true })
        verify(tour !== null)
        finishedSpy.clear()
        finishedSpy.target = tour
        waitForRendering(tour)
        return tour
    }

    function stageItem(tour) {
        return findChild(tour, "stageArea").item
    }

    function test_the_app_path_lists_players_and_connects_one() {
        TestDesk.addApp("org.mozilla.firefox", true)
        TestDesk.addApp("spotify", true)
        const tour = makeTour()
        verify(!findChild(tour, "backButton").visible)
        mouseClick(findChild(tour, "appPathCard"))
        compare(tour.model.stage, OnboardingTourModel.Connect)
        const row = findChild(stageItem(tour), "process-spotify")
        verify(row !== null)
        verify(findChild(stageItem(tour), "process-org.mozilla.firefox") === null)
        verify(!findChild(stageItem(tour), "appLaunchPrompt").visible)
        compare(tour.model.supportedProcesses[0].statusLabel, "PLAYING NOW")
        mouseClick(row)
        compare(tour.model.stage, OnboardingTourModel.Personalize)
        compare(TestDesk.routeCount(), 1)
        verify(findChild(tour, "finishButton").visible)
        mouseClick(findChild(tour, "finishButton"))
        compare(finishedSpy.count, 1)
        compare(finishedSpy.signalArguments[0][0], "eqEditor")
    }

    function test_without_players_the_prompt_shows() {
        const tour = makeTour()
        mouseClick(findChild(tour, "appPathCard"))
        verify(findChild(stageItem(tour), "appLaunchPrompt").visible)
        mouseClick(findChild(stageItem(tour), "useDeckInsteadButton"))
        verify(findChild(stageItem(tour), "playerDeckContent").visible)
        verify(!findChild(stageItem(tour), "appContent").visible)
    }

    function test_the_deck_path_with_the_keyboard() {
        const tour = makeTour()
        mouseClick(findChild(tour, "playerPathCard"))
        keyClick(Qt.Key_Return)
        compare(tour.model.stage, OnboardingTourModel.Personalize)
        mouseClick(findChild(stageItem(tour), "popStartingPointButton"))
        compare(findChild(stageItem(tour), "personalizeNote").text,
                "Pop tuning applied — presence lifted +2 dB. Saved.")
        keyClick(Qt.Key_Return)
        compare(finishedSpy.count, 1)
        compare(finishedSpy.signalArguments[0][0], "playerDeck")
    }

    function test_escape_skips_from_any_stage() {
        const tour = makeTour()
        mouseClick(findChild(tour, "playerPathCard"))
        keyClick(Qt.Key_Escape)
        compare(finishedSpy.count, 1)
        compare(finishedSpy.signalArguments[0][0], "routeList")
        compare(TestDesk.routeCount(), 0)
    }
}
