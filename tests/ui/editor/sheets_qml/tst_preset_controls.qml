// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Editor
import Zephra.ShellTest

Item {
    id: root
    width: 900
    height: 600

    Component {
        id: controlsComponent
        PresetControls {
            store: TestDesk.store
        }
    }

    TestCase {
        name: "PresetControls"
        when: windowShown

        function init() {
            TestDesk.reset();
        }

        function makeControls() {
            TestDesk.addApp("org.videolan.vlc", true);
            const controls = createTemporaryObject(controlsComponent, root, { routeID: TestDesk.addRoute("org.videolan.vlc") });
            verify(controls);
            waitForRendering(controls);
            return controls;
        }

        function openSheet(controls) {
            mouseClick(findChild(controls, "saveChip"));
            tryCompare(controls.nameSheet, "opened", true);
            const field = findChild(controls.nameSheet.contentItem, "presetNameField");
            tryCompare(field, "activeFocus", true);
            return field;
        }

        function presetNames(controls) {
            return controls.model.presets.map(preset => preset.name);
        }

        function test_return_saves_the_suggested_name_at_once() {
            const controls = makeControls();
            const field = openSheet(controls);
            compare(field.text, "Flat");
            keyClick(Qt.Key_Return);
            tryCompare(controls.nameSheet, "visible", false);
            compare(presetNames(controls), ["Flat"]);
        }

        function test_save_hands_over_the_typed_name_without_outer_blanks() {
            const controls = makeControls();
            const field = openSheet(controls);
            keyClick(Qt.Key_A, Qt.ControlModifier);
            for (const character of "  Night Drive  ")
                keyClick(character === " " ? Qt.Key_Space : character);
            mouseClick(findChild(controls.nameSheet.contentItem, "presetSaveButton"));
            tryCompare(controls.nameSheet, "visible", false);
            compare(presetNames(controls), ["Night Drive"]);
        }

        function test_a_blank_name_cannot_be_saved_and_cancel_saves_nothing() {
            const controls = makeControls();
            const field = openSheet(controls);
            keyClick(Qt.Key_A, Qt.ControlModifier);
            keyClick(Qt.Key_Space);
            const save = findChild(controls.nameSheet.contentItem, "presetSaveButton");
            verify(!save.enabled);
            keyClick(Qt.Key_Return);
            verify(controls.nameSheet.visible);

            mouseClick(findChild(controls.nameSheet.contentItem, "presetCancelButton"));
            tryCompare(controls.nameSheet, "visible", false);
            compare(presetNames(controls), []);
        }

        function test_an_unreadable_eq_file_brings_up_the_alert_and_stores_nothing() {
            const controls = makeControls();
            controls.importChosen(TestDesk.writeTextFile("Empty.txt", ""));
            tryCompare(controls.importAlert, "opened", true);
            compare(presetNames(controls), []);
            mouseClick(findChild(controls.importAlert.contentItem, "importAlertOK"));
            tryCompare(controls.importAlert, "visible", false);

            controls.importChosen(TestDesk.writeTextFile("Studio.v2.txt",
                                                         "Filter 1: ON PK Fc 100 Hz Gain 3.0 dB Q 0.7\n"));
            tryVerify(() => presetNames(controls).length === 1, 30000, "the imported preset is stored");
            compare(presetNames(controls), ["Studio.v2"]);
            verify(!controls.importAlert.visible);
        }

        function test_the_saved_menu_shows_its_empty_state_then_loads_and_deletes() {
            const controls = makeControls();
            const savedChip = findChild(controls, "savedChip");
            compare(savedChip.badge, "");
            mouseClick(savedChip);
            tryCompare(controls.savedMenu, "opened", true);
            verify(findChild(controls.savedMenu.contentItem, "noPresetsText").visible);
            verify(!findChild(controls.savedMenu.contentItem, "deleteLine").visible);
            controls.savedMenu.close();

            controls.model.save("Warm");
            controls.model.save("Bright");
            compare(savedChip.badge, "2");
            mouseClick(savedChip);
            tryCompare(controls.savedMenu, "opened", true);
            verify(!findChild(controls.savedMenu.contentItem, "noPresetsText").visible);
            const loads = findChild(controls.savedMenu.contentItem, "loadLines");
            compare(loads.count, 2);
            compare([loads.itemAt(0).text, loads.itemAt(1).text], presetNames(controls));

            mouseClick(findChild(controls.savedMenu.contentItem, "deleteLine"));
            const deleteMenu = findChild(controls.savedMenu.contentItem, "deleteMenu");
            tryCompare(deleteMenu, "opened", true);
            const first = presetNames(controls)[0];
            const lines = findChild(deleteMenu.contentItem, "deleteLines");
            tryVerify(() => lines.itemAt(1).y > 0);
            mouseClick(lines.itemAt(0));
            compare(presetNames(controls).length, 1);
            verify(presetNames(controls)[0] !== first);
            compare(savedChip.badge, "1");
        }
    }
}
