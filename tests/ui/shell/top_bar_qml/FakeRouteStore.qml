// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The route store as the top bar, the banners and the landing read it, with its operations
// counting their calls.
QtObject {
    property var liveRouteIDs: []
    property string viewMode: "eq"
    property int shortcutPulseCount: 0
    property string shortcutActivityLabel: ""
    property string audioPermissionStatus: "unknown"
    property var availableUpdate: ({})
    property int routeCount: 0
    property QtObject updateChecker: QtObject {
        property string currentShortVersion: "2.0"
    }

    property int feedbackRecords: 0
    property int permissionRequests: 0
    property int skips: 0
    property int dismissals: 0

    function recordFeedbackOpened() { feedbackRecords += 1 }
    function requestAudioPermission() { permissionRequests += 1 }
    function skipAvailableUpdate() { skips += 1; availableUpdate = {} }
    function dismissAvailableUpdate() { dismissals += 1; availableUpdate = {} }
}
