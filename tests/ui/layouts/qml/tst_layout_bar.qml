// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Layouts
import Zephra.ShellTest

TestCase {
    id: testCase
    name: "LayoutBar"
    width: 800
    height: 700
    when: windowShown
    visible: true

    Component {
        id: layoutBar
        LayoutBar { width: 300 }
    }

    function init() {
        TestDesk.reset()
    }

    function makeBar() {
        const bar = createTemporaryObject(layoutBar, testCase, { store: TestDesk.store })
        verify(bar !== null)
        return bar
    }

    function addRoute(bundleID) {
        TestDesk.addApp(bundleID, true)
        return TestDesk.addRoute(bundleID)
    }

    // Every visible item below `item` with this object name, in order.
    function findAll(item, name) {
        let found = []
        for (let index = 0; index < item.children.length; ++index) {
            const child = item.children[index]
            if (child.objectName === name && child.visible)
                found.push(child)
            found = found.concat(findAll(child, name))
        }
        return found
    }

    function entryNamed(entries, name) {
        return entries.find(entry => entry.text === name)
    }

    function openSaveSheet(bar) {
        mouseClick(findChild(bar, "saveLayoutButton"))
        tryVerify(() => bar.saveSheet.opened)
        const sheet = bar.saveSheetContent
        verify(sheet !== null)
        waitForItemPolished(findChild(sheet, "placePills"))
        return sheet
    }

    function test_saveButtonNeedsRoutes() {
        const bar = makeBar()
        verify(!findChild(bar, "saveLayoutButton").enabled)
        addRoute("org.example.Player")
        verify(findChild(bar, "saveLayoutButton").enabled)
    }

    function test_menuWithoutLayoutsHoldsOnlyItsHint() {
        addRoute("org.example.Player")
        const bar = makeBar()
        bar.layoutsMenu.open()
        tryVerify(() => bar.layoutsMenu.opened)
        verify(findAll(bar.layoutsMenu.contentItem, "noLayoutsText").length === 1)
        compare(findAll(bar.layoutsMenu.contentItem, "layoutEntry").length, 0)
        compare(findAll(bar.layoutsMenu.contentItem, "deleteSubmenuEntry").length, 0)
    }

    function test_saveSheetRefusesABlankNameAndSavesATrimmedOne() {
        addRoute("org.example.Player")
        const bar = makeBar()
        const sheet = openSaveSheet(bar)
        const field = findChild(sheet, "nameField")
        const save = findChild(sheet, "saveButton")
        compare(field.text, "Layout 1")
        verify(field.activeFocus)

        field.text = "  \n "
        verify(!save.enabled)
        keyClick(Qt.Key_Return)
        mouseClick(save)
        compare(TestDesk.store.savedLayouts.length, 0)
        verify(bar.showSaveSheet)

        field.text = "  Late  night "
        keyClick(Qt.Key_Return)
        compare(TestDesk.store.savedLayouts.length, 1)
        compare(TestDesk.store.savedLayouts[0].name, "Late  night")
        verify(!bar.showSaveSheet)
        tryVerify(() => !bar.saveSheet.visible)
        compare(findChild(bar, "layoutsTitle").text, "LATE  NIGHT")
        compare(bar.model.suggestedName, "Layout 2")
    }

    function test_cancelClosesWithoutSaving() {
        addRoute("org.example.Player")
        const bar = makeBar()
        const sheet = openSaveSheet(bar)
        mouseClick(findChild(sheet, "cancelButton"))
        verify(!bar.showSaveSheet)
        compare(TestDesk.store.savedLayouts.length, 0)
    }

    function test_aChosenPlaceIsLinkedEvenWhileSwitchingIsOff() {
        addRoute("org.example.Player")
        const placeID = TestDesk.addPlace("Studio")
        const bar = makeBar()
        const sheet = openSaveSheet(bar)
        const hint = findChild(sheet, "switchingOffHint")
        verify(!hint.visible)
        const pills = findAll(sheet, "placePill")
        compare(pills.length, 1)
        mouseClick(pills[0])
        verify(hint.visible)
        mouseClick(findChild(sheet, "nonePill"))
        verify(!hint.visible)
        mouseClick(pills[0])
        mouseClick(findChild(sheet, "saveButton"))
        compare(TestDesk.store.savedLayouts.length, 1)
        compare(TestDesk.placeLinkedLayout(placeID), TestDesk.store.savedLayouts[0].id)
    }

    function test_withoutPlacesASaveLinksNothing() {
        addRoute("org.example.Player")
        const bar = makeBar()
        const sheet = openSaveSheet(bar)
        verify(findChild(sheet, "noPlacesText").visible)
        verify(!findChild(sheet, "placePills").visible)
        mouseClick(findChild(sheet, "saveButton"))
        compare(TestDesk.store.savedLayouts.length, 1)
    }

    function test_choosingAnEntryAppliesItsLayout() {
        addRoute("org.example.Player")
        const firstID = TestDesk.store.saveLayoutForPlace("One app", "")
        addRoute("org.example.Radio")
        TestDesk.store.saveLayoutForPlace("Two apps", "")
        compare(TestDesk.store.routeCount, 2)

        const bar = makeBar()
        bar.layoutsMenu.open()
        tryVerify(() => bar.layoutsMenu.opened)
        const entries = findAll(bar.layoutsMenu.contentItem, "layoutEntry")
        compare(entries.length, 2)
        verify(entryNamed(entries, "Two apps").showsCheck)
        verify(!entryNamed(entries, "One app").showsCheck)

        mouseClick(entryNamed(entries, "One app"))
        compare(TestDesk.store.activeLayoutID, firstID)
        compare(TestDesk.store.routeCount, 1)
        compare(findChild(bar, "layoutsTitle").text, "ONE APP")
    }

    function test_deletingTheActiveLayoutFallsBackToTheGenericTitle() {
        addRoute("org.example.Player")
        TestDesk.store.saveLayoutForPlace("Keep", "")
        TestDesk.store.saveLayoutForPlace("Drop", "")
        const bar = makeBar()
        compare(findChild(bar, "layoutsTitle").text, "DROP")

        bar.layoutsMenu.open()
        tryVerify(() => bar.layoutsMenu.opened)
        mouseClick(findAll(bar.layoutsMenu.contentItem, "deleteSubmenuEntry")[0])
        tryVerify(() => bar.deleteMenu.opened)
        const doomed = findAll(bar.deleteMenu.contentItem, "deleteEntry")
        compare(doomed.length, 2)
        mouseClick(entryNamed(doomed, "Drop"))

        compare(TestDesk.store.savedLayouts.length, 1)
        compare(TestDesk.store.savedLayouts[0].name, "Keep")
        compare(TestDesk.store.activeLayoutID, "")
        compare(findChild(bar, "layoutsTitle").text, "LAYOUTS")
    }
}
