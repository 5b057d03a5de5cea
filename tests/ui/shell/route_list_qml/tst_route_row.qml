// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit
import Zephra.Shell

Item {
    id: root
    width: 320
    height: 120

    Component {
        id: rowComponent
        RouteRow {
            width: 286
            routeID: "route"
            displayName: "Spotify"
            bundleID: "com.spotify.client"
        }
    }

    SignalSpy {
        id: spy
    }

    TestCase {
        name: "RouteRow"
        when: windowShown

        function makeRow(properties) {
            const row = createTemporaryObject(rowComponent, root, properties);
            verify(row);
            waitForRendering(row);
            return row;
        }

        function child(row, name) {
            return findChild(row, name);
        }

        function test_controls_follow_the_route_kind_data() {
            return [
                {tag: "application route", showsActivation: true},
                {tag: "player route", showsActivation: false},
            ];
        }

        function test_controls_follow_the_route_kind(data) {
            const row = makeRow({showsActivation: data.showsActivation});
            compare(child(row, "activationToggle").visible, data.showsActivation);
            compare(child(row, "playStopButton").visible, !data.showsActivation);
            verify(child(row, "removeButton").visible);
        }

        function test_activation_release_point_data() {
            return [
                {tag: "off, release on auto", mode: "off", x: 45, picked: ["auto"]},
                {tag: "off, release right of the control", mode: "off", x: 91, picked: ["on"]},
                {tag: "off, release on off", mode: "off", x: 10, picked: []},
                {tag: "on, release on off", mode: "on", x: 5, picked: ["off"]},
            ];
        }

        function test_activation_release_point(data) {
            const row = makeRow({activationMode: data.mode});
            spy.clear();
            spy.target = row;
            spy.signalName = "activationPicked";
            mouseClick(child(row, "activationToggle"), data.x, 9);
            compare(spy.count, data.picked.length);
            if (data.picked.length > 0)
                compare(spy.signalArguments[0][0], data.picked[0]);
        }

        function test_buttons_report_their_actions_data() {
            return [
                {tag: "start/stop", button: "playStopButton", signal: "toggleAudio"},
                {tag: "remove", button: "removeButton", signal: "remove"},
            ];
        }

        function test_buttons_report_their_actions(data) {
            const row = makeRow({showsActivation: false});
            spy.clear();
            spy.target = row;
            spy.signalName = data.signal;
            mouseClick(child(row, data.button));
            compare(spy.count, 1);
        }

        function test_selection_raises_the_rail_and_running_raises_it_further_data() {
            return [
                {tag: "idle", isSelected: false, isRunning: false, rail: 14},
                {tag: "selected", isSelected: true, isRunning: false, rail: 30},
                {tag: "running", isSelected: true, isRunning: true, rail: 42},
            ];
        }

        function test_selection_raises_the_rail_and_running_raises_it_further(data) {
            const row = makeRow({isSelected: data.isSelected, isRunning: data.isRunning, minimalMotion: true});
            compare(child(row, "stateRail").height, data.rail);
        }

        function test_running_route_with_an_error_shows_live_and_the_error() {
            const row = makeRow({isRunning: true, errorMessage: "source app stopped"});
            compare(child(row, "stateChip").text, "LIVE");
            compare(row.accentColor, Kit.accentColor(InterfaceAccent.Error));
            compare(findChild(row, "stateChip").accentColor, Kit.accentColor(InterfaceAccent.Error));
        }
    }
}
