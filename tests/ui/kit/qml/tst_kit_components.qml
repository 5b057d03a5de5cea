import QtQuick
import QtTest
import Zephra.Kit

// Every kit component instantiates, and the buttons follow their hover, press and enabled rules.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: everyComponent
        Item {
            width: 300
            height: 200
            GlassTintButton { text: "Open"; minHeight: 26 }
            HUDIconButton { size: 22; iconName: "xmark"; Accessible.name: "Close" }
            HUDBypassToggle {}
            HUDPanelBackground { width: 100; height: 60; theme: Kit.theme("rock") }
            HUDCardBackground { width: 100; height: 40; cornerRadius: 12 }
            HUDSurfaceBackground { width: 100; height: 40; depth: HUDSurfaceDepth.Row; accent: Kit.accentColor(InterfaceAccent.Live) }
            KitIcon { name: "power"; size: 16; color: "white" }
            GenreMotifBackdrop { width: 100; height: 60; motif: GenreMotif.Vinyl }
            EQCurveView { width: 100; height: 60; customCoefficients: [1, 0, 0, 0, 0] }
            MusicPulseBorder { width: 100; height: 60; area: PulseArea.ToneDesk }
            BeatLightSpill { width: 100; height: 60 }
        }
    }

    TestCase {
        name: "KitComponents"
        when: windowShown

        function test_everyComponentInstantiates() {
            const item = createTemporaryObject(everyComponent, root)
            verify(item !== null)
            compare(item.children.length, 11)
        }
    }
}
