// SPDX-License-Identifier: GPL-3.0-or-later
// The community view: the built-in articles in a sidebar headed "CRATE" with the EQ-file import
// under them, and the selected article beside it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

Item {
    id: root

    property var store: null
    property bool minimalMotion: false
    readonly property CommunityViewModel model: viewModel

    CommunityViewModel {
        id: viewModel
        store: root.store
    }

    FileChooser {
        id: chooser
        objectName: "eqFileChooser"
        title: qsTr("Import community EQ")
        nameFilters: [qsTr("AutoEq or EqualizerAPO parametric EQ (*.txt)"), qsTr("Text files (*.txt *.text)")]
        onChosen: (urls) => {
            if (urls.length > 0)
                viewModel.importEQFile(urls[0])
        }
    }

    component CardBackground: Rectangle {
        property real fill: 0.035
        property real stroke: 0.075
        radius: 16
        color: Qt.rgba(1, 1, 1, fill)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, stroke)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 10

        // The sidebar.
        Item {
            objectName: "communitySidebar"
            Layout.preferredWidth: 280
            Layout.fillHeight: true

            CardBackground {
                anchors.fill: parent
                radius: 14
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 10

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 12
                    spacing: 4
                    KitText {
                        text: qsTr("CRATE")
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.6)
                        font.family: "monospace"
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 1.2
                    }
                    KitText {
                        Layout.fillWidth: true
                        text: qsTr("Community EQ imports and short listening notes.")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Qt.rgba(1, 1, 1, 0.48)
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                }

                ScrollView {
                    id: listScroller
                    objectName: "articleList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    clip: true

                    ColumnLayout {
                        width: listScroller.availableWidth
                        spacing: 5
                        Repeater {
                            model: viewModel.articles
                            delegate: CommunityArticleRow {
                                required property var modelData
                                objectName: "article-" + modelData.id
                                Layout.fillWidth: true
                                Layout.leftMargin: 7
                                Layout.rightMargin: 7
                                article: modelData
                                isSelected: viewModel.selectedArticleID === modelData.id
                                minimalMotion: root.minimalMotion
                                onClicked: viewModel.selectArticle(modelData.id)
                            }
                        }
                        Item {
                            Layout.preferredHeight: 3
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 10
                    Layout.rightMargin: 10
                    Layout.bottomMargin: 10
                    spacing: 6

                    GlassTintButton {
                        id: importButton
                        objectName: "importEQButton"
                        Layout.fillWidth: true
                        minHeight: 42
                        horizontalPadding: 11
                        expandsHorizontally: true
                        fillOpacity: 0.3
                        text: qsTr("Import EQ")
                        activeFocusOnTab: true
                        Accessible.description: importTip.text
                        ToolTip {
                            id: importTip
                            visible: importButton.hovered
                            delay: 500
                            text: qsTr("Import an AutoEq / EqualizerAPO parametric .txt file as a Saved preset.")
                        }
                        onClicked: chooser.open()
                        contentItem: RowLayout {
                            spacing: 6
                            KitIcon {
                                name: "tray.and.arrow.down.fill"
                                size: 11
                                color: "white"
                            }
                            ColumnLayout {
                                spacing: 1
                                KitText {
                                    text: qsTr("Import EQ")
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pixelSize: 12
                                    font.weight: Font.Black
                                }
                                KitText {
                                    text: qsTr("AutoEq / EqualizerAPO .txt")
                                    textFormat: Text.PlainText
                                    color: Qt.rgba(1, 1, 1, 0.52)
                                    font.family: "monospace"
                                    font.pixelSize: 8
                                    font.weight: Font.Black
                                    font.letterSpacing: 0.5
                                }
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            KitIcon {
                                name: "chevron.up.forward"
                                size: 9
                                color: Qt.rgba(1, 1, 1, 0.55)
                            }
                        }
                    }

                    RowLayout {
                        objectName: "importNotice"
                        Layout.fillWidth: true
                        visible: opacity > 0
                        opacity: viewModel.importNotice !== "" ? 1 : 0
                        spacing: 6
                        Behavior on opacity {
                            enabled: !root.minimalMotion
                            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
                        }
                        KitIcon {
                            name: "checkmark.circle.fill"
                            size: 10
                            color: Qt.rgba(0.47, 0.78, 0.70, 1)
                        }
                        KitText {
                            objectName: "importNoticeText"
                            Layout.fillWidth: true
                            text: viewModel.importNotice
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: Qt.rgba(1, 1, 1, 0.75)
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }

        // The detail pane.
        Item {
            objectName: "articlePane"
            Layout.fillWidth: true
            Layout.fillHeight: true

            CardBackground {
                anchors.fill: parent
            }

            ScrollView {
                id: articleScroller
                objectName: "articleScroller"
                anchors.fill: parent
                visible: viewModel.selectedArticleID !== ""
                contentWidth: availableWidth
                clip: true

                ColumnLayout {
                    width: articleScroller.availableWidth
                    spacing: 16

                    Item {
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.topMargin: 14
                        implicitHeight: hero.implicitHeight + 36

                        CardBackground {
                            anchors.fill: parent
                            fill: 0.048
                            stroke: 0.085
                        }
                        Rectangle {
                            x: 18
                            y: 1
                            width: 48
                            height: 2
                            radius: 1
                            color: Qt.rgba(1, 1, 1, 0.16)
                        }
                        RowLayout {
                            id: hero
                            anchors.fill: parent
                            anchors.margins: 18
                            spacing: 14

                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                width: 56
                                height: 56
                                radius: 17
                                color: Qt.rgba(1, 1, 1, 0.08)
                                border.width: 0.5
                                border.color: Qt.rgba(1, 1, 1, 0.11)
                                KitIcon {
                                    anchors.centerIn: parent
                                    name: "text.quote"
                                    size: 22
                                    color: Qt.rgba(1, 1, 1, 0.82)
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 7
                                RowLayout {
                                    spacing: 7
                                    KitText {
                                        objectName: "articleTopic"
                                        text: viewModel.selectedArticle.topicLabel ?? "" // qmllint disable type
                                        textFormat: Text.PlainText
                                        color: Qt.rgba(1, 1, 1, 0.55)
                                        font.family: "monospace"
                                        font.pixelSize: 9
                                        font.weight: Font.Black
                                        font.letterSpacing: 1
                                    }
                                    Rectangle {
                                        visible: viewModel.selectedArticle.hasAuthor === true // qmllint disable type
                                        width: 1
                                        height: 10
                                        color: Qt.rgba(1, 1, 1, 0.15)
                                    }
                                    KitText {
                                        objectName: "articleByline"
                                        visible: viewModel.selectedArticle.hasAuthor === true // qmllint disable type
                                        text: viewModel.selectedArticle.byline ?? "" // qmllint disable type
                                        textFormat: Text.PlainText
                                        color: Qt.rgba(1, 1, 1, 0.6)
                                        font.pixelSize: 10
                                        font.weight: Font.Medium
                                    }
                                }
                                KitText {
                                    objectName: "articleTitle"
                                    Layout.fillWidth: true
                                    text: viewModel.selectedArticle.title ?? "" // qmllint disable type
                                    textFormat: Text.PlainText
                                    wrapMode: Text.WordWrap
                                    color: "white"
                                    font.pixelSize: 26
                                    font.weight: Font.Black
                                }
                            }
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.leftMargin: 14
                        Layout.rightMargin: 14
                        Layout.bottomMargin: 14
                        implicitHeight: bodyColumn.implicitHeight + 36

                        CardBackground {
                            anchors.fill: parent
                            radius: 15
                            fill: 0.04
                        }
                        ColumnLayout {
                            id: bodyColumn
                            anchors.fill: parent
                            anchors.margins: 18
                            spacing: 12
                            TextEdit {
                                objectName: "articleSummary"
                                Layout.fillWidth: true
                                text: viewModel.selectedArticle.summary ?? "" // qmllint disable type
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                color: Qt.rgba(1, 1, 1, 0.8)
                                selectionColor: Qt.rgba(0.47, 0.78, 0.70, 0.45)
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                activeFocusOnTab: true
                                Accessible.name: qsTr("Article summary")
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                height: 0.5
                                color: Qt.rgba(1, 1, 1, 0.1)
                            }
                            TextEdit {
                                objectName: "articleBody"
                                Layout.fillWidth: true
                                text: viewModel.selectedArticle.body ?? "" // qmllint disable type
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                color: "white"
                                selectionColor: Qt.rgba(0.47, 0.78, 0.70, 0.45)
                                font.pixelSize: 13
                                activeFocusOnTab: true
                                Accessible.name: qsTr("Article text")
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "noArticlePlaceholder"
                anchors.centerIn: parent
                visible: viewModel.selectedArticleID === ""
                spacing: 8
                KitIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "text.alignleft"
                    size: 30
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                KitText {
                    text: qsTr("Select an article")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.family: "monospace"
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
            }
        }
    }

    Connections {
        target: viewModel
        function onImportChanged() {
            if (viewModel.importError !== "" && !importAlert.visible)
                importAlert.open()
        }
    }

    Dialog {
        id: importAlert
        objectName: "importErrorAlert"
        modal: true
        closePolicy: Popup.CloseOnEscape
        anchors.centerIn: Overlay.overlay
        width: 400
        title: qsTr("Couldn't import EQ")
        onClosed: viewModel.dismissImportError()
        padding: 20
        topPadding: 8
        background: Rectangle {
            radius: 14
            color: "#1a1d22"
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 0.5
        }
        header: Label {
            text: importAlert.title
            textFormat: Text.PlainText
            color: "#eef1f5"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            padding: 20
            bottomPadding: 4
        }
        contentItem: Label {
            text: viewModel.importError
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "#c9cfd7"
        }
        footer: DialogButtonBox {
            padding: 16
            background: null
            Button {
                objectName: "importErrorOKButton"
                text: qsTr("OK")
                Accessible.name: text
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            }
        }
    }
}
