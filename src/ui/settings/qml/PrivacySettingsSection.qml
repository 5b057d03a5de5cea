// SPDX-License-Identifier: GPL-3.0-or-later
// The PRIVACY & CONTINUITY card: anonymous usage data and its deletion, the local reminder, the
// login item, the weekly recap, the desktop's notification settings and the login item's last error.
import QtQuick
import QtQuick.Layouts
import Zephra.Kit
import Zephra.Settings

SettingsCard {
    id: root

    property var store: null
    // The login item's controller (isEnabled, errorMessage, setEnabled); null hides the login row.
    property QtObject launchAtLogin: null

    spacing: 12

    PrivacySettingsModel {
        id: privacy
        store: root.store
    }

    SettingsSectionTitle {
        title: qsTr("PRIVACY & CONTINUITY")
        icon: "hand.raised"
    }

    SettingsRow {
        objectName: "analyticsRow"
        title: qsTr("Anonymous usage data")
        detail: qsTr("Optional first-party milestones only. Audio, app and track names, file paths, output devices and email addresses are never included.")
        accessibleName: qsTr("Share anonymous usage data")
        isOn: privacy.analyticsEnabled
        onFlipped: on => privacy.setAnalyticsEnabled(on)
    }

    RowLayout {
        spacing: 8
        SettingsTintButton {
            objectName: "deleteHistoryButton"
            text: qsTr("Delete anonymous history")
            iconName: "trash"
            minHeight: 27
            horizontalPadding: 11
            onClicked: privacy.deleteAnalyticsHistory()
        }
        KitText {
            objectName: "deletedLabel"
            visible: privacy.historyDeleted
            text: qsTr("Deleted")
            textFormat: Text.PlainText
            color: Kit.accentColor(InterfaceAccent.Live)
            font.family: "monospace"
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }

    ColumnLayout {
        objectName: "remindersNote"
        visible: !privacy.remindersAvailable
        Layout.fillWidth: true
        spacing: 2
        KitText {
            text: qsTr("Helpful reminders")
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        KitText {
            Layout.fillWidth: true
            text: qsTr("Available after your first five-minute listening day. Zephra asks only when the benefit is clear.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    SettingsRow {
        objectName: "remindersRow"
        visible: privacy.remindersAvailable
        title: qsTr("Helpful reminders")
        detail: privacy.reminderDetail
        accessibleName: qsTr("Allow a local reminder after seven inactive days")
        isOn: privacy.remindersEnabled
        onFlipped: on => privacy.setRemindersEnabled(on)
    }

    SettingsRow {
        objectName: "loginRow"
        visible: root.launchAtLogin !== null
        title: qsTr("Open Zephra at login")
        detail: qsTr("Start quietly after login so Auto routes are ready. The desktop starts it from your autostart entries.")
        accessibleName: qsTr("Open Zephra at login")
        isOn: root.launchAtLogin !== null && root.launchAtLogin.isEnabled === true // qmllint disable type
        onFlipped: on => privacy.setLaunchAtLogin(root.launchAtLogin, on)
    }

    SettingsCard {
        objectName: "recapCard"
        padding: 10
        spacing: 3
        cornerRadius: 9
        KitText {
            text: qsTr("YOUR ZEPHRA WEEK")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.family: "monospace"
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.8
        }
        KitText {
            Layout.fillWidth: true
            objectName: "weeklySummary"
            text: privacy.weeklySummary
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        KitText {
            text: qsTr("This detailed recap stays on this computer.")
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.55)
            font.pixelSize: 11
            font.weight: Font.Medium
        }
    }

    SettingsTintButton {
        objectName: "notificationSettingsButton"
        visible: privacy.showsNotificationSettings
        text: qsTr("Open Notification Settings")
        iconName: "gearshape"
        minHeight: 27
        horizontalPadding: 11
        onClicked: privacy.openNotificationSettings()
    }

    KitText {
        objectName: "loginError"
        Layout.fillWidth: true
        readonly property string message: root.launchAtLogin !== null && root.launchAtLogin.errorMessage // qmllint disable type
                                          ? root.launchAtLogin.errorMessage : "" // qmllint disable type
        visible: message !== ""
        text: message
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Kit.accentColor(InterfaceAccent.Error)
        font.pixelSize: 11
        font.weight: Font.Medium
    }
}
