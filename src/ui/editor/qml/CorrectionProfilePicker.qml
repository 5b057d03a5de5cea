// SPDX-License-Identifier: GPL-3.0-or-later
// The correction profile picker: a header, then the loading page, the brand home (popular brands
// and a filterable list of the others) under a search over all headphones, that search's results,
// or one brand's models. Clicking a profile reports it and asks to be dismissed; "Close" only asks
// to be dismissed.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit

// Qt 6.4's ListView cannot create a header or footer bound to its file, so those come from files of
// their own and are given the picker's model once made.
Item {
    id: root

    readonly property alias model: picker

    signal profileChosen(string profileID)
    signal dismissRequested()

    implicitWidth: 720
    implicitHeight: 560

    CorrectionProfilePickerModel {
        id: picker
        onProfileChosen: profileID => root.profileChosen(profileID)
        onDismissRequested: root.dismissRequested()
    }

    Component.onCompleted: picker.load()

    // A profile of either result list.
    component ProfileRow: AbstractButton {
        id: row

        required property var modelData

        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: rowLayout.implicitHeight + 16
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: modelData.modelName
        Accessible.description: modelData.detail
        Keys.onReturnPressed: clicked()

        background: Rectangle {
            radius: 8
            color: row.hovered || row.visualFocus ? Qt.rgba(1, 1, 1, 0.06) : "transparent"
            KitFocusRing {
                shown: row.visualFocus
                radius: 8
            }
        }

        contentItem: Item {
            RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    KitText {
                        Layout.fillWidth: true
                        text: row.modelData.modelName
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    KitText {
                        Layout.fillWidth: true
                        text: row.modelData.detail
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 10
                        font.weight: Font.Medium
                        font.family: "monospace"
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    visible: row.modelData.badge !== ""
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: badgeText.implicitWidth + 12
                    implicitHeight: 18
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.055)
                    KitText {
                        id: badgeText
                        anchors.centerIn: parent
                        text: row.modelData.badge
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.pixelSize: 8
                        font.weight: Font.Black
                        font.family: "monospace"
                        font.letterSpacing: 0.6
                    }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The header: the catalog's badge or the back button, the title and the line under it.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 32
            color: Qt.rgba(1, 1, 1, 0.035)

            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.margins: 16
                spacing: 14

                Rectangle {
                    visible: picker.page !== "brand"
                    implicitWidth: 48
                    implicitHeight: 48
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.075)
                    KitIcon {
                        anchors.centerIn: parent
                        name: "headphones"
                        size: 20
                        color: Qt.rgba(1, 1, 1, 0.82)
                    }
                }
                HUDIconButton {
                    objectName: "pickerBackButton"
                    visible: picker.page === "brand"
                    size: 30
                    iconName: "chevron.backward"
                    Accessible.name: qsTr("All brands")
                    ToolTip.text: qsTr("All brands")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: picker.closeBrand()
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    KitText {
                        objectName: "pickerTitle"
                        Layout.fillWidth: true
                        text: picker.headerTitle
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 20
                        font.weight: Font.Black
                        font.family: "monospace"
                        elide: Text.ElideRight
                    }
                    KitText {
                        Layout.fillWidth: true
                        text: picker.headerSubtitle
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.55)
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                }
                GlassTintButton {
                    objectName: "pickerCloseButton"
                    text: qsTr("Close")
                    minHeight: 28
                    fillOpacity: 0.18
                    hoverBrightnessLift: 0.04
                    onClicked: picker.close()
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }

        // Loading.
        ColumnLayout {
            visible: picker.page === "loading"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12
            Item { Layout.fillHeight: true }
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: parent.visible
            }
            KitText {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Loading profiles\u2026")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.55)
                font.pixelSize: 11
                font.weight: Font.Medium
                font.family: "monospace"
            }
            Item { Layout.fillHeight: true }
        }

        PickerSearchField {
            id: globalSearchField
            objectName: "globalSearchField"
            visible: picker.page === "brandHome" || picker.page === "globalResults"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            placeholderText: picker.globalSearchPlaceholder
            text: picker.globalSearch
            showsClear: picker.showsClearButton
            onEdited: text => picker.globalSearch = text
            onCleared: picker.clearGlobalSearch()
            onVisibleChanged: if (visible) input.forceActiveFocus()
        }

        // The brand home: the popular grid and the other brands.
        ListView {
            id: brandHome
            objectName: "brandHomeList"
            visible: picker.page === "brandHome"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            reuseItems: true
            model: visible ? picker.otherBrands : []
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            leftMargin: 16
            rightMargin: 16
            bottomMargin: 16

            // The popular grid and the filter over the list, given the picker once made.
            header: Qt.createComponent("PickerBrandHomeHeader.qml")
            onHeaderItemChanged: if (brandHome.headerItem) (brandHome.headerItem as PickerBrandHomeHeader).picker = picker

            delegate: AbstractButton {
                id: brandRow
                required property var modelData
                width: brandHome.width - 32
                implicitHeight: 42
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.name
                onClicked: picker.openBrand(modelData.name)
                Keys.onReturnPressed: clicked()
                background: Rectangle {
                    color: brandRow.hovered || brandRow.visualFocus ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.02)
                    KitFocusRing {
                        shown: brandRow.visualFocus
                    }
                    Rectangle {
                        visible: brandRow.modelData.showsDivider
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.05)
                    }
                }
                contentItem: Item {
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 11
                        Rectangle {
                            implicitWidth: 30
                            implicitHeight: 30
                            radius: 8
                            color: Qt.rgba(1, 1, 1, 0.06)
                            KitText {
                                anchors.centerIn: parent
                                text: brandRow.modelData.monogram
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.82)
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.family: "monospace"
                            }
                        }
                        KitText {
                            Layout.fillWidth: true
                            text: brandRow.modelData.name
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                        }
                        KitText {
                            text: String(brandRow.modelData.profileCount)
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 10
                            font.weight: Font.Black
                            font.family: "monospace"
                        }
                        KitIcon {
                            name: "chevron.forward"
                            size: 9
                            color: Qt.rgba(1, 1, 1, 0.3)
                        }
                    }
                }
            }
        }

        // The search over all headphones.
        Item {
            visible: picker.page === "globalResults"
            Layout.fillWidth: true
            Layout.fillHeight: true

            PickerNoMatchText {
                objectName: "globalNoMatchText"
                visible: picker.globalResults.length === 0
                anchors.centerIn: parent
                width: parent.width - 32
                text: picker.globalNoMatchText
            }
            ListView {
                id: globalList
                objectName: "globalResultsList"
                anchors.fill: parent
                anchors.margins: 8
                visible: picker.globalResults.length > 0
                clip: true
                reuseItems: true
                model: parent.visible ? picker.globalResults : []
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: ProfileRow {
                    id: profileRow
                    onClicked: picker.choose(profileRow.modelData.id)
                }
                // The note on the results left out, given the picker once made.
                footer: Qt.createComponent("PickerOverflowNote.qml")
                onFooterItemChanged: if (globalList.footerItem) (globalList.footerItem as PickerOverflowNote).picker = picker
            }
        }

        // One brand's models.
        ColumnLayout {
            visible: picker.page === "brand"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            PickerSearchField {
                id: modelSearchField
                objectName: "modelSearchField"
                Layout.fillWidth: true
                Layout.margins: 16
                implicitHeight: 34
                fontSize: 12
                placeholderText: picker.brandSearchPlaceholder
                text: picker.profileSearch
                onEdited: text => picker.profileSearch = text
                onVisibleChanged: if (visible) input.forceActiveFocus()
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                PickerNoMatchText {
                    visible: picker.brandProfiles.length === 0
                    anchors.centerIn: parent
                    width: parent.width - 32
                    text: picker.brandNoMatchModelText
                }
                ListView {
                    objectName: "brandProfilesList"
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    visible: picker.brandProfiles.length > 0
                    clip: true
                    reuseItems: true
                    model: parent.visible ? picker.brandProfiles : []
                    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                    delegate: ProfileRow {
                    id: brandProfileRow
                    onClicked: picker.choose(brandProfileRow.modelData.id)
                }
                }
            }
        }
    }
}
