// SPDX-License-Identifier: GPL-3.0-or-later
// The strip over the route list: the layouts menu, which applies or deletes a saved layout, and the
// button that saves the desk as a new layout through the save-layout sheet.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Layouts

Item {
    id: bar

    // The route store.
    property var store: null
    property bool showSaveSheet: false
    readonly property alias model: barModel
    readonly property alias layoutsMenu: layoutsMenu
    readonly property alias deleteMenu: deleteMenu
    readonly property alias saveSheet: saveSheetPopup
    readonly property alias saveSheetContent: sheetLoader.item

    // The menus are as wide as the route list; longer names are cut at their end.
    readonly property int menuWidth: 240

    implicitWidth: 300
    implicitHeight: row.implicitHeight + 12

    function focusFirstEntry(column) {
        for (let index = 0; index < column.children.length; ++index) {
            const child = column.children[index]
            if (child.visible && child.activeFocusOnTab) {
                child.forceActiveFocus()
                return
            }
        }
    }

    LayoutBarModel {
        id: barModel
        layouts: bar.store ? bar.store.savedLayouts : []
        activeLayoutID: bar.store ? bar.store.activeLayoutID : ""
    }

    function applyLayout(layoutID) {
        layoutsMenu.close()
        bar.store.applyLayout(layoutID)
    }

    function deleteLayout(layoutID) {
        deleteMenu.close()
        layoutsMenu.close()
        bar.store.deleteLayout(layoutID)
    }

    function saveLayout(name, placeID) {
        bar.store.saveLayoutForPlace(name, placeID)
        bar.showSaveSheet = false
    }

    component MenuRow: T.AbstractButton {
        id: menuRow
        property string iconName
        property bool isDestructive: false
        property bool showsCheck: false

        implicitWidth: bar.menuWidth // qmllint disable unqualified
        implicitHeight: 26
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        activeFocusOnTab: true
        // Kept when a screen reader connects (Qt would give the template's role).
        property int accessibleRole: Accessible.MenuItem
        Accessible.role: accessibleRole
        Accessible.name: text
        Accessible.checked: showsCheck
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        background: Rectangle {
            radius: 6
            color: Qt.rgba(1, 1, 1, menuRow.hovered || menuRow.activeFocus ? 0.09 : 0)
            KitFocusRing {
                shown: menuRow.activeFocus
                radius: 6
            }
        }
        contentItem: Item {
            Row {
                id: rowContent
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 6

                Item {
                    width: 10
                    height: 10
                    anchors.verticalCenter: parent.verticalCenter
                    KitIcon {
                        anchors.centerIn: parent
                        visible: menuRow.showsCheck
                        name: "checkmark"
                        size: 10
                        color: Kit.accentColor(InterfaceAccent.Live)
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, menuRow.width - 44)
                    text: menuRow.text
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: menuRow.isDestructive ? Kit.accentColor(InterfaceAccent.Error) : "white"
                    font.pixelSize: 12
                    font.weight: Font.Medium
                }
            }
            KitIcon {
                visible: menuRow.iconName !== ""
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                name: menuRow.iconName
                size: 9
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }
    }

    component MenuPanel: KitPopup {
        padding: 5
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle {
            radius: 9
            color: "#1b1f25"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 12
        spacing: 8

        T.AbstractButton {
            id: menuButton
            objectName: "layoutsMenuButton"
            Layout.maximumWidth: row.width - 30
            implicitWidth: menuLabel.implicitWidth + 18
            implicitHeight: menuLabel.implicitHeight + 10
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.ButtonMenu
            // Kept when a screen reader connects (Qt would give the template's role).
            readonly property int accessibleRole: Accessible.ButtonMenu
            Accessible.name: qsTr("Layouts")
            ToolTip.visible: hovered && !layoutsMenu.visible
            ToolTip.delay: 600
            ToolTip.text: qsTr("Desk layouts — save and restore whole sets of apps with their tunings")
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: layoutsMenu.open()

            background: HUDSurfaceBackground {
                depth: HUDSurfaceDepth.Row // qmllint disable type
                cornerRadius: 8
                accent: "transparent"

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.6)
                    visible: menuButton.visualFocus
                }
            }
            contentItem: Item {
                RowLayout {
                    id: menuLabel
                    anchors.fill: parent
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    spacing: 5
                    opacity: 0.86

                    KitIcon {
                        name: "square.grid.2x2"
                        size: 9
                        color: "white"
                    }
                    Text {
                        objectName: "layoutsTitle"
                        Layout.fillWidth: true
                        text: barModel.title
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: 9
                        font.weight: Font.Black
                        font.letterSpacing: 1.2
                    }
                    KitIcon {
                        name: "chevron.down"
                        size: 7
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }

        HUDIconButton {
            objectName: "saveLayoutButton"
            size: 22
            iconName: "plus.square.on.square"
            enabled: bar.store !== null && bar.store.routeCount > 0
            Accessible.name: qsTr("Save layout")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Save the current desk — every loaded app and its settings — as a layout")
            onClicked: bar.showSaveSheet = true
        }
    }

    MenuPanel {
        id: layoutsMenu
        objectName: "layoutsMenu"
        accessibleName: qsTr("Layouts")
        parent: menuButton
        y: menuButton.height + 4

        onOpened: bar.focusFirstEntry(menuColumn)

        Column {
            id: menuColumn
            spacing: 1

            Text {
                objectName: "noLayoutsText"
                visible: !barModel.hasUserLayouts
                leftPadding: 8
                rightPadding: 8
                topPadding: 5
                bottomPadding: 5
                text: qsTr("No saved layouts yet")
                color: Qt.rgba(1, 1, 1, 0.5)
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Repeater {
                model: barModel.userLayouts

                MenuRow {
                    required property var modelData
                    objectName: "layoutEntry"
                    text: modelData.name
                    showsCheck: modelData.isActive
                    onClicked: bar.applyLayout(modelData.id)
                }
            }
            Rectangle {
                visible: barModel.hasUserLayouts
                width: bar.menuWidth
                height: 9
                color: "transparent"
                Rectangle {
                    anchors.centerIn: parent
                    width: parent.width - 12
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
            }
            MenuRow {
                id: deleteRow
                objectName: "deleteSubmenuEntry"
                visible: barModel.hasUserLayouts
                text: qsTr("Delete a layout")
                iconName: "chevron.right"
                accessibleRole: Accessible.ButtonMenu
                onClicked: deleteMenu.open()
                Keys.onRightPressed: deleteMenu.open()
            }
        }
    }

    MenuPanel {
        id: deleteMenu
        objectName: "deleteMenu"
        accessibleName: qsTr("Delete a layout")
        parent: deleteRow
        x: deleteRow.width + 4
        y: -5

        onOpened: bar.focusFirstEntry(deleteColumn)

        Column {
            id: deleteColumn
            spacing: 1

            Repeater {
                model: barModel.userLayouts

                MenuRow {
                    required property var modelData
                    objectName: "deleteEntry"
                    text: modelData.name
                    isDestructive: true
                    Keys.onLeftPressed: deleteMenu.close()
                    onClicked: bar.deleteLayout(modelData.id)
                }
            }
        }
    }

    KitPopup {
        id: saveSheetPopup
        accessibleName: qsTr("Save layout")
        objectName: "saveLayoutSheetPopup"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        focus: true
        padding: 0
        visible: bar.showSaveSheet
        closePolicy: Popup.CloseOnEscape
        // The sheet is a file of its own, made afresh with the routes, places and suggested name as
        // they are each time this opens: Qt 6.4's Loader cannot create a component declared in this
        // file, which is bound to it.
        onAboutToShow: sheetLoader.setSource("SaveLayoutSheet.qml", {
            objectName: "saveLayoutSheet",
            focus: true,
            routes: bar.store ? bar.store.routeList : null,
            locationLayouts: bar.store ? bar.store.locationLayouts : null,
            suggestedName: barModel.suggestedName
        })
        onClosed: {
            bar.showSaveSheet = false
            sheetLoader.source = ""
        }
        background: Rectangle {
            radius: 18
            color: "#15181d"
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 0.5
        }

        Loader {
            id: sheetLoader
            active: bar.showSaveSheet
            focus: true
            onLoaded: {
                const sheet = item as SaveLayoutSheet
                sheet.saveRequested.connect(bar.saveLayout)
                sheet.cancelRequested.connect(saveSheetPopup.close)
            }
        }
    }
}
