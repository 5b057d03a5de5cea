// SPDX-License-Identifier: GPL-3.0-or-later
// The last stage of the guided setup: wait for the first live signal, offer three one-press ways to
// hear a difference, and confirm that the desk keeps it.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

ColumnLayout {
    id: root

    required property OnboardingTourModel tour

    spacing: 16

    Component.onCompleted: tour.personalizeAppeared()

    TourSetupHeader {
        objectName: "listenHeader"
        Layout.fillWidth: true
        kicker: root.tour.listenKicker
        title: root.tour.listenTitle
        detail: root.tour.listenDetail
    }

    RowLayout {
        objectName: "waitingRow"
        visible: root.tour.showsWaitingRow
        spacing: 9
        BusyIndicator {
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            running: parent.visible
        }
        KitText {
            text: qsTr("Waiting for non-silent audio…")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.75)
            font.family: "monospace"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    TourFeaturePanel {
        objectName: "troubleshootingPanel"
        Layout.fillWidth: true
        visible: root.tour.showsTroubleshooting
        icon: "wrench.and.screwdriver"
        title: qsTr("Still quiet?")
        detail: qsTr("Confirm the source is playing, Audio Capture is allowed, and the chosen output is connected. You can finish setup and use the route controls on the desk.")
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        TourActionButton {
            objectName: "popStartingPointButton"
            Layout.preferredWidth: 1
            text: qsTr("Pop starting point")
            iconName: "music.note"
            onClicked: root.tour.applyPopStartingPoint()
        }
        TourActionButton {
            objectName: "aiTuneButton"
            Layout.preferredWidth: 1
            text: qsTr("AI Tune")
            iconName: "sparkles"
            onClicked: root.tour.applyAITune()
        }
        TourActionButton {
            objectName: "bypassCompareButton"
            Layout.preferredWidth: 1
            text: qsTr("Bypass compare")
            iconName: "ear"
            onClicked: root.tour.compareBypass()
        }
    }

    RowLayout {
        objectName: "noteRow"
        visible: opacity > 0
        opacity: root.tour.personalizeNote !== "" ? 1 : 0
        spacing: 7
        Behavior on opacity {
            NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }
        KitIcon {
            name: "checkmark.circle.fill"
            size: 11
            color: Kit.accentColor(InterfaceAccent.Live)
        }
        KitText {
            objectName: "personalizeNote"
            text: root.tour.personalizeNote
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.85)
            font.family: "monospace"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }

    TourFeaturePanel {
        objectName: "closingPanel"
        Layout.fillWidth: true
        icon: root.tour.closingPanelIcon
        title: root.tour.closingPanelTitle
        detail: qsTr("Routes, tuning, correction, and output targets reopen where you left them. No account is required.")
    }

    Item {
        Layout.fillHeight: true
    }
}
