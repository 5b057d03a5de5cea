// The main window with the views of every part of Zephra placed in its slots.
import QtQuick
import Zephra.Settings
import Zephra.Editor
import Zephra.Kit
import Zephra.Player
import Zephra.Shell

MainWindow {
    id: window

    // Views one area shows inside another's: the player deck inside the player route's editor,
    // the inline lyrics inside the deck, and the editor's preset controls and correction lane.
    property Component deckComponent: null
    property Component inlineLyricsComponent: null
    property Component presetControlsComponent: null
    property Component correctionLaneComponent: null
    // The login item's controller, set by the application; null where there is none.
    property QtObject launchAtLogin: null

    // The EQ editor of the selected route.
    editorComponent: Component {
        EditorPanel {
            store: window.store
            // The editor slot's loader carries the route; it is the panel's parent once placed.
            routeID: parent ? parent.routeID : ""
            deckComponent: window.deckComponent
            presetControlsComponent: window.presetControlsComponent
            correctionLaneComponent: window.correctionLaneComponent
        }
    }

    // The editor's preset controls, correction lane and optimizer console.
    presetControlsComponent: Component { PresetControls {} }
    correctionLaneComponent: Component { CorrectionLane {} }
    optimizerPanelComponent: Component {
        OptimizerConsole {
            store: window.store
            optimizer: window.model.optimizer
            accent: Kit.theme(window.model.activeTheme).beatAccent
        }
    }

    // The player deck.

    // The lyrics panels.
    lyricsPanelComponent: Component {
        LyricsSidePanel {
            player: window.store.playerModel
            onCloseRequested: window.model.closeLyricsPanel()
        }
    }
    inlineLyricsComponent: Component {
        InlineLyricsPane {
            player: window.store.playerModel
            onExpandRequested: window.model.lyricsPanelOpen = true
        }
    }

    // The tour, the community view and feedback.

    // The settings panel.
    settingsPanelComponent: Component {
        SettingsSheet {
            store: window.store
            launchAtLogin: window.launchAtLogin
            showsSoftwareUpdate: window.model.showsSoftwareUpdate
            systemReduceMotion: window.model.systemReduceMotion
            systemReduceTransparency: window.model.systemReduceTransparency
            onReplayTourRequested: window.model.replayTourFromSettings()
            onFeedbackRequested: window.model.sendFeedbackFromSettings()
            onCloseRequested: window.model.closeSettings()
        }
    }

    // The layout bar over the route list.

    // The engagement cards and the consent sheet.
}
