// The main window with the views of every part of Zephra placed in its slots.
import QtQuick
import Zephra.Shell

MainWindow {
    id: window

    // Views one area shows inside another's: the player deck inside the player route's editor,
    // and the inline lyrics inside the deck.
    property Component deckComponent: null
    property Component inlineLyricsComponent: null
    // The login item's controller, set by the application; null where there is none.
    property QtObject launchAtLogin: null

    // The EQ editor of the selected route.

    // The player deck and the lyrics.

    // The settings panel, the tour, the about and community views and feedback.

    // The layout bar over the route list.

    // The engagement cards and the consent sheet.
}
