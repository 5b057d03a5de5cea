// Asks for the name under which the current location is saved. It never closes itself: the caller
// closes it from `saved` and `cancelled`.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Settings

T.Popup {
    id: prompt

    property string suggestedName
    signal saved(string name)
    signal cancelled()

    modal: true
    focus: true
    closePolicy: T.Popup.NoAutoClose
    width: 360
    padding: 18
    anchors.centerIn: T.Overlay.overlay

    // Only its name rule is used: it holds no store.
    LocationSettingsModel {
        id: nameRule
    }

    onOpened: {
        nameField.text = suggestedName
        nameField.selectAll()
        nameField.forceActiveFocus()
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    background: Rectangle {
        radius: 14
        color: "#1b1f25"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }

    contentItem: ColumnLayout {
        spacing: 12
        Keys.onEscapePressed: prompt.cancelled()

        Text {
            text: qsTr("SAVE THIS PLACE")
            textFormat: Text.PlainText
            color: "white"
            font.family: "monospace"
            font.pixelSize: 13
            font.weight: Font.Black
            font.letterSpacing: 1
        }

        T.TextField {
            id: nameField
            objectName: "placeNameField"
            Layout.fillWidth: true
            implicitHeight: 30
            leftPadding: 10
            rightPadding: 10
            color: "white"
            selectionColor: Qt.rgba(1, 1, 1, 0.25)
            placeholderText: qsTr("Place name")
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
            font.pixelSize: 13
            verticalAlignment: TextInput.AlignVCenter
            Accessible.name: qsTr("Place name")
            onAccepted: if (nameRule.canSavePlaceName(text)) prompt.saved(text.trim())
            background: Rectangle {
                radius: 8
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, nameField.activeFocus ? 0.35 : 0.14)
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            GlassTintButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                activeFocusOnTab: true
                onClicked: prompt.cancelled()
            }
            GlassTintButton {
                objectName: "saveButton"
                text: qsTr("Save")
                activeFocusOnTab: true
                enabled: nameRule.canSavePlaceName(nameField.text)
                onClicked: prompt.saved(nameField.text.trim())
            }
        }
    }
}
