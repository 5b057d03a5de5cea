// SPDX-License-Identifier: GPL-3.0-or-later
// The tone desk's preset controls: the SAVE chip with its name sheet, and the SAVED menu that
// imports an EQ file, loads saved presets and deletes them. A file that cannot be imported brings
// up an alert and changes nothing.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Editor
import Zephra.Kit
import Zephra.Store

Row {
    id: root

    property RouteStore store: null
    property string routeID: ""

    readonly property alias model: presets
    readonly property alias nameSheet: nameSheet
    readonly property alias savedMenu: savedMenu
    readonly property alias importAlert: importAlert

    // Opens the name sheet with the name suggested for the route as it is now.
    function openNameSheet() {
        nameSheet.suggestedName = presets.suggestedName()
        nameSheet.open()
    }

    // The file the chooser returned: imported and applied, or the alert.
    function importChosen(url) {
        presets.importFile(url)
    }

    spacing: 6

    PresetControlsModel {
        id: presets
        store: root.store
        routeID: root.routeID
        onImportRefused: importAlert.open()
    }

    FileChooser {
        id: chooser
        title: qsTr("Import EQ file")
        nameFilters: [qsTr("Text files (*.txt *.text)")]
        onChosen: urls => { if (urls.length > 0) root.importChosen(urls[0]) }
    }

    // A capsule chip of the tone desk: symbol, word, an optional count badge and chevron.
    component Chip: T.Button {
        id: chip

        property string iconName
        property string badge
        property bool showChevron: false

        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        implicitWidth: chipRow.implicitWidth + 16
        implicitHeight: 22
        Accessible.name: text

        contentItem: Item {
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 5

                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.iconName
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.text
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.85)
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.family: "monospace"
                    font.letterSpacing: 0.8
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.badge !== ""
                    width: Math.max(14, badgeText.implicitWidth + 8)
                    height: 13
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.14)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: chip.badge
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 8
                        font.weight: Font.Black
                        font.family: "monospace"
                    }
                }
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.showChevron
                    name: "chevron.up"
                    rotation: 180
                    size: 8
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }

        background: Rectangle {
            radius: height / 2
            color: Qt.rgba(1, 1, 1, chip.hovered || chip.down ? 0.09 : 0.05)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, chip.visualFocus ? 0.6 : (chip.hovered ? 0.22 : 0.14))
        }

        ToolTip.visible: hovered && ToolTip.text !== ""
        ToolTip.delay: 600
    }

    // One line of the SAVED menu.
    component MenuLine: T.Button {
        id: menuLine

        property string iconName
        property bool destructive: false
        property bool showChevron: false

        width: parent ? parent.width : implicitWidth
        implicitWidth: lineRow.implicitWidth + 20
        implicitHeight: 26
        padding: 0
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: text

        contentItem: Item {
            Row {
                id: lineRow
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 7

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: menuLine.text
                    textFormat: Text.PlainText
                    color: menuLine.destructive ? "#ff6b62" : "white"
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 240)
                }
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: menuLine.iconName !== ""
                    name: menuLine.iconName
                    size: 12
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
            KitIcon {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: menuLine.showChevron
                name: "chevron.forward"
                size: 9
                color: Qt.rgba(1, 1, 1, 0.6)
            }
        }

        background: Rectangle {
            radius: 6
            color: menuLine.hovered || menuLine.visualFocus ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
            KitFocusRing {
                shown: menuLine.visualFocus
                radius: 6
            }
        }

        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
    }

    component MenuBackground: Rectangle {
        radius: 10
        color: Qt.rgba(0.085, 0.09, 0.105, 0.98)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Chip {
        id: saveChip
        objectName: "saveChip"
        iconName: "square.and.arrow.down"
        text: qsTr("SAVE")
        ToolTip.text: qsTr("Save the current EQ shape as a named preset.")
        onClicked: root.openNameSheet()
    }

    Chip {
        id: savedChip
        objectName: "savedChip"
        iconName: "tray.full"
        text: qsTr("SAVED")
        badge: presets.badge
        showChevron: true
        ToolTip.text: qsTr("Load, delete, or import saved EQ presets. Imports accept AutoEq / EqualizerAPO parametric .txt files.")
        onClicked: savedMenu.visible ? savedMenu.close() : savedMenu.open()

        KitPopup {
            id: savedMenu
            accessibleName: qsTr("Saved presets")
            objectName: "savedMenu"
            y: savedChip.height + 4
            x: Math.min(0, savedChip.width - width)
            width: 240
            padding: 4
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            background: MenuBackground {}
            onClosed: deleteMenu.close()

            contentItem: Column {
                spacing: 2

                MenuLine {
                    objectName: "importLine"
                    text: qsTr("Import EQ file\u2026")
                    iconName: "square.and.arrow.up"
                    focus: true
                    onClicked: {
                        savedMenu.close()
                        chooser.open()
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.1)
                }

                KitText {
                    objectName: "noPresetsText"
                    visible: presets.presets.length === 0
                    leftPadding: 10
                    topPadding: 5
                    bottomPadding: 5
                    text: qsTr("No saved presets yet")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 12
                }

                KitText {
                    visible: presets.presets.length > 0
                    leftPadding: 10
                    topPadding: 4
                    text: qsTr("Load")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.45)
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                }

                Repeater {
                    objectName: "loadLines"
                    model: presets.presets
                    delegate: MenuLine {
                        required property var modelData
                        text: modelData.name
                        iconName: modelData.hasParametricFilters ? "doc.plaintext" : ""
                        onClicked: {
                            presets.load(modelData.id)
                            savedMenu.close()
                        }
                    }
                }

                MenuLine {
                    id: deleteLine
                    objectName: "deleteLine"
                    visible: presets.presets.length > 0
                    text: qsTr("Delete")
                    showChevron: true
                    onClicked: deleteMenu.visible ? deleteMenu.close() : deleteMenu.open()
                    Keys.onRightPressed: deleteMenu.open()

                    KitPopup {
                        id: deleteMenu
                        accessibleName: qsTr("Delete")
                        objectName: "deleteMenu"
                        x: deleteLine.width + 4
                        y: -4
                        width: 220
                        padding: 4
                        focus: true
                        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                        background: MenuBackground {}

                        contentItem: Column {
                            spacing: 2
                            Repeater {
                                objectName: "deleteLines"
                                model: presets.presets
                                delegate: MenuLine {
                                    required property var modelData
                                    required property int index
                                    focus: index === 0
                                    text: modelData.name
                                    destructive: true
                                    onClicked: presets.remove(modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The name sheet, over the whole window; it closes only through its own buttons.
    KitPopup {
        id: nameSheet
        accessibleName: qsTr("Save preset")
        objectName: "presetNameSheet"

        property string suggestedName

        // The sheet is a file of its own, made afresh with the suggested name each time this opens:
        // Qt 6.4's Loader cannot create a component declared in this file, which is bound to it.
        onAboutToShow: nameSheetLoader.setSource("SavePresetSheet.qml",
                                                 { suggestedName: nameSheet.suggestedName })
        function saveAs(name) {
            presets.save(name)
            nameSheet.close()
        }

        anchors.centerIn: Overlay.overlay
        modal: true
        padding: 0
        focus: true
        closePolicy: Popup.NoAutoClose
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.42)
        }
        background: Rectangle {
            radius: 14
            color: "#15181d"
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 0.5
        }

        contentItem: Loader {
            id: nameSheetLoader
            active: nameSheet.visible
            focus: true
            onLoaded: {
                const sheet = item as SavePresetSheet
                sheet.saved.connect(nameSheet.saveAs)
                sheet.cancelled.connect(nameSheet.close)
            }
        }
    }

    // The alert of a file that is not a parametric EQ.
    KitPopup {
        id: importAlert
        accessibleName: qsTr("Couldn't import EQ")
        objectName: "importAlert"

        anchors.centerIn: Overlay.overlay
        width: 380
        modal: true
        padding: 18
        focus: true
        closePolicy: Popup.CloseOnEscape
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.42)
        }
        background: Rectangle {
            radius: 14
            color: "#15181d"
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 0.5
        }

        contentItem: ColumnLayout {
            spacing: 10

            RowLayout {
                spacing: 8
                Text {
                    text: "\u26A0"
                    color: "#ffb340"
                    font.pixelSize: 16
                }
                KitText {
                    Layout.fillWidth: true
                    text: qsTr("Couldn't import EQ")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }

            KitText {
                Layout.fillWidth: true
                text: qsTr("This file isn't a recognisable AutoEq / EqualizerAPO parametric EQ. Export a parametric .txt (a list of \"Filter: ON PK Fc \u2026 Gain \u2026 Q \u2026\" lines) and try again.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 12
            }

            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                GlassTintButton {
                    objectName: "importAlertOK"
                    text: qsTr("OK")
                    minHeight: 28
                    focus: true
                    onClicked: importAlert.close()
                }
            }
        }
    }
}
