// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit

// Views read the nearest installed environment along their ancestors, and the defaults elsewhere.
Item {
    id: root
    width: 200
    height: 200

    Component {
        id: environment
        ViewEnvironment {
            minimalMotion: true
            reduceDecorativeMotion: true
            reduceTransparency: true
            lowPower: true
            uiVisible: false
            genreTheme: Kit.theme("trap")
        }
    }

    Component {
        id: tree
        Item {
            property alias child: child
            property alias grandChild: grandChild
            Item {
                id: child
                Item { id: grandChild }
            }
        }
    }

    TestCase {
        name: "ViewEnvironment"
        when: windowShown

        function compareDefaults(values) {
            compare(values.minimalMotion, false)
            compare(values.reduceDecorativeMotion, false)
            compare(values.reduceTransparency, false)
            compare(values.lowPower, false)
            compare(values.uiVisible, true)
            compare(values.genreTheme.id, "flat")
        }

        function test_anItemOutsideAnyInstallationSeesTheDefaults() {
            const item = createTemporaryObject(tree, root)
            compareDefaults(item.grandChild.ViewEnvironment.values)
        }

        function test_installedValuesReachEveryDescendantAndFollowChanges() {
            const env = createTemporaryObject(environment, root)
            const item = createTemporaryObject(tree, root)
            item.ViewEnvironment.values = env
            const values = item.grandChild.ViewEnvironment.values
            compare(values.minimalMotion, true)
            compare(values.reduceDecorativeMotion, true)
            compare(values.reduceTransparency, true)
            compare(values.lowPower, true)
            compare(values.uiVisible, false)
            compare(values.genreTheme.id, "trap")
            env.uiVisible = true
            compare(item.grandChild.ViewEnvironment.values.uiVisible, true)
        }

        function test_aReaderFindsAnInstallationMadeAfterItsFirstRead() {
            const env = createTemporaryObject(environment, root)
            const item = createTemporaryObject(tree, root)
            compare(item.grandChild.ViewEnvironment.values.minimalMotion, false)
            item.ViewEnvironment.values = env
            compare(item.grandChild.ViewEnvironment.values.minimalMotion, true)
        }

        function test_theNearestInstallationWins() {
            const outer = createTemporaryObject(environment, root)
            const inner = createTemporaryObject(environment, root, { lowPower: false })
            const item = createTemporaryObject(tree, root)
            item.ViewEnvironment.values = outer
            item.child.ViewEnvironment.values = inner
            compare(item.grandChild.ViewEnvironment.values.lowPower, false)
            compare(item.ViewEnvironment.values.lowPower, true)
        }

        function test_reparentingFollowsTheNewAncestors() {
            const env = createTemporaryObject(environment, root)
            const installed = createTemporaryObject(tree, root)
            const elsewhere = createTemporaryObject(tree, root)
            installed.ViewEnvironment.values = env
            const moving = installed.grandChild
            compare(moving.ViewEnvironment.values.lowPower, true)
            moving.parent = elsewhere
            compare(moving.ViewEnvironment.values.lowPower, false)
            // Moving an ancestor of the reader counts too.
            const reader = elsewhere.grandChild
            compare(reader.ViewEnvironment.values.lowPower, false)
            elsewhere.child.parent = installed
            compare(reader.ViewEnvironment.values.lowPower, true)
        }

        function test_aDestroyedInstallationFallsBackToTheDefaults() {
            const env = createTemporaryObject(environment, root)
            const item = createTemporaryObject(tree, root)
            item.ViewEnvironment.values = env
            compare(item.child.ViewEnvironment.values.lowPower, true)
            env.destroy()
            tryVerify(function() { return item.child.ViewEnvironment.values.lowPower === false })
        }
    }
}
