// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel laid over the main window: a title, a close button and a scrolling column of
// cards. Every choice applies at once; there is no save or cancel step.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

Item {
    id: root

    property var store: null
    // The login item's controller (isEnabled, errorMessage, setEnabled, refresh); null where there is none.
    property QtObject launchAtLogin: null
    property bool showsSoftwareUpdate: false
    property bool systemReduceMotion: false
    property bool systemReduceTransparency: false
    // The row that shows and asks for the audio capture permission; none leaves the row's text alone.
    property Component audioPermissionControl: null

    signal replayTourRequested()
    signal feedbackRequested()
    signal closeRequested()

    implicitWidth: 560
    implicitHeight: 680
    width: 560
    height: 680
    focus: true
    Keys.onEscapePressed: root.closeRequested()
    Component.onCompleted: forceActiveFocus()

    SettingsSheetModel {
        id: sheet
        store: root.store
        showsSoftwareUpdate: root.showsSoftwareUpdate
        systemReduceMotion: root.systemReduceMotion
        systemReduceTransparency: root.systemReduceTransparency
    }

    HUDPanelBackground {
        anchors.fill: parent
        theme: Kit.flatTheme
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        ColumnLayout {
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 22
            spacing: 4
            KitText {
                text: qsTr("Settings")
                textFormat: Text.PlainText
                color: "white"
                font.family: "monospace"
                font.pixelSize: 24
                font.weight: Font.Black
            }
            KitText {
                text: qsTr("Comfort and access — every choice applies instantly.")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }

        ScrollView {
            id: scroller
            objectName: "settingsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AlwaysOff
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            ColumnLayout {
                id: cards
                x: 24
                width: scroller.availableWidth - 48
                spacing: 14

                Repeater {
                    model: sheet.cards
                    // Each card is a file of its own, given what it shows when it is made: Qt 6.4's
                    // Loader cannot create a component declared in this file, which is bound to it.
                    // The store, the login item and the permission row stay the same for the
                    // sheet's life.
                    delegate: Loader {
                        required property string modelData
                        objectName: modelData + "Card"
                        Layout.fillWidth: true
                        Component.onCompleted: {
                            switch (modelData) {
                            case "accessibility":
                                setSource("SettingsAccessibilityCard.qml", { sheet: sheet })
                                break
                            case "permissions":
                                setSource("SettingsPermissionsCard.qml",
                                          { audioPermissionControl: root.audioPermissionControl })
                                break
                            case "language":
                                setSource("SettingsLanguageCard.qml", { store: root.store })
                                break
                            case "location":
                                setSource("LocationSettingsSection.qml", { store: root.store })
                                break
                            case "privacy":
                                setSource("PrivacySettingsSection.qml",
                                          { store: root.store, launchAtLogin: root.launchAtLogin })
                                break
                            case "help": {
                                setSource("SettingsHelpCard.qml")
                                const help = item as SettingsHelpCard
                                help.replayTourRequested.connect(root.replayTourRequested)
                                help.feedbackRequested.connect(root.feedbackRequested)
                                break
                            }
                            default:
                                setSource("SoftwareUpdateSection.qml", { store: root.store })
                            }
                        }
                    }
                }

                Item {
                    Layout.preferredHeight: 8
                }
            }
        }
    }

    HUDIconButton {
        objectName: "closeSettingsButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        iconName: "xmark"
        size: 24
        activeFocusOnTab: true
        Accessible.name: qsTr("Close settings")
        onClicked: root.closeRequested()
    }
}
