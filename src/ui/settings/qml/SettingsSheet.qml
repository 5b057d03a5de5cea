// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel laid over the main window: a title, a close button and a scrolling column of
// cards. Every choice applies at once; there is no save or cancel step.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

// Qt 6.4's Loader cannot create a component bound to its file (pragma ComponentBehavior: Bound),
// so this file's components stay unbound and find its ids through their context, which the
// linter does not follow: the qmllint directives below mark them.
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
                    delegate: Loader {
                        required property string modelData
                        objectName: modelData + "Card"
                        Layout.fillWidth: true
                        // qmllint disable unqualified
                        sourceComponent: {
                            switch (modelData) {
                            case "accessibility": return accessibilityCard
                            case "permissions": return permissionsCard
                            case "language": return languageCard
                            case "location": return locationCard
                            case "privacy": return privacyCard
                            case "help": return helpCard
                            default: return softwareUpdateCard
                            }
                        }
                        // qmllint enable unqualified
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

    // qmllint disable unqualified
    Component {
        id: accessibilityCard
        SettingsCard {
            SettingsSectionTitle {
                title: qsTr("ACCESSIBILITY")
                icon: "figure.arms.open"
            }
            SettingsRow {
                objectName: "calmMotionRow"
                title: qsTr("Calm motion")
                detail: sheet.motionDetail
                accessibleName: qsTr("Calm motion always")
                isOn: sheet.alwaysMinimalMotion
                onFlipped: on => sheet.alwaysMinimalMotion = on
            }
            SettingsRow {
                objectName: "solidBackdropRow"
                title: qsTr("Solid backdrop")
                detail: sheet.backdropDetail
                accessibleName: qsTr("Solid backdrop instead of window glass")
                isOn: sheet.reduceTransparency
                onFlipped: on => sheet.reduceTransparency = on
            }
            SettingsRow {
                objectName: "themesRow"
                title: qsTr("Themes")
                detail: qsTr("Enable the Themes chooser in the Tone Desk. Off keeps the signature dark glass everywhere.")
                accessibleName: qsTr("Themes change the desk appearance")
                isOn: sheet.genreThemesEnabled
                onFlipped: on => sheet.genreThemesEnabled = on
            }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: permissionsCard
        SettingsCard {
            SettingsSectionTitle {
                title: qsTr("PERMISSIONS")
                icon: "lock.shield"
            }
            // The permission's answer and action sit under its description, so a long label in
            // any language stays inside the card.
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                KitText {
                    text: qsTr("System Audio Recording")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Lets Zephra tap the audio of apps you route — the app's entire purpose. Processed live, never saved, never sent anywhere.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
                Loader {
                    objectName: "audioPermissionControl"
                    Layout.alignment: Qt.AlignRight
                    Layout.topMargin: 6
                    sourceComponent: root.audioPermissionControl
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                KitText {
                    text: qsTr("Music folder")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("The deck reads only the files you pick in the file chooser; it needs no access to your whole Music folder.")
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: languageCard
        SettingsCard {
            SettingsSectionTitle {
                title: qsTr("LANGUAGE")
                icon: "globe"
            }
            LanguageControls {
                preference: root.store ? root.store.languagePreference : null
                player: root.store ? root.store.playerModel : null
            }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: locationCard
        LocationSettingsSection {
            store: root.store
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: privacyCard
        PrivacySettingsSection {
            store: root.store
            launchAtLogin: root.launchAtLogin
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: helpCard
        SettingsCard {
            SettingsSectionTitle {
                title: qsTr("HELP")
                icon: "sparkles"
            }
            RowLayout {
                spacing: 8
                SettingsTintButton {
                    objectName: "replayTourButton"
                    text: qsTr("Replay welcome tour")
                    iconName: "play.rectangle"
                    minHeight: 28
                    Accessible.name: qsTr("Replay the welcome tour")
                    onClicked: root.replayTourRequested()
                }
                SettingsTintButton {
                    objectName: "feedbackButton"
                    text: qsTr("Review & feedback")
                    iconName: "exclamationmark.bubble"
                    minHeight: 28
                    Accessible.name: qsTr("Review the app and send feedback")
                    onClicked: root.feedbackRequested()
                }
            }
        }
    }
    // qmllint enable unqualified

    // qmllint disable unqualified
    Component {
        id: softwareUpdateCard
        SoftwareUpdateSection {
            store: root.store
        }
    }
    // qmllint enable unqualified
}
