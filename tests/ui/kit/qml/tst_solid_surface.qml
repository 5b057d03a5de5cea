// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit

// A surface follows the environment's reduced transparency: the user's solid backdrop, or the
// desktop's high contrast, makes it opaque with a stronger rim; turned off, it is glass again.
Item {
    id: root
    width: 200
    height: 200

    Component {
        id: environment
        ViewEnvironment {}
    }

    Component {
        id: panel
        Rectangle {
            property alias surface: surface
            width: 120
            height: 80
            // What shows through glass.
            color: "#808080"
            HUDSurfaceBackground {
                id: surface
                anchors.fill: parent
                depth: HUDSurfaceDepth.Panel
            }
        }
    }

    TestCase {
        name: "SolidSurface"
        when: windowShown

        function test_reducedTransparencyMakesTheSurfaceOpaqueAndItsRimStronger() {
            const env = createTemporaryObject(environment, root)
            const item = createTemporaryObject(panel, root)
            item.ViewEnvironment.values = env
            verify(!item.surface.isSolid)
            verify(grabImage(item.surface).pixel(60, 40).r > 0.45, "glass lets what is behind show through")

            env.reduceTransparency = true
            verify(item.surface.isSolid)
            tryVerify(() => grabImage(item.surface).pixel(60, 40).r < 0.2, 15000, "a solid surface hides what is behind")
            const solid = grabImage(item.surface)
            verify(solid.pixel(60, 0).r - solid.pixel(60, 40).r > 0.25, "the rim stands out from the fill")

            env.reduceTransparency = false
            verify(!item.surface.isSolid)
            tryVerify(() => grabImage(item.surface).pixel(60, 40).r > 0.45, 15000)
        }
    }
}
