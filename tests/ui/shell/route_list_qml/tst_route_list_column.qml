// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Shell
import Zephra.ShellTest

Item {
    id: root
    width: 300
    height: 640

    Component {
        id: columnComponent
        RouteListColumn {
            anchors.fill: parent
            store: TestDesk.store
            minimalMotion: true
        }
    }

    TestCase {
        name: "RouteListColumn"
        when: windowShown

        function init() {
            TestDesk.reset();
        }

        function makeColumn() {
            const column = createTemporaryObject(columnComponent, root);
            verify(column);
            waitForRendering(column);
            return column;
        }

        function rowAt(column, index) {
            return findChild(column, "rows").itemAt(index);
        }

        function test_empty_desk_shows_the_hint_and_takes_no_focus() {
            const column = makeColumn();
            compare(findChild(column, "routeCount").text, "0 apps armed");
            verify(findChild(column, "emptyHint").visible);
            verify(!findChild(column, "routeList").activeFocusOnTab);
            verify(findChild(column, "playerDeckButton").visible);
        }

        function test_a_click_selects_and_highlights_the_row() {
            TestDesk.addApp("org.videolan.vlc", true);
            TestDesk.addApp("com.spotify.client", true);
            const vlc = TestDesk.addRoute("org.videolan.vlc");
            const spotify = TestDesk.addRoute("com.spotify.client");
            const column = makeColumn();
            compare(findChild(column, "routeCount").text, "2 apps armed");

            mouseClick(rowAt(column, 0), 60, 20);
            compare(TestDesk.store.selectedRouteID, vlc);
            verify(rowAt(column, 0).isSelected);
            verify(!rowAt(column, 1).isSelected);
        }

        function test_arrow_keys_move_the_selection_without_wrapping() {
            TestDesk.addApp("org.videolan.vlc", true);
            TestDesk.addApp("com.spotify.client", true);
            const vlc = TestDesk.addRoute("org.videolan.vlc");
            const spotify = TestDesk.addRoute("com.spotify.client");
            TestDesk.store.selectedRouteID = "";
            const column = makeColumn();
            findChild(column, "routeList").forceActiveFocus();

            keyClick(Qt.Key_Up);
            compare(TestDesk.store.selectedRouteID, vlc);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(TestDesk.store.selectedRouteID, spotify);
        }

        function test_the_activation_control_sets_the_route_mode() {
            TestDesk.addApp("org.videolan.vlc", false);
            const vlc = TestDesk.addRoute("org.videolan.vlc");
            const column = makeColumn();
            mouseClick(findChild(rowAt(column, 0), "activationToggle"), 45, 9);
            compare(TestDesk.activationMode(vlc), "auto");
            compare(rowAt(column, 0).activationMode, "auto");
        }

        function test_the_player_route_starts_and_stops_with_its_button() {
            const column = makeColumn();
            mouseClick(findChild(column, "playerDeckButton"));
            compare(TestDesk.routeCount(), 1);
            verify(!findChild(column, "playerDeckButton").visible);

            const row = rowAt(column, 0);
            const routeID = row.routeID;
            verify(!findChild(row, "activationToggle").visible);
            mouseClick(findChild(row, "playStopButton"));
            verify(TestDesk.isLive(routeID));
            mouseClick(findChild(row, "playStopButton"));
            verify(!TestDesk.isLive(routeID));
        }

        // The column asks; a window's model holds the state. Here the test answers as the window does.
        function test_the_add_button_toggles_the_picker_and_a_pick_closes_it() {
            TestDesk.addApp("com.spotify.client", true);
            const column = makeColumn();
            column.processPickerToggleRequested.connect(() => column.showProcessPicker = !column.showProcessPicker);
            column.processPickerCloseRequested.connect(() => column.showProcessPicker = false);
            const add = findChild(column, "addRouteButton");

            mouseClick(add);
            verify(column.showProcessPicker);
            const picker = findChild(column, "processPicker");
            tryCompare(picker, "opened", true);
            mouseClick(add);
            verify(!column.showProcessPicker);
            tryCompare(picker, "visible", false);

            mouseClick(add);
            tryCompare(picker, "opened", true);
            const entry = findChild(picker.contentItem, "processRow");
            verify(entry);
            mouseClick(entry);
            compare(TestDesk.routeCount(), 1);
            verify(!column.showProcessPicker);
            tryCompare(picker, "visible", false);
        }

        function test_the_scheduled_sweep_runs_when_the_column_appears_data() {
            return [
                { tag: "shown at once, daily", interval: "daily", hiddenFirst: false, runs: true },
                { tag: "shown later, daily", interval: "daily", hiddenFirst: true, runs: true },
                { tag: "schedule off", interval: "off", hiddenFirst: false, runs: false },
            ];
        }

        // A due sweep runs as soon as the column is on screen, and never while it is hidden.
        function test_the_scheduled_sweep_runs_when_the_column_appears(data) {
            const lastRunAt = "Zephra.optimizer.lastRunAt.v1";
            const optimizer = TestDesk.optimizer();
            optimizer.intervalId = data.interval;
            const column = createTemporaryObject(columnComponent, root,
                                                 { optimizer: optimizer, visible: !data.hiddenFirst });
            verify(column);
            if (data.hiddenFirst) {
                wait(0);
                verify(!TestDesk.isStored(lastRunAt), "no sweep while hidden");
                column.visible = true;
            }
            compare(TestDesk.isStored(lastRunAt), data.runs);
        }

        function test_the_window_flag_opens_the_picker() {
            const column = makeColumn();
            column.showProcessPicker = true;
            const picker = findChild(column, "processPicker");
            tryCompare(picker, "opened", true);
            verify(findChild(picker.contentItem, "emptyNotice").visible);
            column.showProcessPicker = false;
            tryCompare(picker, "visible", false);
        }
    }
}
