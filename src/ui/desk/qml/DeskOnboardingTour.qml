// SPDX-License-Identifier: GPL-3.0-or-later
// The guided setup tour of the desk; finishing it takes the user where they chose to go.
import QtQuick
import Zephra.Settings

OnboardingTour {
    id: tour

    required property DeskWindow desk

    store: tour.desk.store
    minimalMotion: tour.desk.model.environmentMinimalMotion
    onFinished: destination => tour.desk.model.finishOnboarding(destination)
}
