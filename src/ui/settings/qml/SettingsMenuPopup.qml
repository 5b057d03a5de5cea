// SPDX-License-Identifier: GPL-3.0-or-later
// A drop-down list of choices for the settings panel. `entries` holds {title, checked} maps, or
// {divider: true} for a separating line; `chosen` reports the index of the entry picked.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T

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
                // The divider and the choice are files of their own: Qt 6.4's Loader cannot
                // create a component declared in this file, which is bound to it.
                Component.onCompleted: {
                    if (modelData.divider)
                        setSource("SettingsMenuDivider.qml")
                    else
                        setSource("SettingsMenuChoice.qml", { modelData: modelData })
                }
                onLoaded: {
                    const choice = item as SettingsMenuChoice
                    if (choice)
                        choice.clicked.connect(entry.choose)
                }
                function choose() {
                    popup.close()
                    popup.chosen(entry.index)
                }
            }
        }
    }
}
