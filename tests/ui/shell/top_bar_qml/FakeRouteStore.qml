// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The route store as the top bar, the banners and the landing read it, with its operations
// counting their calls.
QtObject {
    property var liveRouteIDs: []
    property string viewMode: "eq"
    property int shortcutPulseCount: 0
    property string shortcutActivityLabel: ""
    property QtObject capturePermission: QtObject {
        property string status: "unknown"
        property int requests: 0
        function request() { requests += 1 }
    }
    property int routeCount: 0

    property int feedbackRecords: 0

    function recordFeedbackOpened() { feedbackRecords += 1 }
}
