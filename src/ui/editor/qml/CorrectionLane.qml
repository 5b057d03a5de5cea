// SPDX-License-Identifier: GPL-3.0-or-later
// The correction lane of one route: the headphone correction profile with its bypass, swap and
// remove, or one wide button that adds a profile; the beat border while the correction plays. The
// correction profile picker opens over the window from either button and from `openPicker()`.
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
    property string routeID: ""

    readonly property alias model: lane
    readonly property alias picker: pickerSheet
    readonly property bool minimalMotion: ViewEnvironment.values.minimalMotion // qmllint disable type
    readonly property var genreTheme: ViewEnvironment.values.genreTheme // qmllint disable type

    function openPicker() {
        pickerSheet.open()
    }

    implicitWidth: 640
    implicitHeight: card.implicitHeight + 30

    CorrectionLaneModel {
        id: lane
        store: root.store
        routeID: root.routeID
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.016)
    }

    ColumnLayout {
        id: card
        anchors.fill: parent
        anchors.margins: 15
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            KitIcon {
                name: "ear"
                size: 12
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            KitText {
                text: qsTr("CORRECTION LANE")
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 10
                font.weight: Font.Black
                font.family: "monospace"
                font.letterSpacing: 1.2
            }
            Item { Layout.fillWidth: true }
            HUDBypassToggle {
                objectName: "correctionBypassToggle"
                visible: lane.hasProfile
                label: qsTr("Bypass")
                isOn: lane.isBypassed
                onToggled: lane.toggleBypass()
            }
        }

        // The profile set for the route.
        RowLayout {
            objectName: "correctionProfileRow"
            visible: lane.hasProfile
            Layout.fillWidth: true
            spacing: 12
            opacity: lane.isBypassed ? 0.42 : 1

            Behavior on opacity {
                enabled: !root.minimalMotion
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }

            Rectangle {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                Layout.leftMargin: 10
                Layout.topMargin: 10
                Layout.bottomMargin: 10
                radius: 13
                color: Qt.rgba(1, 1, 1, 0.07)
                border.width: 0.5
                border.color: Qt.rgba(1, 1, 1, 0.1)
                KitIcon {
                    anchors.centerIn: parent
                    name: lane.iconName
                    size: 20
                    color: Qt.rgba(1, 1, 1, 0.78)
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                KitText {
                    objectName: "correctionModelName"
                    Layout.fillWidth: true
                    text: lane.modelName
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 15
                    font.weight: Font.Black
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                KitText {
                    objectName: "correctionDetailLine"
                    Layout.fillWidth: true
                    text: lane.detailLine
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.55)
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    font.family: "monospace"
                    elide: Text.ElideRight
                }
            }

            MiniStat {
                title: qsTr("TRIM")
                value: lane.trimText
            }
            MiniStat {
                title: qsTr("Q MODE")
                value: lane.qModeText
            }

            GlassTintButton {
                objectName: "correctionSwapButton"
                text: qsTr("Swap")
                fillOpacity: 0.22
                hoverBrightnessLift: 0.04
                onClicked: root.openPicker()
            }
            GlassTintButton {
                objectName: "correctionRemoveButton"
                Layout.rightMargin: 10
                text: qsTr("Remove")
                fillOpacity: 0.22
                hoverBrightnessLift: 0.04
                onClicked: lane.remove()
            }
        }

        // Without a profile: the one button that opens the picker.
        AbstractButton {
            id: addButton
            objectName: "addCorrectionButton"
            visible: !lane.hasProfile
            Layout.fillWidth: true
            implicitHeight: addRow.implicitHeight + 20
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            Accessible.name: qsTr("Add correction profile")
            onClicked: root.openPicker()
            Keys.onReturnPressed: clicked()

            background: Rectangle {
                radius: 15
                color: Qt.rgba(1, 1, 1, addButton.hovered ? 0.045 : 0.026)
                border.width: addButton.visualFocus ? 1 : 0
                border.color: Qt.rgba(1, 1, 1, 0.5)
            }

            contentItem: Item {
                RowLayout {
                    id: addRow
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 12

                    Rectangle {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        radius: 13
                        color: Qt.rgba(1, 1, 1, 0.07)
                        KitIcon {
                            anchors.centerIn: parent
                            name: "plus"
                            size: 16
                            color: "white"
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Text {
                            text: qsTr("Add correction profile")
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 14
                            font.weight: Font.Black
                        }
                        KitText {
                            Layout.fillWidth: true
                            text: qsTr("Load a bundled AutoEq profile for your headphone, earphone, or IEM.")
                            textFormat: Text.PlainText
                            color: Qt.rgba(1, 1, 1, 0.55)
                            font.pixelSize: 10
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }

    // Qt 6.4's qmllint has no type for a list of objects (QList<QObject*>), which the meter lines
    // below read and write; the view tests check them.
    MusicPulseBorder {
        objectName: "correctionPulseBorder"
        // The halo keeps to the rim: the card's text stays readable at the loudest beat.
        quietAreas: [Qt.rect(6, 6, width - 12, height - 12)]
        anchors.fill: parent
        visible: lane.showsPulse
        meters: lane.meterModel ? [lane.meterModel] : [] // qmllint disable type
        accent: root.genreTheme.beatAccent
        area: PulseArea.CorrectionLane
        cornerRadius: 16
    }

    // A small boxed statistic of the profile row.
    component MiniStat: Rectangle {
        id: stat
        property string title
        property string value

        implicitWidth: Math.max(statTitle.implicitWidth, statValue.implicitWidth) + 16
        implicitHeight: 34
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.08)
        Accessible.role: Accessible.StaticText
        Accessible.name: title + " " + value

        Column {
            anchors.centerIn: parent
            spacing: 2
            Text {
                id: statTitle
                anchors.horizontalCenter: parent.horizontalCenter
                text: stat.title
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.45)
                font.pixelSize: 8
                font.weight: Font.Black
                font.family: "monospace"
                font.letterSpacing: 0.8
            }
            Text {
                id: statValue
                anchors.horizontalCenter: parent.horizontalCenter
                text: stat.value
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.family: "monospace"
            }
        }
    }

    // The picker, over the whole window; every presentation starts with a fresh catalog browser.
    KitPopup {
        id: pickerSheet
        accessibleName: qsTr("Correction profiles")
        objectName: "correctionPickerSheet"

        anchors.centerIn: Overlay.overlay
        width: 720
        height: 560
        modal: true
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnEscape
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.42)
        }
        background: Rectangle {
            radius: 18
            color: "#15181d"
            border.color: Qt.rgba(1, 1, 1, 0.12)
            border.width: 0.5
        }

        contentItem: Loader {
            active: pickerSheet.visible
            focus: true
            // The picker is a file of its own: Qt 6.4's Loader cannot create a component declared
            // in this file, which is bound to it.
            source: "CorrectionProfilePicker.qml"
            onLoaded: {
                const picker = item as CorrectionProfilePicker
                picker.profileChosen.connect(lane.choose)
                picker.dismissRequested.connect(pickerSheet.close)
            }
        }
    }
}
