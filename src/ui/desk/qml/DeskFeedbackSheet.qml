// SPDX-License-Identifier: GPL-3.0-or-later
// The review and feedback form of the desk, with the diagnostics the window gathered.
import QtQuick
import Zephra.Settings

FeedbackSheet {
    id: sheet

    required property DeskWindow desk

    diagnosticSummary: sheet.desk.model.feedbackDiagnosticSummary
    onCategorySelected: category => sheet.desk.model.chooseFeedbackCategory(category)
    onCloseRequested: sheet.desk.model.closeFeedback()
}
