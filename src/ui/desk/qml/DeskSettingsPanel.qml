// SPDX-License-Identifier: GPL-3.0-or-later
// The desk's settings panel, with the audio permission control and the login item.
import QtQuick
import Zephra.Settings

SettingsSheet {
    id: sheet

    required property DeskWindow desk

    store: sheet.desk.store
    launchAtLogin: sheet.desk.launchAtLogin
    audioPermissionControl: Component { AudioPermissionControl {} }
    showsSoftwareUpdate: sheet.desk.model.showsSoftwareUpdate
    systemReduceMotion: sheet.desk.model.systemReduceMotion
    systemReduceTransparency: sheet.desk.model.systemReduceTransparency
    onReplayTourRequested: sheet.desk.model.replayTourFromSettings()
    onFeedbackRequested: sheet.desk.model.sendFeedbackFromSettings()
    onCloseRequested: sheet.desk.model.closeSettings()
}
