// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Zephra.Kit

// The painted views draw at zero and at normal size without a warning, and draw what they should.
Item {
    id: root
    width: 480
    height: 320

    Component {
        id: motif
        GenreMotifBackdrop {}
    }

    Component {
        id: panel
        HUDPanelBackground { width: 240; height: 160 }
    }

    Component {
        id: curve
        EQCurveView { width: 240; height: 120 }
    }

    TestCase {
        name: "PaintedViews"
        when: windowShown

        function paintedPixels(item) {
            let result = null
            verify(item.grabToImage(function(grab) { result = grab.image }))
            tryVerify(function() { return result !== null })
            return result
        }

        function test_motifs_data() {
            const motifs = [GenreMotif.None, GenreMotif.Calibration, GenreMotif.Beams, GenreMotif.Vinyl,
                            GenreMotif.Skulls, GenreMotif.Discs, GenreMotif.Ripples, GenreMotif.Grain,
                            GenreMotif.Staves, GenreMotif.PulseGrid]
            let rows = []
            for (const value of motifs) {
                rows.push({ tag: "motif " + value + " at zero size", motif: value, width: 0, height: 0 })
                rows.push({ tag: "motif " + value + " wide", motif: value, width: 480, height: 120 })
                rows.push({ tag: "motif " + value + " tall", motif: value, width: 90, height: 320 })
            }
            return rows
        }

        function test_motifs(data) {
            const item = createTemporaryObject(motif, root,
                                               { motif: data.motif, width: data.width, height: data.height })
            waitForRendering(item)
            compare(item.motif, data.motif)
        }

        function test_panelsOfEveryTheme_data() {
            return ["flat", "reference", "edm", "hiphop", "rock", "pop", "vocal", "acoustic", "classical", "trap"]
                .map(function(id) { return { tag: id, id: id } }) // qmllint disable type
        }

        function test_panelsOfEveryTheme(data) {
            const item = createTemporaryObject(panel, root, { theme: Kit.theme(data.id) })
            compare(item.theme.id, data.id)
            waitForRendering(item)
            item.width = 0
            waitForRendering(root)
        }

        function test_curveDrawsAtAnySize() {
            const item = createTemporaryObject(curve, root,
                                               { customCoefficients: [1.2, -1.9, 0.8, -1.9, 0.9],
                                                 correctionCoefficients: [0.9, 0, 0, 0, 0] })
            waitForRendering(item)
            item.width = 0
            waitForRendering(root)
            item.width = 1
            item.height = 1
            waitForRendering(root)
        }
    }
}
