// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the views of every part of Zephra placed in its slots. Each view is a file
// of this folder that takes this window as its required `desk` input and reaches the store and the
// window's model through it.
import QtQuick
import Zephra.Shell

MainWindow {
    id: window

    // The login item's controller, set by the application; null where there is none.
    property QtObject launchAtLogin: null

    viewInputs: ({ desk: window })
    editorView: Qt.resolvedUrl("DeskEditor.qml")
    optimizerPanelView: Qt.resolvedUrl("DeskOptimizerPanel.qml")
    lyricsPanelView: Qt.resolvedUrl("DeskLyricsPanel.qml")
    onboardingView: Qt.resolvedUrl("DeskOnboarding.qml")
    communityView: Qt.resolvedUrl("DeskCommunity.qml")
    feedbackView: Qt.resolvedUrl("DeskFeedback.qml")
    settingsPanelView: Qt.resolvedUrl("DeskSettingsPanel.qml")
    layoutBarView: Qt.resolvedUrl("DeskLayoutBar.qml")
    analyticsConsentView: Qt.resolvedUrl("DeskAnalyticsConsent.qml")
    nudgeCardView: Qt.resolvedUrl("DeskNudgeCard.qml")
    activationChecklistView: Qt.resolvedUrl("DeskActivationChecklist.qml")
}
