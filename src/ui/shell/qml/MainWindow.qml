// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the top bar, the banners, the desk (route list, editor column, lyrics column) or
// the community view, and the window's sheets, overlays, alert and engagement cards.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Zephra.Kit
import Zephra.Shell
import Zephra.Store

Window {
    id: root

    required property RouteStore store
    // The process picker is shown from the start (set once by whoever opens the window).
    property bool showProcessPicker: false
    // Started hidden as a login item: the window stays out of sight until something shows it.
    property bool loginItemLaunch: false
    readonly property MainWindowModel model: windowModel
    // The window has shown its first frame: views below the fold are built after it.
    readonly property bool hasShownFirstFrame: firstFrame.shown
    // What carries text along the window's edges: everything above the content, the route column
    // and the lyrics column.
    readonly property real lyricsColumnLeft: contentArea.x + lyricsPanelSlot.x
    readonly property var beatQuietAreas: [
        Qt.rect(0, 0, desk.width, contentArea.y),
        Qt.rect(0, 0, deskRow.visible ? contentArea.x + routeListColumn.x + routeListColumn.width : 0, desk.height),
        Qt.rect(lyricsColumnLeft, 0, deskRow.visible && lyricsPanelSlot.visible ? desk.width - lyricsColumnLeft : 0,
                desk.height),
        // The editor's cards, less a strip at the window's edge where the light still shows.
        Qt.rect(contentArea.x + editorColumn.x, 0,
                deskRow.visible ? Math.max(0, Math.min(editorColumn.width, desk.width - editorEdgeLight
                                                       - contentArea.x - editorColumn.x)) : 0,
                desk.height)
    ]
    // Narrower than the cards' inset, so the light never lies under their icons.
    readonly property real editorEdgeLight: 20

    // The slots later views fill, each with the file of the view it shows; every view is given
    // `viewInputs` as its first property values (so it declares them required), the editor also its
    // route as `routeID`. Each is shown only while its presentation holds.
    property var viewInputs: ({})
    property url editorView
    property alias lyricsPanelView: lyricsPanelSlot.view
    property alias communityView: communitySlot.view
    property alias settingsPanelView: settingsPanelSlot.view
    property alias onboardingView: onboardingSheet.view
    property alias feedbackView: feedbackSheet.view
    property alias analyticsConsentView: consentSheet.view
    property alias nudgeCardView: nudgeCardSlot.view
    property alias activationChecklistView: checklistSlot.view
    property alias layoutBarView: routeListColumn.layoutBarView
    property alias optimizerPanelView: routeListColumn.optimizerPanelView

    width: 1440
    height: 900
    visible: !loginItemLaunch
    title: qsTr("Zephra")
    color: "#0c0e11"

    MainWindowModel {
        id: windowModel
        store: root.store
        window: root
    }

    QtObject {
        id: firstFrame
        property bool shown: false
    }
    Connections {
        target: root
        enabled: !firstFrame.shown
        function onFrameSwapped() {
            firstFrame.shown = true
        }
    }

    onVisibleChanged: if (visible) windowModel.appear()
    Component.onCompleted: {
        if (showProcessPicker)
            windowModel.openProcessPicker()
        if (visible)
            windowModel.appear()
    }

    // The values every view below reads; the engagement cards, outside this item, see the defaults.
    ViewEnvironment {
        id: environment
        minimalMotion: windowModel.environmentMinimalMotion
        reduceDecorativeMotion: windowModel.environmentReduceDecorativeMotion
        reduceTransparency: windowModel.environmentReduceTransparency
        lowPower: windowModel.environmentLowPower
        uiVisible: windowModel.environmentUIVisible
        genreTheme: Kit.theme(windowModel.activeTheme)
    }

    Item {
        id: desk
        anchors.fill: parent
        ViewEnvironment.values: environment // qmllint disable type property unqualified

        HUDPanelBackground {
            anchors.fill: parent
            theme: environment.genreTheme
        }

        ColumnLayout {
            id: page
            anchors.fill: parent
            spacing: 0

            TopBar {
                Layout.fillWidth: true
                store: root.store
                onFeedbackRequested: windowModel.openFeedback()
                onSettingsRequested: windowModel.openSettings()
            }

            PermissionBanner {
                id: permissionBanner
                objectName: "permissionBanner"
                store: root.store
                visible: shouldShow
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.topMargin: 10
            }

            StorageBanner {
                id: storageBanner
                objectName: "storageBanner"
                store: root.store
                visible: shouldShow
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.topMargin: 10
            }

            UpdateBanner {
                id: updateBanner
                objectName: "updateBanner"
                store: root.store
                visible: shouldShow
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.topMargin: 10
            }

            Item {
                id: contentArea
                objectName: "contentArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                Layout.bottomMargin: 10

                ViewSlot {
                    id: communitySlot
                    inputs: root.viewInputs
                    objectName: "communitySlot"
                    anchors.fill: parent
                    active: windowModel.showsCommunity
                }

                RowLayout {
                    id: deskRow
                    objectName: "deskRow"
                    anchors.fill: parent
                    spacing: 10
                    visible: !windowModel.showsCommunity

                    RouteListColumn {
                        id: routeListColumn
                        objectName: "routeListColumn"
                        Layout.preferredWidth: 300
                        Layout.fillHeight: true
                        store: root.store
                        viewInputs: root.viewInputs
                        optimizer: windowModel.optimizer // qmllint disable type
                        minimalMotion: windowModel.environmentMinimalMotion
                        theme: environment.genreTheme
                        showProcessPicker: windowModel.isPresentingProcessPicker
                        onProcessPickerToggleRequested: windowModel.toggleProcessPicker()
                        onProcessPickerCloseRequested: windowModel.closeProcessPicker()
                        onEditorFocusRequested: {
                            const slot = editorSlot.itemAt(0)
                            if (slot && slot.item && typeof slot.item.focusEditor === "function")
                                slot.item.focusEditor()
                        }
                    }

                    Item {
                        id: editorColumn
                        objectName: "editorColumn"
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        // One editor per selected route: selecting another builds a fresh one.
                        Repeater {
                            id: editorSlot
                            objectName: "editorSlot"
                            model: windowModel.editorRouteID !== "" ? [windowModel.editorRouteID] : []
                            delegate: EditorSlot {
                                width: editorColumn.width
                                height: editorColumn.height
                                view: root.editorView
                                windowInputs: root.viewInputs
                            }
                        }

                        EmptyDeskLanding {
                            objectName: "emptyDeskLanding"
                            anchors.fill: parent
                            visible: windowModel.editorRouteID === ""
                            store: root.store
                            onProcessPickerToggleRequested: windowModel.toggleProcessPicker()
                        }
                    }

                    ViewSlot {
                        id: lyricsPanelSlot
                        inputs: root.viewInputs
                        objectName: "lyricsPanelSlot"
                        Layout.preferredWidth: 300
                        Layout.fillHeight: true
                        active: windowModel.lyricsPanelVisible && windowModel.lyricsPanelFits(contentArea.width)
                        visible: active
                    }
                }
            }
        }

        // The light the beat spills over the desk, and the window's pulse border, while routes play.
        // Their light stays out of the top bar, the banners and the route column, where it would
        // wash out the text.
        // Qt 6.4's qmllint has no type for a list of objects (QList<QObject*>), which the meter lines
        // below read and write; the view tests check them.
        BeatLightSpill {
            objectName: "beatLightSpill"
            anchors.fill: parent
            quietAreas: root.beatQuietAreas
            visible: windowModel.liveMeters.length > 0 // qmllint disable type
            meters: windowModel.liveMeters // qmllint disable type
            accent: environment.genreTheme.beatAccent
        }
        MusicPulseBorder {
            objectName: "windowPulseBorder"
            anchors.fill: parent
            visible: windowModel.liveMeters.length > 0 // qmllint disable type
            meters: windowModel.liveMeters // qmllint disable type
            accent: environment.genreTheme.beatAccent
            quietAreas: root.beatQuietAreas
            // Qt 6.4's qmllint takes the enum value Window for the Window attached type.
            area: PulseArea.Window // qmllint disable type
            cornerRadius: 16
        }

        // The settings panel over a dimmed window; a click on the dimming closes it.
        Item {
            id: settingsOverlay
            objectName: "settingsOverlay"
            anchors.fill: parent
            visible: opacity > 0
            opacity: windowModel.isPresentingSettings ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }

            Rectangle {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.42)
                MouseArea {
                    anchors.fill: parent
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Close settings")
                    Accessible.onPressAction: windowModel.closeSettings()
                    onClicked: windowModel.closeSettings()
                }
            }

            Rectangle {
                anchors.centerIn: parent
                width: settingsPanelSlot.width
                height: settingsPanelSlot.height
                visible: settingsPanelSlot.item !== null
                radius: 18
                clip: true
                color: "#15181d"
                border.color: Qt.rgba(1, 1, 1, 0.12)
                border.width: 0.5
                ViewSlot {
                    id: settingsPanelSlot
                    inputs: root.viewInputs
                    objectName: "settingsPanelSlot"
                    active: windowModel.isPresentingSettings
                }
            }
        }

    }

    SheetHost {
        id: onboardingSheet
        inputs: root.viewInputs
        objectName: "onboardingSheet"
        accessibleName: qsTr("Guided setup")
        presented: windowModel.isPresentingOnboarding
        dismissible: false
    }

    SheetHost {
        id: feedbackSheet
        inputs: root.viewInputs
        objectName: "feedbackSheet"
        accessibleName: qsTr("Review & feedback")
        presented: windowModel.isPresentingFeedback
        onDismissed: windowModel.closeFeedback()
    }

    SheetHost {
        id: consentSheet
        inputs: root.viewInputs
        objectName: "consentSheet"
        accessibleName: qsTr("Help improve Zephra")
        presented: windowModel.showsAnalyticsConsent
        dismissible: false
    }

    LyricsAttestationAlert {
        id: lyricsAlert
        objectName: "lyricsAttestationAlert"
        onAnswered: (ownsMusic) => windowModel.answerLyricsAttestation(ownsMusic)
    }

    Connections {
        target: windowModel
        function onChanged() {
            if (windowModel.isPresentingLyricsAttestation && !lyricsAlert.visible)
                lyricsAlert.open()
        }
    }

    ViewSlot {
        id: nudgeCardSlot
        inputs: root.viewInputs
        objectName: "nudgeCardSlot"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 18
        active: windowModel.nudgeCard !== ""
    }

    ViewSlot {
        id: checklistSlot
        inputs: root.viewInputs
        objectName: "checklistSlot"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: 18
        anchors.topMargin: 64
        active: windowModel.showsActivationChecklist
    }
}
