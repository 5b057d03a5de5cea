// The main window with the views of every part of Zephra placed in its slots.
import QtQuick
import Zephra.Shell
import Zephra.Settings

MainWindow {
    id: window

    // Views one area shows inside another's: the player deck inside the player route's editor,
    // the inline lyrics inside the deck, and the editor's preset controls and correction lane.
    property Component deckComponent: null
    property Component inlineLyricsComponent: null
    property Component presetControlsComponent: null
    property Component correctionLaneComponent: null
    // The login item's controller, set by the application; null where there is none.
    property QtObject launchAtLogin: null

    // The EQ editor of the selected route.

    // The editor's preset controls, correction lane and optimizer console.

    // The player deck.

    // The lyrics panels.

    // The tour, the community view and feedback.
    // The tour and the feedback sheet are built afresh for every presentation.
    onboardingComponent: Component {
        Loader {
            active: window.model.isPresentingOnboarding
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
            sourceComponent: FeedbackSheet {
                diagnosticSummary: window.model.feedbackDiagnosticSummary
                onCategorySelected: (category) => window.model.chooseFeedbackCategory(category)
                onCloseRequested: window.model.closeFeedback()
            }
        }
    }

    // The settings panel.

    // The layout bar over the route list.

    // The engagement cards and the consent sheet.
}
