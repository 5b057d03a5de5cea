// SPDX-License-Identifier: GPL-3.0-or-later
// The first stage of the guided setup: route a playing app or open the player deck.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

ColumnLayout {
    id: root

    required property OnboardingTourModel tour

    spacing: 18

    TourSetupHeader {
        Layout.fillWidth: true
        kicker: qsTr("WELCOME TO ZEPHRA")
        title: qsTr("Hear your computer, tuned app by app.")
        detail: qsTr("Choose the quickest path to real audio. Zephra needs no account, processes sound locally and keeps your routes on this computer.")
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12

        TourPathCard {
            objectName: "appPathCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            iconName: "app.connected.to.app.below.fill"
            text: qsTr("Route a playing app")
            detail: root.tour.appCardDetail
            emphasized: root.tour.isSupportedAppPlaying
            onClicked: root.tour.chooseApp()
        }
        TourPathCard {
            objectName: "playerPathCard"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            iconName: "opticaldisc"
            text: qsTr("Open the player deck")
            detail: qsTr("Play FLAC, ALAC, WAV, or MP3 files through the same EQ.")
            emphasized: !root.tour.isSupportedAppPlaying
            onClicked: root.tour.choosePlayerDeck()
        }
    }

    RowLayout {
        spacing: 6
        KitIcon {
            name: "lock.shield"
            size: 11
            color: Qt.rgba(1, 1, 1, 0.6)
        }
        KitText {
            text: qsTr("No tracking. Optional anonymous usage data.")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    Item {
        Layout.fillHeight: true
    }
}
