// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel's help card: replay the welcome tour, or review the app and send feedback.
import QtQuick
import QtQuick.Layouts

SettingsCard {
    id: root

    signal replayTourRequested()
    signal feedbackRequested()

    SettingsSectionTitle {
        title: qsTr("HELP")
        icon: "sparkles"
    }
    RowLayout {
        spacing: 8
        SettingsTintButton {
            objectName: "replayTourButton"
            text: qsTr("Replay welcome tour")
            iconName: "play.rectangle"
            minHeight: 28
            Accessible.name: qsTr("Replay the welcome tour")
            onClicked: root.replayTourRequested()
        }
        SettingsTintButton {
            objectName: "feedbackButton"
            text: qsTr("Review & feedback")
            iconName: "exclamationmark.bubble"
            minHeight: 28
            Accessible.name: qsTr("Review the app and send feedback")
            onClicked: root.feedbackRequested()
        }
    }
}
