// SPDX-License-Identifier: GPL-3.0-or-later
// The song-memory optimizer at the foot of the route list: a status dot and the schedule menu, the
// counts as console lines, the run button or, after a sweep that removed something, the restart
// notice with RELAUNCH and LATER, and a bar that opens the statistics popover.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Editor
import Zephra.Kit
import Zephra.Store

Item {
    id: root

    property RouteStore store: null
    // The main window's OptimizationEngineModel.
    property QtObject optimizer: null
    property color accent: "white"

    readonly property alias model: consoleModel
    readonly property alias statsPopover: statsPopover
    readonly property color warning: "#ff9f0a"
    readonly property color tint: consoleModel.hasWorkToDo ? warning : accent

    function toneColor(tone) {
        switch (tone) {
        case "accent": return accent
        case "warning": return warning
        case "secondary": return Qt.rgba(1, 1, 1, 0.55)
        default: return "white"
        }
    }

    implicitWidth: 300
    implicitHeight: panel.implicitHeight + 20

    OptimizerConsoleModel {
        id: consoleModel
        store: root.store
        optimizer: root.optimizer
    }

    Component.onCompleted: consoleModel.refresh()
    onStoreChanged: consoleModel.refresh()

    component ConsoleText: KitText {
        textFormat: Text.PlainText
        font.family: "monospace"
        font.pixelSize: 9
        font.weight: Font.Medium
    }

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.leftMargin: 7
        anchors.rightMargin: 7
        radius: 9
        color: Qt.rgba(0, 0, 0, 0.22)
        border.width: 1
        border.color: Qt.alpha(root.accent, 0.28)

        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: 8
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.alpha(root.accent, 0.05) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.alpha(root.accent, 0.05) }
            }
        }
    }

    ColumnLayout {
        id: panel
        anchors.fill: background
        anchors.margins: 10
        spacing: 7

        // Header: status dot, title and the schedule menu.
        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Rectangle {
                objectName: "optimizerStatusDot"
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: root.tint
                Rectangle {
                    anchors.centerIn: parent
                    width: 12
                    height: 12
                    radius: 6
                    color: Qt.alpha(root.tint, 0.3)
                    z: -1
                }
            }
            ConsoleText {
                text: qsTr("OPTIMIZER")
                color: root.accent
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 1.6
            }
            Item { Layout.fillWidth: true }
            AbstractButton {
                id: scheduleButton
                objectName: "optimizerScheduleButton"
                implicitWidth: scheduleRow.implicitWidth + 12
                implicitHeight: scheduleRow.implicitHeight + 6
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTr("Run the optimizer automatically at launch, this often")
                Accessible.description: consoleModel.intervalLabel
                ToolTip.text: qsTr("Run the optimizer automatically at launch, this often")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: scheduleMenu.visible ? scheduleMenu.close() : scheduleMenu.open()
                Keys.onReturnPressed: clicked()
                background: Rectangle {
                    radius: 5
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.alpha(root.accent, scheduleButton.visualFocus ? 0.8 : 0.35)
                }
                contentItem: Item {
                    Row {
                        id: scheduleRow
                        anchors.centerIn: parent
                        spacing: 3
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "clock.arrow.trianglehead.counterclockwise.rotate.90"
                            size: 8
                            color: Qt.alpha(root.accent, 0.85)
                        }
                        ConsoleText {
                            Accessible.ignored: true
                            anchors.verticalCenter: parent.verticalCenter
                            text: consoleModel.intervalLabel
                            color: Qt.alpha(root.accent, 0.85)
                            font.weight: Font.Bold
                        }
                    }
                }

                KitPopup {
                    id: scheduleMenu
                    accessibleName: qsTr("Run the optimizer automatically at launch, this often")
                    objectName: "optimizerScheduleMenu"
                    y: scheduleButton.height + 4
                    x: scheduleButton.width - width
                    width: 130
                    padding: 4
                    focus: true
                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                    background: Rectangle {
                        radius: 8
                        color: Qt.rgba(0.085, 0.09, 0.105, 0.98)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.12)
                    }
                    contentItem: Column {
                        Repeater {
                            model: consoleModel.intervals
                            delegate: AbstractButton {
                                id: intervalItem
                                required property var modelData
                                required property int index
                                width: 122
                                implicitHeight: 24
                                hoverEnabled: true
                                focus: index === 0
                                focusPolicy: Qt.StrongFocus
                                Accessible.name: modelData.label
                                Accessible.checkable: true
                                Accessible.checked: modelData.isCurrent
                                // Choosing rebuilds these items, so the menu closes first.
                                onClicked: {
                                    scheduleMenu.close()
                                    consoleModel.chooseInterval(modelData.id)
                                }
                                Keys.onReturnPressed: clicked()
                                background: Rectangle {
                                    radius: 5
                                    color: intervalItem.hovered || intervalItem.visualFocus
                                           ? Qt.rgba(1, 1, 1, 0.1) : "transparent"
                                }
                                contentItem: Item {
                                    ConsoleText {
                                        Accessible.ignored: true
                                        anchors.left: parent.left
                                        anchors.leftMargin: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: intervalItem.modelData.label
                                        color: "white"
                                        font.pixelSize: 10
                                        font.weight: Font.Bold
                                    }
                                    KitIcon {
                                        anchors.right: parent.right
                                        anchors.rightMargin: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: intervalItem.modelData.isCurrent
                                        name: "checkmark"
                                        size: 10
                                        color: "white"
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // The readout.
        Column {
            objectName: "optimizerReadout"
            Layout.fillWidth: true
            topPadding: 1
            bottomPadding: 1
            spacing: 2
            Repeater {
                model: consoleModel.readoutLines
                delegate: Row {
                    required property var modelData
                    spacing: 5
                    ConsoleText {
                        Accessible.ignored: true
                        text: "\u203A"
                        color: Qt.alpha(root.accent, 0.7)
                        font.pixelSize: 9
                    }
                    ConsoleText {
                        text: parent.modelData.label
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                    ConsoleText {
                        text: parent.modelData.value
                        color: root.toneColor(parent.modelData.tone)
                    }
                }
            }
        }

        // The run button, or the restart notice after a sweep that removed something.
        AbstractButton {
            id: runButton
            objectName: "optimizerRunButton"
            visible: !consoleModel.showsRestartNotice
            enabled: !consoleModel.isRunning
            Layout.fillWidth: true
            implicitHeight: runRow.implicitHeight + 12
            focusPolicy: Qt.StrongFocus
            Accessible.name: consoleModel.runLabel
            onClicked: consoleModel.runSweep()
            Keys.onReturnPressed: clicked()
            background: Rectangle {
                radius: 6
                color: Qt.alpha(root.accent, 0.12)
                border.width: 1
                border.color: Qt.alpha(root.accent, runButton.visualFocus ? 0.9 : 0.5)
            }
            contentItem: Item {
                Row {
                    id: runRow
                    anchors.centerIn: parent
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: consoleModel.runIcon
                        size: 10
                        color: root.accent
                    }
                    ConsoleText {
                        Accessible.ignored: true
                        anchors.verticalCenter: parent.verticalCenter
                        text: consoleModel.runLabel
                        color: root.accent
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 1.2
                    }
                }
            }
        }

        Rectangle {
            objectName: "optimizerRestartNotice"
            visible: consoleModel.showsRestartNotice
            Layout.fillWidth: true
            implicitHeight: noticeColumn.implicitHeight + 16
            radius: 7
            color: Qt.alpha(root.accent, 0.06)
            border.width: 1
            border.color: Qt.alpha(root.accent, 0.3)

            ColumnLayout {
                id: noticeColumn
                anchors.fill: parent
                anchors.margins: 8
                spacing: 5

                ConsoleText {
                    objectName: "optimizerNoticeText"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: consoleModel.noticeText
                    color: root.accent
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                ConsoleText {
                    visible: consoleModel.relaunchFailed
                    Layout.fillWidth: true
                    text: qsTr("Zephra could not be started again. Quit and open it yourself.")
                    color: root.warning
                    wrapMode: Text.Wrap
                }
                RowLayout {
                    spacing: 6
                    AbstractButton {
                        id: relaunchButton
                        objectName: "optimizerRelaunchButton"
                        implicitWidth: relaunchText.implicitWidth + 16
                        implicitHeight: relaunchText.implicitHeight + 10
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: qsTr("RELAUNCH")
                        onClicked: consoleModel.relaunch()
                        Keys.onReturnPressed: clicked()
                        background: Rectangle {
                            radius: 6
                            color: Qt.alpha(root.accent, 0.14)
                            border.width: 1
                            border.color: Qt.alpha(root.accent, relaunchButton.visualFocus ? 0.9 : 0.55)
                        }
                        contentItem: ConsoleText {
                            Accessible.ignored: true
                            id: relaunchText
                            text: qsTr("RELAUNCH")
                            color: root.accent
                            font.pixelSize: 9
                            font.weight: Font.Black
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                    AbstractButton {
                        id: laterButton
                        objectName: "optimizerLaterButton"
                        implicitWidth: laterText.implicitWidth + 4
                        implicitHeight: laterText.implicitHeight + 10
                        focusPolicy: Qt.StrongFocus
                        Accessible.name: qsTr("LATER")
                        onClicked: consoleModel.later()
                        Keys.onReturnPressed: clicked()
                        background: Rectangle {
                            color: "transparent"
                            border.width: laterButton.visualFocus ? 1 : 0
                            border.color: Qt.rgba(1, 1, 1, 0.5)
                        }
                        contentItem: ConsoleText {
                            Accessible.ignored: true
                            id: laterText
                            text: qsTr("LATER")
                            color: Qt.rgba(1, 1, 1, 0.5)
                            font.pixelSize: 9
                            font.weight: Font.DemiBold
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }

        // The statistics bar and its popover.
        AbstractButton {
            id: statsBar
            objectName: "optimizerStatsBar"
            Layout.fillWidth: true
            implicitHeight: statsRow.implicitHeight + 2
            focusPolicy: Qt.StrongFocus
            Accessible.name: consoleModel.statsBarText
            onClicked: {
                consoleModel.refresh()
                if (statsPopover.visible)
                    statsPopover.close()
                else
                    statsPopover.open()
            }
            Keys.onReturnPressed: clicked()
            background: Rectangle {
                color: "transparent"
                border.width: statsBar.visualFocus ? 1 : 0
                border.color: Qt.alpha(root.accent, 0.6)
                radius: 4
            }
            contentItem: Item {
                Row {
                    id: statsRow
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 5
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.up"
                        size: 8
                        color: Qt.alpha(root.accent, 0.75)
                    }
                    ConsoleText {
                        Accessible.ignored: true
                        anchors.verticalCenter: parent.verticalCenter
                        text: consoleModel.statsBarText
                        color: Qt.alpha(root.accent, 0.75)
                        font.weight: Font.DemiBold
                    }
                }
            }

            KitPopup {
                id: statsPopover
                accessibleName: qsTr("SONG MEMORY")
                objectName: "optimizerStatsPopover"
                y: -height - 6
                width: 250
                padding: 14
                closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(0.085, 0.09, 0.105, 0.98)
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.12)
                }
                contentItem: ColumnLayout {
                    spacing: 8
                    ConsoleText {
                        text: qsTr("SONG MEMORY")
                        color: root.accent
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 1.4
                    }
                    Repeater {
                        model: consoleModel.statRows
                        delegate: ColumnLayout {
                            id: statRow
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 8
                            RowLayout {
                                Layout.fillWidth: true
                                KitText {
                                    text: statRow.modelData.label
                                    textFormat: Text.PlainText
                                    color: Qt.rgba(1, 1, 1, 0.75)
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                }
                                Item { Layout.fillWidth: true }
                                ConsoleText {
                                    text: statRow.modelData.count
                                    color: root.toneColor(statRow.modelData.tone)
                                    font.pixelSize: 12
                                    font.weight: Font.Bold
                                }
                            }
                            Rectangle {
                                visible: statRow.modelData.dividerAfter
                                Layout.fillWidth: true
                                Layout.topMargin: 2
                                Layout.bottomMargin: 2
                                implicitHeight: 1
                                color: Qt.rgba(1, 1, 1, 0.1)
                            }
                        }
                    }
                    KitText {
                        objectName: "optimizerCoverageNote"
                        Layout.preferredWidth: 220
                        Layout.topMargin: 2
                        text: consoleModel.coverageNote
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Qt.rgba(1, 1, 1, 0.5)
                        font.pixelSize: 9
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}
