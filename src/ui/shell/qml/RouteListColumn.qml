// SPDX-License-Identifier: GPL-3.0-or-later
// The patchbay: the desk-layout bar, the header with the route count and the add buttons, the
// route rows, and the song-memory optimizer panel. Clicks and the arrow keys select routes; the
// one process picker opens at the add-route button pressed last.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Zephra.Kit
import Zephra.Shell
import Zephra.Store

Item {
    id: root

    property RouteStore store
    // The main window's OptimizationEngineModel, or null.
    property QtObject optimizer
    property bool minimalMotion: false
    property var theme
    // The process picker is open while this holds; the column asks through the signals below and
    // never writes it.
    property bool showProcessPicker: false
    signal processPickerToggleRequested()
    signal processPickerCloseRequested()
    // Return on the route list: the keyboard moves into the selected route's editor.
    signal editorFocusRequested()

    // The files of the desk-layout bar and of the song-memory optimizer panel shown above and below
    // the list, and the first property values each is given.
    property var viewInputs: ({})
    property alias layoutBarView: layoutBarSlot.view
    property alias optimizerPanelView: optimizerPanelSlot.view
    readonly property color optimizerAccent: theme ? theme.beatAccent : "white"

    implicitWidth: 300
    clip: true

    RouteListColumnModel {
        id: column
        store: root.store
        optimizer: root.optimizer
    }

    function runScheduledSweep() {
        if (visible)
            column.runScheduledSweep();
    }
    Component.onCompleted: {
        runScheduledSweep()
        syncPicker()
    }
    onVisibleChanged: runScheduledSweep()

    Column {
        id: stack
        anchors.fill: parent
        spacing: 10

        ViewSlot {
            id: layoutBarSlot
            inputs: root.viewInputs
            objectName: "layoutBarSlot"
            width: parent.width
            height: item ? (item as Item).implicitHeight : 0
        }

        Item {
            id: header
            x: 12
            width: parent.width - 24
            height: Math.max(titles.implicitHeight, buttons.implicitHeight)

            Column {
                id: titles
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1
                KitText {
                    text: qsTr("PATCHBAY")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.family: "monospace"
                    font.letterSpacing: 1.4
                }
                KitText {
                    objectName: "routeCount"
                    text: column.countText
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 9
                    font.weight: Font.Medium
                    font.family: "monospace"
                }
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                HUDIconButton {
                    objectName: "playerDeckButton"
                    visible: !column.hasLocalPlayerRoute
                    size: 22
                    iconName: "opticaldisc"
                    Accessible.name: qsTr("Add the player deck — play downloaded music (FLAC, ALAC, WAV…) through its own EQ")
                    ToolTip.visible: hovered
                    ToolTip.text: Accessible.name
                    onClicked: {
                        column.addLocalPlayerRoute()
                        root.focusSelectedRoute()
                    }
                }
                AddRouteButton {
                    id: addButton
                    objectName: "addRouteButton"
                    store: root.store
                    onToggleRequested: root.processPickerToggleRequested()
                }
            }
        }

        ScrollView {
            id: scroll
            objectName: "routeList"
            width: parent.width
            height: stack.height - y - optimizerPanelSlot.height - stack.spacing
            contentWidth: availableWidth
            focusPolicy: column.hasRoutes ? Qt.StrongFocus : Qt.NoFocus
            activeFocusOnTab: column.hasRoutes
            Accessible.name: qsTr("PATCHBAY")

            Keys.onDownPressed: column.moveRouteSelection(1)
            Keys.onUpPressed: column.moveRouteSelection(-1)
            Keys.onReturnPressed: root.editorFocusRequested()
            Keys.onEnterPressed: root.editorFocusRequested()

            Column {
                x: 7
                width: scroll.availableWidth - 14
                spacing: 5
                bottomPadding: 8

                Column {
                    objectName: "emptyHint"
                    visible: !column.hasRoutes
                    width: parent.width
                    topPadding: 28
                    leftPadding: 14
                    rightPadding: 14
                    spacing: 8
                    KitIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: "plus.forwardslash.minus"
                        size: 22
                        color: Qt.rgba(1, 1, 1, 0.35)
                    }
                    KitText {
                        width: parent.width - 28
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Add a music or video app")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.family: "monospace"
                    }
                    KitText {
                        width: parent.width - 28
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Zephra keeps browsers out so mixed tabs never get routed by accident.")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.42)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                    }
                }

                Repeater {
                    objectName: "rows"
                    model: root.store ? root.store.routeList : null // qmllint disable type
                    delegate: RouteRow {
                        id: routeRow
                        required property string routeID
                        required property string kind
                        required property bool isLive
                        required property var model

                        width: parent ? parent.width : 0
                        displayName: model.displayName
                        bundleID: model.bundleID
                        health: model.health
                        captureMode: model.captureMode
                        channelCount: model.channelCount
                        activationMode: model.activationMode
                        isRunning: isLive
                        isSelected: root.store.selectedRouteID === routeID
                        errorMessage: root.store.lastStartError[routeID] || ""
                        meter: column.meters[routeID] || null
                        isCeilingActive: column.ceilingRouteIDs.indexOf(routeID) >= 0 // qmllint disable type
                        showsActivation: kind === "appTap"
                        minimalMotion: root.minimalMotion
                        Accessible.role: Accessible.ListItem
                        Accessible.name: displayName
                        Accessible.selected: isSelected
                        // While the list has the keyboard, the selected row holds it.
                        focus: isSelected

                        onToggleAudio: column.toggleAudio(routeID)
                        onRemove: column.removeRoute(routeID)
                        onActivationPicked: mode => column.setActivation(mode, routeID)

                        TapHandler {
                            onTapped: column.selectRoute(routeRow.routeID)
                        }
                    }
                }
            }
        }

        ViewSlot {
            id: optimizerPanelSlot
            inputs: root.viewInputs
            objectName: "optimizerPanelSlot"
            width: parent.width
            height: item ? (item as Item).implicitHeight + 8 : 0
        }
    }

    ProcessPicker {
        id: picker
        objectName: "processPicker"
        // A pick hands the keyboard to the picked route once the picker has closed.
        property bool focusesPickOnClose: false
        store: root.store
        parent: ProcessPickerAnchor.button ? ProcessPickerAnchor.button : addButton as Item
        onPicked: {
            focusesPickOnClose = true
            root.processPickerCloseRequested()
        }
        onClosed: {
            if (focusesPickOnClose)
                root.focusSelectedRoute()
            focusesPickOnClose = false
            root.processPickerCloseRequested()
        }
    }
    // Gives the keyboard to the route list, where the selected route (a new one) holds it.
    function focusSelectedRoute() {
        if (column.hasRoutes)
            scroll.forceActiveFocus(Qt.OtherFocusReason)
    }
    function syncPicker() {
        if (showProcessPicker)
            picker.open()
        else
            picker.close()
    }
    onShowProcessPickerChanged: syncPicker()
}
