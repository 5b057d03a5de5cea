// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Editor
import Zephra.ShellTest

Item {
    id: root
    width: 300
    height: 600

    Component {
        id: consoleComponent
        OptimizerConsole {
            width: 300
            y: 300
            store: TestDesk.store
            optimizer: TestDesk.optimizer()
            accent: "#40c8ff"
        }
    }

    TestCase {
        name: "OptimizerConsole"
        when: windowShown

        function init() {
            TestDesk.reset();
        }

        function makeConsole() {
            const panel = createTemporaryObject(consoleComponent, root);
            verify(panel);
            waitForRendering(panel);
            return panel;
        }

        function readout(panel) {
            const lines = findChild(panel, "optimizerReadout");
            const texts = [];
            for (let i = 0; i < lines.children.length; ++i) {
                const line = lines.children[i];
                if (line.modelData !== undefined)
                    texts.push(line.modelData.label + " " + line.modelData.value);
            }
            return texts;
        }

        function test_an_empty_song_memory_reads_zero_and_a_sweep_keeps_the_run_button() {
            const panel = makeConsole();
            compare(readout(panel), ["songs 0 tracked", "optimised 0", "learning 0", "broken 0"]);
            compare(findChild(panel, "optimizerStatusDot").color, panel.accent);
            const run = findChild(panel, "optimizerRunButton");
            verify(run.visible);
            compare(run.Accessible.name, "RUN SWEEP");

            mouseClick(run);
            verify(run.visible);
            verify(!findChild(panel, "optimizerRestartNotice").visible);
        }

        function test_the_restart_notice_replaces_the_run_button_until_later() {
            const panel = makeConsole();
            panel.optimizer.recommendsRestart = true;
            verify(findChild(panel, "optimizerRestartNotice").visible);
            verify(!findChild(panel, "optimizerRunButton").visible);

            mouseClick(findChild(panel, "optimizerLaterButton"));
            verify(!panel.optimizer.recommendsRestart);
            verify(findChild(panel, "optimizerRunButton").visible);
        }

        function test_the_schedule_menu_sets_the_interval() {
            const panel = makeConsole();
            compare(panel.model.intervalLabel, "MANUAL");
            mouseClick(findChild(panel, "optimizerScheduleButton"));
            const menu = findChild(panel, "optimizerScheduleMenu");
            tryCompare(menu, "opened", true);
            keyClick(Qt.Key_Tab);
            keyClick(Qt.Key_Return);
            tryCompare(menu, "visible", false);
            compare(panel.optimizer.intervalId, "daily");
            compare(panel.model.intervalLabel, "DAILY");
        }

        function test_the_statistics_bar_toggles_the_popover() {
            const panel = makeConsole();
            const bar = findChild(panel, "optimizerStatsBar");
            compare(bar.Accessible.name, "0 optimised \u00B7 0 learning");
            mouseClick(bar);
            tryCompare(panel.statsPopover, "opened", true);
            verify(findChild(panel.statsPopover.contentItem, "optimizerCoverageNote").text.startsWith("No songs learned yet."));
            mouseClick(bar);
            tryCompare(panel.statsPopover, "visible", false);
        }
    }
}
