// SPDX-License-Identifier: GPL-3.0-or-later
// A drop-down list of choices for the settings panel. `entries` holds {title, checked} maps, or
// {divider: true} for a separating line; `chosen` reports the index of the entry picked.
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Zephra.Kit

// Qt 6.4's Loader cannot create a component bound to its file (pragma ComponentBehavior: Bound),
// so this file's components stay unbound and find its ids through their context, which the
// linter does not follow: the qmllint directives below mark them.
T.Popup {
    id: popup

    property var entries: []
    signal chosen(int index)

    padding: 5
    focus: true
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    implicitWidth: Math.max(160, list.implicitWidth + leftPadding + rightPadding)
    implicitHeight: list.implicitHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 9
        color: "#1d2127"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
    }

    contentItem: ColumnLayout {
        id: list
        spacing: 1
        Repeater {
            model: popup.entries
            delegate: Loader {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                sourceComponent: modelData.divider ? dividerComponent : choiceComponent

                Component {
                    id: dividerComponent
                    Rectangle {
                        implicitHeight: 1
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }
                }

                // qmllint disable unqualified
                Component {
                    id: choiceComponent
                    T.ItemDelegate {
                        id: choice
                        objectName: "menuChoice"
                        text: entry.modelData.title
                        implicitWidth: choiceRow.implicitWidth + 20
                        implicitHeight: 26
                        hoverEnabled: true
                        focusPolicy: Qt.StrongFocus
                        activeFocusOnTab: true
                        Accessible.name: text
                        Accessible.checkable: true
                        Accessible.checked: entry.modelData.checked === true
                        Keys.onReturnPressed: clicked()
                        Keys.onEnterPressed: clicked()
                        onClicked: {
                            popup.close()
                            popup.chosen(entry.index)
                        }
                        background: Rectangle {
                            radius: 6
                            color: choice.hovered || choice.activeFocus ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                        }
                        contentItem: RowLayout {
                            id: choiceRow
                            spacing: 8
                            Text {
                                Layout.leftMargin: 10
                                Layout.fillWidth: true
                                text: choice.text
                                textFormat: Text.PlainText
                                color: "white"
                                maximumLineCount: 1
                                font.pixelSize: 12
                                font.weight: Font.Medium
                            }
                            KitIcon {
                                Layout.rightMargin: 10
                                name: "checkmark"
                                size: 11
                                color: "white"
                                opacity: entry.modelData.checked === true ? 1 : 0
                            }
                        }
                    }
                }
                // qmllint enable unqualified
            }
        }
    }
}
