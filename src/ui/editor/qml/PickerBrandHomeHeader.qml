// SPDX-License-Identifier: GPL-3.0-or-later
// The head of the correction profile picker's brand list: the grid of popular brands, then the
// title and filter of all the others, or the note that the filter found none.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit

ColumnLayout {
    id: header

    // The picker whose brands this shows; set by the list once it has made the header.
    property CorrectionProfilePickerModel picker: null
    readonly property var popularBrands: header.picker ? header.picker.popularBrands : []
    readonly property var otherBrands: header.picker ? header.picker.otherBrands : []

    width: header.ListView.view ? header.ListView.view.width - 32 : 0
    spacing: 10
    // The popular grid fills in once the catalog has loaded: keep the list's top in view.
    onImplicitHeightChanged: if (header.ListView.view) header.ListView.view.positionViewAtBeginning()

    PickerSectionLabel {
        visible: header.popularBrands.length > 0
        Layout.topMargin: 8
        text: qsTranslate("CorrectionProfilePicker", "POPULAR")
    }
    GridLayout {
        objectName: "popularBrandsGrid"
        visible: header.popularBrands.length > 0
        Layout.fillWidth: true
        columns: 4
        columnSpacing: 10
        rowSpacing: 10

        Repeater {
            model: header.popularBrands
            delegate: AbstractButton {
                id: tile
                objectName: "popularBrandTile"
                required property var modelData
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                implicitHeight: tileColumn.implicitHeight + 20
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: tile.modelData.name
                onClicked: header.picker.openBrand(tile.modelData.name)
                Keys.onReturnPressed: clicked()
                background: Rectangle {
                    radius: 13
                    color: tile.hovered || tile.visualFocus ? Qt.rgba(1, 1, 1, 0.05) : "transparent"
                    KitFocusRing {
                        shown: tile.visualFocus
                        radius: 13
                    }
                }
                contentItem: Item {
                    ColumnLayout {
                        id: tileColumn
                        anchors.fill: parent
                        anchors.topMargin: 10
                        anchors.bottomMargin: 10
                        spacing: 7
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 52
                            radius: 13
                            color: Qt.rgba(1, 1, 1, 0.07)
                            border.width: 0.5
                            border.color: Qt.rgba(1, 1, 1, 0.09)
                            KitText {
                                anchors.centerIn: parent
                                text: tile.modelData.monogram
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.9)
                                font.pixelSize: 17
                                font.weight: Font.Black
                                font.family: "monospace"
                            }
                        }
                        KitText {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: tile.modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                        KitText {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: String(tile.modelData.profileCount)
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 9
                            font.weight: Font.Black
                            font.family: "monospace"
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 2
        PickerSectionLabel { text: qsTranslate("CorrectionProfilePicker", "ALL BRANDS") }
        Item { Layout.fillWidth: true }
        PickerSearchField {
            id: brandFilterField
            objectName: "brandFilterField"
            implicitWidth: 150 + 18 + 16
            implicitHeight: 26
            fontSize: 11
            placeholderText: qsTranslate("CorrectionProfilePicker", "Filter brands")
            text: header.picker ? header.picker.brandFilter : ""
            onEdited: text => {
                header.picker.brandFilter = text;
                // The list makes its rows anew for the filtered brands and gives the first of them the
                // focus; the user is still typing here.
                Qt.callLater(() => brandFilterField.input.forceActiveFocus());
            }
        }
    }
    PickerNoMatchText {
        objectName: "brandNoMatchText"
        visible: header.otherBrands.length === 0
        Layout.fillWidth: true
        Layout.topMargin: 8
        Layout.bottomMargin: 8
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: 11
        text: header.picker ? header.picker.brandNoMatchText : ""
    }
}
