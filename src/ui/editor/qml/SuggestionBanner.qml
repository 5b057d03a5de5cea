// SPDX-License-Identifier: GPL-3.0-or-later
// Proposes the genre preset of the user's listening in other players for this route: Apply sets it,
// the cross dismisses the suggestion for every route.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit

Item {
    id: banner

    required property EditorPanelModel panel
    readonly property color tone: panel.suggestionColor

    implicitHeight: row.implicitHeight + 24

    HUDCardBackground {
        anchors.fill: parent
        cornerRadius: 12
    }
    Rectangle {
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: 0.5
        border.color: Qt.alpha(banner.tone, 0.22)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        KitIcon {
            name: "wand.and.stars"
            size: 14
            color: Qt.alpha(banner.tone, 0.92)
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            KitText {
                text: qsTr("Based on your music player listening")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.55)
                font.family: "monospace"
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.8
            }
            // The preset's name in bold between plain runs; the genre text stays plain text.
            Row {
                objectName: "suggestionSentence"
                Layout.fillWidth: true
                KitText {
                    text: qsTr("Try the ")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
                KitText {
                    objectName: "suggestedPreset"
                    text: banner.panel.suggestedPresetName
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
                KitText {
                    objectName: "suggestionSource"
                    text: qsTr(" preset — your top genre is \"%1\".").arg(banner.panel.suggestionSource)
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
            }
        }
        GlassTintButton {
            objectName: "applySuggestion"
            text: qsTr("Apply")
            minHeight: 26
            fillOpacity: 0.3
            hoverBrightnessLift: 0.05
            onClicked: banner.panel.applySuggestion()
        }
        HUDIconButton {
            objectName: "dismissSuggestion"
            size: 22
            iconName: "xmark"
            Accessible.name: qsTr("Dismiss this suggestion")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Dismiss this suggestion")
            onClicked: banner.panel.dismissSuggestion()
        }
    }
}
