// The main window with the views of every part of Zephra placed in its slots.
import QtQuick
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

    // The editor's preset controls, correction lane and optimizer console.

    // The player deck.
    deckComponent: Component { PlayerDeckView { inlineLyricsComponent: window.inlineLyricsComponent } }

    // The lyrics panels.

    // The tour, the community view and feedback.

    // The settings panel.

    // The layout bar over the route list.

    // The engagement cards and the consent sheet.
}
