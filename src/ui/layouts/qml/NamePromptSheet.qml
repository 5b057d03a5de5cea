// SPDX-License-Identifier: GPL-3.0-or-later
// A small sheet that asks for one name: a caption, the field, Cancel and Save. It hands the trimmed
// name to `saveRequested` and never closes itself; the presenter closes it.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Layouts

FocusScope {
    id: sheet

    property string title
    property string placeholder
    property string suggestedName
    readonly property alias entry: nameEntry

    signal saveRequested(string name)
    signal cancelRequested()

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 36

    function save() {
        if (nameEntry.isSavable)
            saveRequested(nameEntry.trimmed)
    }

    NameEntry {
        id: nameEntry
        text: field.text
    }

    ColumnLayout {
        id: column
        x: 18
        y: 18
        width: sheet.width - 36
        spacing: 14

        KitText {
            Layout.fillWidth: true
            text: sheet.title
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "monospace"
            font.pixelSize: 10
            font.weight: Font.Black
            font.letterSpacing: 1.2
            elide: Text.ElideRight
        }
        SheetNameField {
            id: field
            objectName: "nameField"
            Layout.fillWidth: true
            placeholderText: sheet.placeholder
            focus: true
            onAccepted: sheet.save()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            GlassTintButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                minHeight: 28
                horizontalPadding: 12
                fillOpacity: 0.18
                hoverBrightnessLift: 0.04
                onClicked: sheet.cancelRequested()
            }
            GlassTintButton {
                objectName: "saveButton"
                text: qsTr("Save")
                minHeight: 28
                horizontalPadding: 12
                fillOpacity: 0.30
                hoverBrightnessLift: 0.06
                enabled: nameEntry.isSavable
                onClicked: sheet.save()
            }
        }
    }

    // The field starts with the suggested name once; later changes of the suggestion leave it alone.
    Component.onCompleted: {
        field.text = suggestedName
        field.forceActiveFocus()
    }
}
