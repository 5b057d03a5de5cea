// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet that names a new EQ preset: a field that starts with the suggested name and has the
// focus, "Cancel", and "Save", which hands over the name without blanks at its ends and is
// disabled while there is no name. Return in the field saves as "Save" does.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit

Item {
    id: sheet

    property string suggestedName

    signal saved(string name)
    signal cancelled()

    function save() {
        if (nameModel.isSavable)
            saved(nameModel.trimmed)
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 36

    NameEntry {
        id: nameModel
        text: sheet.suggestedName
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 18
        spacing: 14

        KitText {
            text: qsTr("SAVE EQ PRESET")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 10
            font.weight: Font.Black
            font.family: "monospace"
            font.letterSpacing: 1.2
        }

        TextField {
            id: nameField
            objectName: "presetNameField"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            leftPadding: 10
            rightPadding: 10
            text: nameModel.text
            placeholderText: qsTr("Preset name")
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            color: "white"
            selectByMouse: true
            font.pixelSize: 13
            font.weight: Font.Medium
            focus: true
            Accessible.name: qsTr("Preset name")
            onTextEdited: nameModel.text = text
            onAccepted: sheet.save()
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, nameField.activeFocus ? 0.3 : 0.12)
            }
            Component.onCompleted: forceActiveFocus()
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item { Layout.fillWidth: true }

            GlassTintButton {
                objectName: "presetCancelButton"
                text: qsTr("Cancel")
                minHeight: 28
                fillOpacity: 0.18
                hoverBrightnessLift: 0.04
                onClicked: sheet.cancelled()
            }

            GlassTintButton {
                objectName: "presetSaveButton"
                text: qsTr("Save")
                minHeight: 28
                fillOpacity: 0.3
                hoverBrightnessLift: 0.06
                enabled: nameModel.isSavable
                onClicked: sheet.save()
            }
        }
    }
}
