// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Editor
import Zephra.ShellTest

Item {
    id: root
    width: 1000
    height: 720

    Component {
        id: laneComponent
        CorrectionLane {
            width: 760
            store: TestDesk.store
        }
    }

    TestCase {
        name: "CorrectionPicker"
        when: windowShown

        function init() {
            TestDesk.reset();
        }

        function makeLane() {
            TestDesk.addApp("org.videolan.vlc", true);
            const lane = createTemporaryObject(laneComponent, root, { routeID: TestDesk.addRoute("org.videolan.vlc") });
            verify(lane);
            waitForRendering(lane);
            return lane;
        }

        function openPicker(lane) {
            mouseClick(findChild(lane, "addCorrectionButton"));
            tryCompare(lane.picker, "opened", true);
            const picker = lane.picker.contentItem.item;
            verify(picker);
            tryCompare(picker.model, "isLoaded", true, 60000);
            return picker;
        }

        function type(text) {
            for (const character of text)
                keyClick(character === " " ? Qt.Key_Space : character);
        }

        function test_typing_narrows_the_results_and_a_pick_sets_the_route_profile() {
            const lane = makeLane();
            const picker = openPicker(lane);
            compare(picker.model.page, "brandHome");
            verify(findChild(picker, "brandHomeList").count > 0);

            type("hd 600");
            compare(picker.model.globalSearch, "hd 600");
            compare(picker.model.page, "globalResults");
            const results = findChild(picker, "globalResultsList");
            tryVerify(() => results.count > 0);
            verify(results.count <= 120);
            const first = results.itemAtIndex(0);
            verify(first.modelData.modelName.toLowerCase().indexOf("hd 600") >= 0, first.modelData.modelName);

            const chosen = first.modelData.modelName;
            mouseClick(first);
            tryCompare(lane.picker, "visible", false);
            verify(lane.model.hasProfile);
            compare(lane.model.modelName, chosen);
            verify(findChild(lane, "correctionBypassToggle").visible);
        }

        function test_a_search_without_match_quotes_it_as_typed() {
            const picker = openPicker(makeLane());
            type("zzqx ");
            compare(picker.model.page, "globalResults");
            verify(findChild(picker, "globalNoMatchText").visible);
            compare(findChild(picker, "globalNoMatchText").text, "No headphone matches \u201Czzqx \u201D.");
        }

        function test_close_leaves_the_route_without_a_profile() {
            const lane = makeLane();
            const picker = openPicker(lane);
            mouseClick(findChild(picker, "pickerCloseButton"));
            tryCompare(lane.picker, "visible", false);
            verify(!lane.model.hasProfile);
            verify(findChild(lane, "addCorrectionButton").visible);
        }

        function test_a_brand_page_lists_its_models_and_back_returns_home() {
            const picker = openPicker(makeLane());
            const brands = findChild(picker, "brandHomeList");
            // The popular grid above the list lays itself out once the catalog is in and brings the
            // list's top back into view: bring the first brand row into view after that.
            waitForRendering(brands);
            tryVerify(() => {
                brands.positionViewAtIndex(0, ListView.Beginning);
                return brands.itemAtIndex(0) !== null;
            });
            waitForRendering(brands);
            const first = brands.itemAtIndex(0);
            verify(first);
            const brand = first.modelData.name;
            mouseClick(first);
            compare(picker.model.page, "brand");
            compare(findChild(picker, "pickerTitle").text, brand);
            tryVerify(() => findChild(picker, "brandProfilesList").count > 0);

            mouseClick(findChild(picker, "pickerBackButton"));
            compare(picker.model.page, "brandHome");
            compare(picker.model.profileSearch, "");
        }

        function test_the_brand_lists_head_and_the_results_foot_follow_the_picker() {
            const picker = openPicker(makeLane());
            const head = findChild(picker, "brandHomeList").headerItem;
            verify(head);
            tryVerify(() => findChild(head, "popularBrandsGrid").visible);
            const tile = findChild(head, "popularBrandTile");
            const popular = tile.modelData.name;

            // Typed key by key: each key filters the list anew, and the next still goes to the filter.
            findChild(head, "brandFilterField").input.forceActiveFocus();
            type("zzqx");
            compare(picker.model.brandFilter, "zzqx");
            compare(picker.model.otherBrands.length, 0);
            verify(findChild(head, "brandNoMatchText").visible);
            compare(findChild(head, "brandNoMatchText").text, picker.model.brandNoMatchText);

            mouseClick(tile);
            compare(picker.model.page, "brand");
            compare(picker.model.selectedBrand, popular);
            mouseClick(findChild(picker, "pickerBackButton"));

            mouseClick(findChild(picker, "globalSearchField"));
            type("a");
            const results = findChild(picker, "globalResultsList");
            tryVerify(() => results.count > 0);
            verify(picker.model.globalOverflowText !== "");
            tryVerify(() => results.footerItem !== null);
            compare(results.footerItem.text, picker.model.globalOverflowText);
            verify(results.footerItem.visible);
        }
    }
}
