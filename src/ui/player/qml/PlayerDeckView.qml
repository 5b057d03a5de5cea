// SPDX-License-Identifier: GPL-3.0-or-later
// The player deck: its title with the library controls and the import buttons, the error line and
// the import notice, then the empty hint or the now-playing block with the wave, the transport and
// the queue, and the inline lyrics. Audio files and folders dropped anywhere on it are queued.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Playback
import Zephra.Player
import Zephra.Store

Item {
    id: deck

    property RouteStore store: null
    property string routeID: ""
    // The inline lyrics pane's file and the first property values it is given; it is also given
    // `model` (the player) and `store` when it declares them.
    property url inlineLyricsView
    property var inlineLyricsInputs: ({})
    readonly property alias model: deckModel
    readonly property LocalPlayerModel player: deckModel.player
    readonly property bool minimalMotion: ViewEnvironment.values.minimalMotion // qmllint disable type
    readonly property bool isDropTargeted: dropArea.containsDrag && dropArea.acceptsDrag
    readonly property color silver: Kit.accentColor(InterfaceAccent.Silver)

    implicitWidth: 640
    implicitHeight: content.implicitHeight + 30

    PlayerDeckModel {
        id: deckModel
        store: deck.store
        routeID: deck.routeID
    }

    FileChooser {
        id: addMusicChooser
        objectName: "addMusicChooser"
        title: qsTr("Add downloaded music")
        selection: FileChooser.Selection.files
        nameFilters: [qsTr("Audio files") + " (*.flac *.m4a *.mp3 *.wav *.aif *.aiff *.aac *.caf"
                      + " *.FLAC *.M4A *.MP3 *.WAV *.AIF *.AIFF *.AAC *.CAF)"]
        onChosen: (urls) => deckModel.importChosen(urls)
    }

    FileChooser {
        id: importFolderChooser
        objectName: "importFolderChooser"
        title: qsTr("Import folder into playlist")
        selection: FileChooser.Selection.folder
        onChosen: (urls) => { if (urls.length > 0) deckModel.importChosen([urls[0]]) }
    }

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.018)
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 15
        spacing: 14

        RowLayout {
            id: header
            Layout.fillWidth: true
            spacing: 8

            Row {
                spacing: 6
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "heart.fill"
                    size: 11
                    color: Qt.rgba(deck.silver.r, deck.silver.g, deck.silver.b, 0.85)
                }
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("PLAYER DECK")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 1.2
                }
            }

            Item {
                Layout.fillWidth: true
            }

            DeckLibraryControls {
                deckModel: deck.model
            }

            DeckImportButton {
                objectName: "addMusicButton"
                iconName: "plus"
                text: qsTr("ADD MUSIC")
                help: qsTr("Add FLAC / ALAC / WAV / AIFF / MP3 / AAC files or a folder. An .lrc file with the same name brings synced lyrics.")
                onClicked: addMusicChooser.open()
            }

            DeckImportButton {
                objectName: "importFolderButton"
                iconName: "folder.badge.plus"
                text: qsTr("IMPORT FOLDER")
                help: qsTr("Import a folder into this Local Library playlist")
                onClicked: importFolderChooser.open()
            }
        }

        KitText {
            objectName: "errorLine"
            Layout.fillWidth: true
            visible: deck.player !== null && deck.player.lastError !== ""
            text: deck.player ? deck.player.lastError : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(0.88, 0.53, 0.53, 0.9)
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.Medium
        }

        Row {
            objectName: "importNotice"
            spacing: 6
            visible: deckModel.importNotice !== ""

            KitIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark.circle.fill"
                size: 11
                color: Kit.accentColor(InterfaceAccent.Live)
            }
            KitText {
                anchors.verticalCenter: parent.verticalCenter
                text: deckModel.importNotice
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }

        RowLayout {
            objectName: "emptyHint"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            visible: !deckModel.hasQueue
            spacing: 12

            KitIcon {
                name: "opticaldisc"
                size: 22
                color: Qt.rgba(1, 1, 1, 0.4)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Drag songs here, or use Add Music")
                    textFormat: Text.PlainText
                    color: "white"
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Everything plays through this route's tone desk and correction lane — multichannel FLAC included.")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }

        ColumnLayout {
            objectName: "nowPlaying"
            Layout.fillWidth: true
            visible: deckModel.hasQueue
            spacing: 2

            KitText {
                objectName: "nowPlayingTitle"
                Layout.fillWidth: true
                text: deckModel.nowPlayingTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Qt.rgba(1, 1, 1, deckModel.hasCurrentTrack ? 0.94 : 0.5)
                font.pixelSize: 21
                font.weight: Font.DemiBold
            }
            KitText {
                objectName: "idleLine"
                visible: !deckModel.isRouteLive
                text: qsTr("Deck is idle — arm the route to hear it.")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Medium
            }
        }

        NowPlayingWave {
            objectName: "nowPlayingWave"
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            visible: deckModel.hasQueue
            meter: deckModel.meter
            isPlaying: deck.player ? deck.player.isPlaying : false
            lowPower: ViewEnvironment.values.lowPower // qmllint disable type
            uiVisible: ViewEnvironment.values.uiVisible && visible // qmllint disable type
            Accessible.ignored: true
        }

        DeckTransportRow {
            objectName: "transportRow"
            Layout.fillWidth: true
            visible: deckModel.hasQueue
            deckModel: deck.model
            minimalMotion: deck.minimalMotion
        }

        DeckQueueList {
            objectName: "queueList"
            Layout.fillWidth: true
            visible: deckModel.hasQueue
            deckModel: deck.model
            reduceDecorativeMotion: ViewEnvironment.values.reduceDecorativeMotion // qmllint disable type
        }

        ViewSlot {
            id: lyricsSlot
            objectName: "inlineLyricsSlot"
            Layout.fillWidth: true
            active: deckModel.showsInlineLyrics && String(deck.inlineLyricsView) !== ""
            visible: active
            view: deck.inlineLyricsView
            inputs: deck.inlineLyricsInputs
            onLoaded: {
                if ("model" in item) item.model = Qt.binding(() => deck.player)
                if ("store" in item) item.store = Qt.binding(() => deck.store)
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }

    DropArea {
        id: dropArea
        objectName: "deckDropArea"
        anchors.fill: parent
        // Only local files and folders; anything else is refused before it can be dropped.
        property bool acceptsDrag: false
        onEntered: (drag) => {
            acceptsDrag = drag.hasUrls && deck.model.acceptsDrop(drag.urls)
            drag.accepted = acceptsDrag
        }
        onExited: acceptsDrag = false
        onDropped: (drop) => {
            acceptsDrag = false
            if (drop.hasUrls && deckModel.importDrop(drop.urls))
                drop.acceptProposedAction()
            else
                drop.accepted = false
        }
    }

    // Lies over the deck while a drop is possible; takes no pointer events.
    Item {
        objectName: "dropHighlight"
        anchors.fill: parent
        visible: opacity > 0
        opacity: deck.isDropTargeted ? 1 : 0

        Behavior on opacity {
            enabled: !deck.minimalMotion
            NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
        }

        DashedOutline {
            anchors.fill: parent
            radius: 18
            color: Qt.rgba(deck.silver.r, deck.silver.g, deck.silver.b, 0.7)
        }

        Rectangle {
            anchors.centerIn: parent
            height: 30
            width: dropLabel.implicitWidth + 24
            radius: 15
            color: Qt.rgba(0, 0, 0, 0.5)

            Row {
                id: dropLabel
                anchors.centerIn: parent
                spacing: 6
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "square.and.arrow.down"
                    size: 13
                    color: Qt.rgba(deck.silver.r, deck.silver.g, deck.silver.b, 0.95)
                }
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Drop audio files to add")
                    textFormat: Text.PlainText
                    color: Qt.rgba(deck.silver.r, deck.silver.g, deck.silver.b, 0.95)
                    font.family: "monospace"
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
            }
        }
    }
}
