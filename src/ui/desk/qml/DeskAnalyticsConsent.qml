// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet asking whether the desk may send anonymous usage data.
import QtQuick
import Zephra.Engagement

AnalyticsConsentSheet {
    id: sheet

    required property DeskWindow desk

    retention: sheet.desk.store.retention
}
