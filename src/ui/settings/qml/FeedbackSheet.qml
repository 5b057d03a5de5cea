// SPDX-License-Identifier: GPL-3.0-or-later
// The feedback sheet: a category, a message and an optional reply-to address, handed to the mail
// application or copied. `categorySelected` and `closeRequested` go to the window.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit
import Zephra.Settings

Item {
    id: root

    property string diagnosticSummary: ""
    readonly property FeedbackSheetModel model: sheetModel
    signal categorySelected(string category)
    signal closeRequested()

    implicitWidth: 480
    implicitHeight: 480
    width: 480
    height: 480

    FeedbackSheetModel {
        id: sheetModel
        diagnosticSummary: root.diagnosticSummary
        onCategorySelected: (category) => root.categorySelected(category)
    }

    // After the sheet is built: the window records the category, which must not happen while it builds.
    Component.onCompleted: Qt.callLater(sheetModel.appear) // qmllint disable type

    HUDPanelBackground {
        anchors.fill: parent
        theme: Kit.flatTheme
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 14

        ColumnLayout {
            Layout.fillWidth: true
            Layout.rightMargin: 28
            spacing: 4
            KitText {
                text: qsTr("Review & feedback")
                textFormat: Text.PlainText
                color: "white"
                font.family: "monospace"
                font.pixelSize: 22
                font.weight: Font.Black
            }
            KitText {
                Layout.fillWidth: true
                text: qsTr("Grievances land straight in the developer's inbox. Nothing is sent until your mail app says so.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }

        RowLayout {
            spacing: 6
            Repeater {
                model: sheetModel.categories
                delegate: T.AbstractButton {
                    id: chip
                    required property var modelData
                    readonly property bool isSelected: sheetModel.category === modelData.rawValue
                    objectName: "chip-" + modelData.rawValue
                    implicitWidth: chipRow.implicitWidth + 18
                    implicitHeight: 24
                    hoverEnabled: true
                    focusPolicy: Qt.StrongFocus
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.accessibleName
                    Accessible.selected: isSelected
                    Keys.onSpacePressed: clicked()
                    Keys.onReturnPressed: clicked()
                    onClicked: sheetModel.chooseCategory(modelData.rawValue)

                    background: Rectangle {
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, chip.isSelected ? 0.15 : 0.04)
                        border.width: chip.visualFocus ? 1 : 0.5
                        border.color: Qt.rgba(1, 1, 1, chip.visualFocus ? 0.6 : (chip.isSelected ? 0.24 : 0.07))
                    }
                    contentItem: Item {
                        RowLayout {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 5
                            KitIcon {
                                name: chip.modelData.icon
                                size: 9
                                color: Qt.rgba(1, 1, 1, chip.isSelected ? 0.95 : 0.55)
                            }
                            Text {
                                text: chip.modelData.label
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, chip.isSelected ? 0.95 : 0.55)
                                font.family: "monospace"
                                font.pixelSize: 9
                                font.weight: Font.Black
                                font.letterSpacing: 0.6
                            }
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 140

            HUDCardBackground {
                anchors.fill: parent
                cornerRadius: 12
            }
            ScrollView {
                anchors.fill: parent
                anchors.margins: 8
                TextArea {
                    id: messageEditor
                    objectName: "messageEditor"
                    text: sheetModel.message
                    onTextChanged: sheetModel.message = text
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    color: "white"
                    font.pixelSize: 13
                    background: null
                    activeFocusOnTab: true
                    Accessible.name: qsTr("Feedback message")
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: replyField
                }
            }
            KitText {
                objectName: "messagePlaceholder"
                visible: sheetModel.showsPlaceholder
                x: 13
                y: 16
                text: qsTr("What happened — and what should have happened?")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.35)
                font.pixelSize: 13
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            HUDCardBackground {
                anchors.fill: parent
                cornerRadius: 8
            }
            TextField {
                id: replyField
                objectName: "replyField"
                anchors.fill: parent
                leftPadding: 10
                rightPadding: 10
                text: sheetModel.replyEmail
                onTextChanged: sheetModel.replyEmail = text
                placeholderText: qsTr("Reply-to email (optional — for a response)")
                placeholderTextColor: Qt.rgba(1, 1, 1, 0.35)
                color: "white"
                font.pixelSize: 12
                background: null
                activeFocusOnTab: true
                Accessible.name: qsTr("Optional reply-to email address")
            }
        }

        Item {
            objectName: "diagnosticsBlock"
            visible: root.diagnosticSummary !== ""
            Layout.fillWidth: true
            Layout.preferredHeight: diagnostics.implicitHeight + 20
            HUDCardBackground {
                anchors.fill: parent
                cornerRadius: 9
            }
            ColumnLayout {
                id: diagnostics
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4
                KitText {
                    text: qsTr("DIAGNOSTICS INCLUDED")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.family: "monospace"
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.letterSpacing: 0.8
                }
                KitText {
                    Layout.fillWidth: true
                    text: root.diagnosticSummary
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }

        KitText {
            objectName: "confirmationLine"
            visible: sheetModel.confirmation !== ""
            Layout.fillWidth: true
            text: sheetModel.confirmation
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(0.47, 0.78, 0.70, 0.9)
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.Medium
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TourActionButton {
                objectName: "sendButton"
                text: qsTr("Send via your mail app")
                iconName: "paperplane.fill"
                minHeight: 30
                horizontalPadding: 14
                expandsHorizontally: false
                fillOpacity: 0.3
                enabled: sheetModel.canSend
                Accessible.name: qsTr("Send feedback via your mail app")
                onClicked: sheetModel.send()
            }
            TourActionButton {
                objectName: "copyButton"
                text: qsTr("Copy instead")
                iconName: "doc.on.doc"
                minHeight: 30
                horizontalPadding: 12
                expandsHorizontally: false
                enabled: sheetModel.canSend
                Accessible.name: qsTr("Copy the feedback text and support address")
                onClicked: sheetModel.copyToClipboard()
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    HUDIconButton {
        objectName: "closeFeedbackButton"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        size: 24
        iconName: "xmark"
        activeFocusOnTab: true
        Accessible.name: qsTr("Close feedback")
        onClicked: root.closeRequested()
    }
}
