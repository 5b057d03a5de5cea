// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit

// Every kit component instantiates, and the controls follow their hover, press and enabled rules.
Item {
    id: root
    width: 600
    height: 400

    Component {
        id: everyComponent
        Column {
            GlassTintButton { text: "Open"; minHeight: 26 }
            HUDIconButton { size: 22; iconName: "xmark"; Accessible.name: "Close" }
            HUDBypassToggle {}
            HUDPanelBackground { width: 100; height: 60; theme: Kit.theme("rock") }
            HUDCardBackground { width: 100; height: 40; cornerRadius: 12 }
            HUDSurfaceBackground {
                width: 100; height: 40
                depth: HUDSurfaceDepth.Row // qmllint disable type
                accent: Kit.accentColor(InterfaceAccent.Live)
            }
            KitIcon { name: "power"; size: 16; color: "white" }
            GenreMotifBackdrop { width: 100; height: 60; motif: GenreMotif.Vinyl }
            EQCurveView { width: 100; height: 60; customCoefficients: [1, 0, 0, 0, 0] }
            MusicPulseBorder { width: 100; height: 60; area: PulseArea.ToneDesk }
            BeatLightSpill { width: 100; height: 60 }
        }
    }

    Component {
        id: glassButton
        GlassTintButton { x: 40; y: 40; text: "Download"; minHeight: 26 }
    }

    Component {
        id: iconButton
        HUDIconButton { x: 40; y: 40; size: 22; iconName: "xmark"; Accessible.name: "Skip version" }
    }

    Component {
        id: bypassToggle
        HUDBypassToggle { x: 40; y: 40 }
    }

    Component {
        id: row
        Row {
            x: 10; y: 10
            width: 300
            spacing: 0
        }
    }

    SignalSpy { id: toggledSpy; signalName: "toggled" }

    TestCase {
        name: "KitComponents"
        when: windowShown

        // Puts the pointer over the control, or presses it, as the row asks.
        function pose(control, data) {
            mouseMove(root, 590, 390)
            if (data.hover || data.press)
                mouseMove(control, control.width / 2, control.height / 2)
            if (data.press)
                mousePress(control, control.width / 2, control.height / 2)
        }

        function release(control, data) {
            if (data.press)
                mouseRelease(control, control.width / 2, control.height / 2)
        }

        function test_everyComponentInstantiates() {
            const item = createTemporaryObject(everyComponent, root)
            verify(item !== null)
            compare(item.children.length, 11)
            waitForRendering(item)
        }

        function test_glassTintButton_data() {
            return [
                { tag: "rest", hover: false, press: false, enabled: true, fill: 0.084, border: 0.14, scale: 1, opacity: 1 },
                { tag: "hovered", hover: true, press: false, enabled: true, fill: 0.19, border: 0.26, scale: 1.01, opacity: 1 },
                { tag: "pressed while hovered", hover: true, press: true, enabled: true, fill: 0.19, border: 0.26, scale: 0.985, opacity: 1 },
                { tag: "disabled", hover: false, press: false, enabled: false, fill: 0.084, border: 0.14, scale: 1, opacity: 0.35 }
            ]
        }

        function test_glassTintButton(data) {
            const control = createTemporaryObject(glassButton, root, { enabled: data.enabled })
            pose(control, data)
            fuzzyCompare(control.backgroundOpacity, data.fill, 1e-9)
            fuzzyCompare(control.borderOpacity, data.border, 1e-9)
            fuzzyCompare(control.targetScale, data.scale, 1e-9)
            tryCompare(control, "scale", data.scale)
            tryCompare(control, "opacity", data.opacity)
            release(control, data)
        }

        function test_glassTintButtonKeepsLongLabelsWhole() {
            const control = createTemporaryObject(glassButton, root,
                                                  { text: "A rather long label that must not be cut" })
            verify(control.width > control.contentItem.implicitWidth + 23)
            compare(control.contentItem.elide, Text.ElideNone)
            compare(control.height, 26)
            control.expandsHorizontally = true
            compare(control.contentItem.elide, Text.ElideRight)
        }

        function test_iconButton_data() {
            return [
                { tag: "inactive", active: false, hover: false, press: false, fill: 0.045, border: 0.14, icon: 0.78, scale: 1 },
                { tag: "inactive hovered", active: false, hover: true, press: false, fill: 0.08, border: 0.22, icon: 0.78, scale: 1.04 },
                { tag: "active", active: true, hover: false, press: false, fill: 0.12, border: 0.34, icon: 1, scale: 1 },
                { tag: "active hovered keeps its rim", active: true, hover: true, press: false, fill: 0.16, border: 0.34, icon: 1, scale: 1.04 },
                { tag: "pressed", active: false, hover: true, press: true, fill: 0.08, border: 0.22, icon: 0.78, scale: 0.985 }
            ]
        }

        function test_iconButton(data) {
            const control = createTemporaryObject(iconButton, root, { isActive: data.active })
            compare(control.width, 22)
            pose(control, data)
            fuzzyCompare(control.backgroundOpacity, data.fill, 1e-9)
            fuzzyCompare(control.borderOpacity, data.border, 1e-9)
            fuzzyCompare(control.iconOpacity, data.icon, 1e-9)
            tryCompare(control, "scale", data.scale)
            release(control, data)
        }

        function test_disabledIconButtonSwitchesToFortyPercentAtOnce() {
            const control = createTemporaryObject(iconButton, root)
            control.enabled = false
            compare(control.opacity, 0.4)
        }

        function test_bypassToggle_data() {
            return [
                { tag: "off", on: false, hover: false, fill: 0.05, border: 0.14, dot: 0.35, label: 0.75, scale: 1 },
                { tag: "off hovered", on: false, hover: true, fill: 0.05, border: 0.22, dot: 0.35, label: 0.75, scale: 1.02 },
                { tag: "on", on: true, hover: false, fill: 0.14, border: 0.36, dot: 0.85, label: 1, scale: 1 },
                { tag: "on hovered keeps its rim", on: true, hover: true, fill: 0.14, border: 0.36, dot: 0.85, label: 1, scale: 1.02 }
            ]
        }

        function test_bypassToggle(data) {
            const control = createTemporaryObject(bypassToggle, root, { isOn: data.on })
            compare(control.height, 22)
            pose(control, data)
            fuzzyCompare(control.backgroundOpacity, data.fill, 1e-9)
            fuzzyCompare(control.borderOpacity, data.border, 1e-9)
            fuzzyCompare(control.dotOpacity, data.dot, 1e-9)
            fuzzyCompare(control.labelOpacity, data.label, 1e-9)
            tryCompare(control, "scale", data.scale)
        }

        // The toggle asks for the other state and shows only what its owner sets: a click never
        // writes `isOn`, so an owner's binding stays.
        function test_bypassToggleAsksByClickAndKeyAndLeavesItsStateToTheOwner() {
            const control = createTemporaryObject(bypassToggle, root)
            compare(control.label, "Bypass")
            compare(control.toolTipText, "Bypass — off")
            toggledSpy.clear()
            toggledSpy.target = control
            mouseClick(control)
            compare(toggledSpy.count, 1)
            compare(toggledSpy.signalArguments[0][0], true)
            compare(control.isOn, false)
            control.isOn = true
            compare(control.toolTipText, "Bypass — on")
            control.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(toggledSpy.count, 2)
            compare(toggledSpy.signalArguments[1][0], false)
            compare(control.isOn, true)
        }

        function test_controlsAreReachableByKeyboard() {
            const glass = createTemporaryObject(glassButton, root)
            const icon = createTemporaryObject(iconButton, root, { x: 200 })
            const toggle = createTemporaryObject(bypassToggle, root, { x: 300 })
            for (const control of [glass, icon, toggle]) {
                control.forceActiveFocus(Qt.TabFocusReason)
                verify(control.activeFocus)
                verify(control.focusPolicy & Qt.TabFocus)
            }
            compare(glass.Accessible.name, "Download")
            compare(toggle.Accessible.name, "Bypass")
        }
    }
}
