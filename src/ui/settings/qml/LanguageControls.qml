// SPDX-License-Identifier: GPL-3.0-or-later
// The LANGUAGE card's controls: the language menu and, when the choice needs a new start, the hint
// and the button that relaunches Zephra.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Settings

RowLayout {
    id: root

    property var preference: null
    property var player: null

    Layout.fillWidth: true
    spacing: 10

    LanguageSettingsModel {
        id: languages
        preference: root.preference
        player: root.player
    }

    T.Button {
        id: menuButton
        objectName: "languageMenuButton"
        implicitWidth: menuLabel.implicitWidth + 20
        implicitHeight: 28
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        activeFocusOnTab: true
        Accessible.name: qsTr("App language")
        Accessible.description: languages.currentLabel
        Accessible.role: Accessible.ButtonMenu
        // Kept when a screen reader connects (Qt would give the template's role).
        readonly property int accessibleRole: Accessible.ButtonMenu
        onClicked: languageMenu.open()

        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(1, 1, 1, menuButton.hovered ? 0.09 : 0.055)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, menuButton.visualFocus ? 0.6 : 0.14)
        }
        contentItem: Item {
            RowLayout {
                id: menuLabel
                anchors.centerIn: parent
                spacing: 6
                KitIcon {
                    name: "globe"
                    size: 11
                    color: "white"
                }
                Text {
                    objectName: "languageLabel"
                    text: languages.currentLabel
                    textFormat: Text.PlainText
                    color: "white"
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
                KitIcon {
                    name: "chevron.down"
                    size: 9
                    color: Qt.rgba(1, 1, 1, 0.55)
                }
            }
        }

        SettingsMenuPopup {
            id: languageMenu
            objectName: "languageMenu"
            y: menuButton.height + 4
            entries: [{ title: qsTr("Follow system"), checked: languages.followsSystem, code: "" }, { divider: true }]
                .concat(languages.languages.map(language => ({ title: language.name, checked: language.checked, // qmllint disable type
                                                               code: language.code })))
            onChosen: index => languages.choose(languageMenu.entries[index].code)
        }
    }

    Text {
        objectName: "relaunchHint"
        visible: languages.relaunchPending
        text: languages.relaunchHint
        textFormat: Text.PlainText
        color: languages.relaunchFailed ? Kit.accentColor(InterfaceAccent.Error) : Qt.rgba(1, 1, 1, 0.62)
        maximumLineCount: 1
        font.family: "monospace"
        font.pixelSize: 11
        font.weight: Font.Medium
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 4
    }

    SettingsTintButton {
        objectName: "relaunchButton"
        visible: languages.relaunchPending
        text: qsTr("Relaunch now")
        iconName: "arrow.clockwise"
        minHeight: 26
        fillOpacity: 0.3
        hoverBrightnessLift: 0.05
        Accessible.name: qsTr("Relaunch Zephra to apply the new language")
        Accessible.description: languages.relaunchHint
        onClicked: languages.relaunch()
    }
}
