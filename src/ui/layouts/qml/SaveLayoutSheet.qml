// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet in which the user names the desk before it is saved as a layout: what the layout will
// hold, the name, and an optional place at which it is applied on arrival. It reports the decision
// through `saveRequested` and `cancelRequested`; the presenter saves and closes it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Layouts

FocusScope {
    id: sheet

    // The desk's routes (the store's route list) and the location layout controller.
    property var routes: null
    property var locationLayouts: null
    property string suggestedName
    readonly property alias entry: nameEntry
    readonly property alias model: sheetModel

    // `placeID` is empty when no place was chosen.
    signal saveRequested(string name, string placeID)
    signal cancelRequested()

    implicitWidth: 400
    implicitHeight: column.implicitHeight + 40

    function save() {
        if (nameEntry.isSavable)
            saveRequested(nameEntry.trimmed, sheetModel.selectedPlaceID)
    }

    NameEntry {
        id: nameEntry
        text: field.text
    }

    SaveLayoutSheetModel {
        id: sheetModel
        routes: sheet.routes
        locationLayouts: sheet.locationLayouts
    }

    component FieldLabel: KitText {
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.55)
        font.family: "monospace"
        font.pixelSize: 9
        font.weight: Font.Black
        font.letterSpacing: 1.1
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: 360
        spacing: 16

        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            spacing: 11

            HUDSurfaceBackground {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                Layout.alignment: Qt.AlignVCenter
                depth: HUDSurfaceDepth.Row // qmllint disable type
                cornerRadius: 8
                accent: "transparent"

                KitIcon {
                    anchors.centerIn: parent
                    name: "square.grid.2x2"
                    size: 14
                    color: Qt.rgba(1, 1, 1, 0.85)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3

                KitText {
                    text: qsTr("SAVE DESK LAYOUT")
                    color: "white"
                    font.family: "monospace"
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 1.2
                }
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Every loaded app and its full tuning, captured as one desk.")
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    wrapMode: Text.WordWrap
                }
            }
        }

        ColumnLayout {
            objectName: "deskSnapshot"
            Layout.fillWidth: true
            spacing: 7

            FieldLabel {
                text: qsTr("ON THE DESK")
            }
            FlowingChips {
                objectName: "deskChips"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                spacing: 6

                Repeater {
                    model: sheetModel.deskChipNames

                    LayoutChip {
                        required property string modelData
                        text: modelData
                    }
                }
                LayoutChip {
                    objectName: "overflowChip"
                    visible: sheetModel.overflowText !== ""
                    text: sheetModel.overflowText
                    showsDot: false
                    isSecondary: true
                }
            }
        }

        ColumnLayout {
            objectName: "nameSection"
            Layout.fillWidth: true
            spacing: 7

            FieldLabel {
                text: qsTr("NAME")
            }
            SheetNameField {
                id: field
                objectName: "nameField"
                Layout.fillWidth: true
                placeholderText: qsTr("Layout name")
                focus: true
                onAccepted: sheet.save()
            }
        }

        ColumnLayout {
            objectName: "placePicker"
            Layout.fillWidth: true
            spacing: 7

            FieldLabel {
                text: qsTr("AUTO-APPLY AT A PLACE")
            }
            KitText {
                objectName: "noPlacesText"
                Layout.fillWidth: true
                visible: sheetModel.places.length === 0
                text: qsTr("No saved places yet — add one in Settings → Location.")
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 11
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
            }
            FlowingChips {
                objectName: "placePills"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                visible: sheetModel.places.length > 0
                spacing: 6

                LayoutPlacePill {
                    objectName: "nonePill"
                    label: qsTr("None")
                    isSelected: sheetModel.selectedPlaceID === ""
                    onClicked: sheetModel.selectedPlaceID = ""
                }
                Repeater {
                    model: sheetModel.places

                    LayoutPlacePill {
                        required property var modelData
                        objectName: "placePill"
                        label: modelData.name
                        iconName: "mappin"
                        isSelected: sheetModel.selectedPlaceID === modelData.id
                        onClicked: sheetModel.selectedPlaceID = modelData.id
                    }
                }
            }
            KitText {
                objectName: "switchingOffHint"
                Layout.fillWidth: true
                visible: sheetModel.showsSwitchingOffHint
                text: qsTr("Location switching is off — turn it on in Settings → Location for this to apply on arrival.")
                color: Kit.accentColor(InterfaceAccent.Warning)
                opacity: 0.9
                font.pixelSize: 10
                font.weight: Font.Medium
                wrapMode: Text.WordWrap
            }
        }

        ColumnLayout {
            objectName: "footer"
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: Qt.rgba(1, 1, 1, 0.1)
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
                    text: qsTr("Save layout")
                    minHeight: 28
                    horizontalPadding: 12
                    fillOpacity: 0.3
                    hoverBrightnessLift: 0.06
                    enabled: nameEntry.isSavable
                    onClicked: sheet.save()
                }
            }
        }
    }

    // The field starts with the suggested name once, selected so that typing replaces it; later
    // changes of the suggestion leave it alone.
    Component.onCompleted: {
        field.text = suggestedName
        field.forceActiveFocus()
        field.selectAll()
    }
}
