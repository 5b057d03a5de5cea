// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with the views of every part of Zephra placed in its slots.
import QtQuick
import Zephra.Editor
import Zephra.Engagement
import Zephra.Kit
import Zephra.Layouts
import Zephra.Player
import Zephra.Settings
import Zephra.Shell

// Every view below is a component one of the window's loaders creates. Qt 6.4's Loader cannot
// create a component bound to its file (pragma ComponentBehavior: Bound), so they stay unbound and
// find `window` through their context, which the linter does not follow.
// qmllint disable unqualified
MainWindow {
    id: window

    // The login item's controller, set by the application; null where there is none. Views one
    // area shows inside another's (the player deck inside the player route's editor, the inline
    // lyrics inside the deck, the editor's preset controls and correction lane) are declared in
    // their own area's section below.
    property QtObject launchAtLogin: null

    // The EQ editor of the selected route.
    editorComponent: Component {
        EditorPanel {
            store: window.store
            // The editor slot's loader carries the route; it is the panel's parent once placed.
            routeID: (parent as EditorSlot)?.routeID ?? ""
            deckComponent: window.deckComponent
            presetControlsComponent: window.presetControlsComponent
            correctionLaneComponent: window.correctionLaneComponent
        }
    }

    // The editor's preset controls, correction lane and optimizer console.
    property Component presetControlsComponent: Component { PresetControls {} }
    property Component correctionLaneComponent: Component { CorrectionLane {} }
    optimizerPanelComponent: Component {
        OptimizerConsole {
            store: window.store
            optimizer: window.model.optimizer // qmllint disable type
            accent: Kit.theme(window.model.activeTheme).beatAccent
        }
    }

    // The player deck.
    property Component deckComponent: Component {
        PlayerDeckView { inlineLyricsComponent: window.inlineLyricsComponent }
    }

    // The lyrics panels.
    lyricsPanelComponent: Component {
        LyricsSidePanel {
            player: window.store.playerModel // qmllint disable type
            onCloseRequested: window.model.closeLyricsPanel()
        }
    }
    property Component inlineLyricsComponent: Component {
        InlineLyricsPane {
            player: window.store.playerModel // qmllint disable type
            onExpandRequested: window.model.lyricsPanelOpen = true
        }
    }

    // The tour, the community view and feedback.
    // The tour and the feedback sheet are built afresh for every presentation.
    onboardingComponent: Component {
        Loader {
            active: window.model.isPresentingOnboarding
            // The sheet's keyboard goes on to the tour.
            focus: true
            sourceComponent: OnboardingTour {
                store: window.store
                minimalMotion: window.model.environmentMinimalMotion
                onFinished: (destination) => window.model.finishOnboarding(destination)
            }
        }
    }
    communityComponent: Component {
        CommunityView {
            store: window.store
            minimalMotion: window.model.environmentMinimalMotion
        }
    }
    feedbackComponent: Component {
        Loader {
            active: window.model.isPresentingFeedback
            focus: true
            sourceComponent: FeedbackSheet {
                diagnosticSummary: window.model.feedbackDiagnosticSummary
                onCategorySelected: (category) => window.model.chooseFeedbackCategory(category)
                onCloseRequested: window.model.closeFeedback()
            }
        }
    }

    // The settings panel.
    settingsPanelComponent: Component {
        SettingsSheet {
            store: window.store
            launchAtLogin: window.launchAtLogin
            audioPermissionControl: Component { AudioPermissionControl {} }
            showsSoftwareUpdate: window.model.showsSoftwareUpdate
            systemReduceMotion: window.model.systemReduceMotion
            systemReduceTransparency: window.model.systemReduceTransparency
            onReplayTourRequested: window.model.replayTourFromSettings()
            onFeedbackRequested: window.model.sendFeedbackFromSettings()
            onCloseRequested: window.model.closeSettings()
        }
    }

    // The layout bar over the route list.
    layoutBarComponent: LayoutBar {
        objectName: "layoutBar"
        store: window.store
    }

    // The engagement cards and the consent sheet.
    analyticsConsentComponent: AnalyticsConsentSheet {
        retention: window.store.retention
    }
    nudgeCardComponent: RetentionNudgeCard {
        nudge: window.model.nudgeCard
        onOpenRequested: window.model.openNudge()
        onLaterRequested: window.model.postponeNudge()
        onNeverRequested: window.model.refuseNudge()
    }
    activationChecklistComponent: ActivationChecklistCard {
        offeredWidth: window.width - 36
        onContinueRequested: window.model.continueActivationChecklist()
        onDismissRequested: window.model.dismissActivationChecklist()
    }
}
