// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/retention_enumerations.h"

#include "core/support/translatable_text.h"

namespace sorvane {

// Maps the engagement enumerations to their stored names and back, and supplies the texts and
// target of each suggestion card. Writing goes through one switch per type, and reading searches
// the type's array of values from the header, so a new enumerator needs both a case here and an
// entry there. The names end up in saved JSON, so changing one makes older records unreadable for
// that value. The functions keep no state, and the views they return point at string literals,
// which live as long as the program.
std::string_view rawValue(AnalyticsConsent value) {
    switch (value) {
        case AnalyticsConsent::undecided:
            return "undecided";
        case AnalyticsConsent::enabled:
            return "enabled";
        case AnalyticsConsent::disabled:
            return "disabled";
    }
    // Reached only by a number outside the enumerators, such as a bad cast. The switch has no
    // default label, so compilers can warn when a new enumerator lacks a case; the answer counts
    // as no decision, neither consent nor refusal.
    return "undecided";
}

// Written under the event key "destination" when the event carries one. The spelling follows the
// enumerator exactly, capitals included, since reading back is an exact match: "routelist" would
// not find routeList.
std::string_view rawValue(RetentionDestination value) {
    switch (value) {
        case RetentionDestination::setup:
            return "setup";
        case RetentionDestination::routeList:
            return "routeList";
        case RetentionDestination::eqEditor:
            return "eqEditor";
        case RetentionDestination::correctionPicker:
            return "correctionPicker";
        case RetentionDestination::playerDeck:
            return "playerDeck";
    }
    return "setup";
}

// Each event stores this name under "experimentVariant", so the two spellings must stay distinct
// and stable for records of both arms to remain separable.
std::string_view rawValue(RetentionExperimentVariant value) {
    switch (value) {
        case RetentionExperimentVariant::guidedActivationA:
            return "guidedActivationA";
        case RetentionExperimentVariant::guidedActivationB:
            return "guidedActivationB";
    }
    return "guidedActivationA";
}

// The event key "routeKind" holds this name. It is a type of its own, separate from RouteKind,
// which the nudge rules read from a route.
std::string_view rawValue(RetentionRouteKind value) {
    switch (value) {
        case RetentionRouteKind::app:
            return "app";
        case RetentionRouteKind::player:
            return "player";
    }
    return "app";
}

// Names the result stored under "outcome". An event without a result leaves the key out, so
// "success" is written only when success was set, not as a filler for a missing outcome.
std::string_view rawValue(RetentionOutcome value) {
    switch (value) {
        case RetentionOutcome::success:
            return "success";
        case RetentionOutcome::appUnavailable:
            return "appUnavailable";
        case RetentionOutcome::outputUnavailable:
            return "outputUnavailable";
        case RetentionOutcome::permissionDenied:
            return "permissionDenied";
        case RetentionOutcome::engineFailure:
            return "engineFailure";
        case RetentionOutcome::cancelled:
            return "cancelled";
    }
    // An out-of-range number would read as "success" here, so callers must pass a real enumerator.
    return "success";
}

// Some names also occur in other enumerations: "launchAtLogin" is both a feature and a nudge. They
// do not clash in an event, because the feature goes under "feature" and the nudge under "nudge",
// and each key is read back with its own type.
std::string_view rawValue(RetentionFeature value) {
    switch (value) {
        case RetentionFeature::equalizer:
            return "equalizer";
        case RetentionFeature::genre:
            return "genre";
        case RetentionFeature::correction:
            return "correction";
        case RetentionFeature::output:
            return "output";
        case RetentionFeature::autoActivation:
            return "autoActivation";
        case RetentionFeature::aiTune:
            return "aiTune";
        case RetentionFeature::preset:
            return "preset";
        case RetentionFeature::launchAtLogin:
            return "launchAtLogin";
        case RetentionFeature::weeklyRecap:
            return "weeklyRecap";
    }
    return "equalizer";
}

// Stored under "feedbackCategory" in an event.
std::string_view rawValue(RetentionFeedbackCategory value) {
    switch (value) {
        case RetentionFeedbackCategory::grievance:
            return "grievance";
        case RetentionFeedbackCategory::bug:
            return "bug";
        case RetentionFeedbackCategory::idea:
            return "idea";
        case RetentionFeedbackCategory::praise:
            return "praise";
    }
    return "grievance";
}

// These are the stored names of the cards, not their visible texts; nudgeTitle and nudgeDetail can
// be reworded without touching saved records.
std::string_view rawValue(RetentionNudge value) {
    switch (value) {
        case RetentionNudge::activationSuccess:
            return "activationSuccess";
        case RetentionNudge::tryTuning:
            return "tryTuning";
        case RetentionNudge::addCorrection:
            return "addCorrection";
        case RetentionNudge::enableAuto:
            return "enableAuto";
        case RetentionNudge::launchAtLogin:
            return "launchAtLogin";
        case RetentionNudge::feedback:
            return "feedback";
    }
    return "activationSuccess";
}

// The name an event stores under the required key "kind". Unlike the optional details, a kind must
// always be present, so a renamed value would affect the reading of the whole event and not just
// one field.
std::string_view rawValue(RetentionEventKind value) {
    switch (value) {
        case RetentionEventKind::firstLaunch:
            return "firstLaunch";
        case RetentionEventKind::onboardingPath:
            return "onboardingPath";
        case RetentionEventKind::audioPermission:
            return "audioPermission";
        case RetentionEventKind::routeCreated:
            return "routeCreated";
        case RetentionEventKind::routeStart:
            return "routeStart";
        case RetentionEventKind::firstSignal:
            return "firstSignal";
        case RetentionEventKind::activationCompleted:
            return "activationCompleted";
        case RetentionEventKind::dailyValueCompleted:
            return "dailyValueCompleted";
        case RetentionEventKind::featureUsed:
            return "featureUsed";
        case RetentionEventKind::nudgeAction:
            return "nudgeAction";
        case RetentionEventKind::analyticsConsent:
            return "analyticsConsent";
        case RetentionEventKind::notificationConsent:
            return "notificationConsent";
        case RetentionEventKind::notificationOpened:
            return "notificationOpened";
        case RetentionEventKind::feedbackOpened:
            return "feedbackOpened";
    }
    return "firstLaunch";
}

// Not part of RetentionEvent's JSON, but it follows the same pairing of switch and array, so it
// can be written and read back in the same way.
std::string_view rawValue(NotificationAuthorizationState value) {
    switch (value) {
        case NotificationAuthorizationState::notDetermined:
            return "notDetermined";
        case NotificationAuthorizationState::denied:
            return "denied";
        case NotificationAuthorizationState::authorized:
            return "authorized";
    }
    return "notDetermined";
}

// Returns the English source text, not a translation. QT_TRANSLATE_NOOP only marks the literal for
// Qt's extraction tool and leaves it unchanged, so the caller must translate it at display time
// with the same context, "RetentionNudge". Rewording a literal also changes its translation key,
// and existing translations then no longer match.
std::string_view nudgeTitle(RetentionNudge nudge) {
    switch (nudge) {
        case RetentionNudge::activationSuccess:
            return QT_TRANSLATE_NOOP("RetentionNudge", "Your sound desk is saved");
        case RetentionNudge::tryTuning:
            return QT_TRANSLATE_NOOP("RetentionNudge", "Give this route its own sound");
        case RetentionNudge::addCorrection:
            return QT_TRANSLATE_NOOP("RetentionNudge", "Correct your headphones");
        case RetentionNudge::enableAuto:
            return QT_TRANSLATE_NOOP("RetentionNudge", "Let this route follow playback");
        case RetentionNudge::launchAtLogin:
            return QT_TRANSLATE_NOOP("RetentionNudge", "Have Zephra ready after login");
        case RetentionNudge::feedback:
            return QT_TRANSLATE_NOOP("RetentionNudge", "Is routing giving you trouble?");
    }
    // Empty rather than some card's title, so an out-of-range number shows no misleading text.
    return "";
}

// The longer text that goes with nudgeTitle, under the same translation context and the same rule:
// the literal is the key. Both switches must cover the same nudges, or a card would have a title
// and an empty body.
std::string_view nudgeDetail(RetentionNudge nudge) {
    switch (nudge) {
        case RetentionNudge::activationSuccess:
            return QT_TRANSLATE_NOOP(
                "RetentionNudge",
                "Zephra will restore this route, tuning, correction, and output the next time you open it.");
        case RetentionNudge::tryTuning:
            return QT_TRANSLATE_NOOP(
                "RetentionNudge",
                "Try a genre preset or AI Tune. You can bypass it instantly to compare before and after.");
        case RetentionNudge::addCorrection:
            return QT_TRANSLATE_NOOP(
                "RetentionNudge",
                "A bundled AutoEq profile can compensate for the headphones connected to this computer.");
        case RetentionNudge::enableAuto:
            return QT_TRANSLATE_NOOP(
                "RetentionNudge", "Auto mode starts and pauses the route with the source app, without another click.");
        case RetentionNudge::launchAtLogin:
            return QT_TRANSLATE_NOOP("RetentionNudge",
                                     "Open Zephra quietly at login so Auto routes are ready when playback begins.");
        case RetentionNudge::feedback:
            return QT_TRANSLATE_NOOP(
                "RetentionNudge",
                "Send the developer a coarse diagnostic summary. Nothing is sent until your mail app says so.");
    }
    return "";
}

RetentionDestination nudgeDestination(RetentionNudge nudge) {
    switch (nudge) {
        case RetentionNudge::tryTuning:
            return RetentionDestination::eqEditor;
        case RetentionNudge::addCorrection:
            return RetentionDestination::correctionPicker;
        // Covers activationSuccess, enableAuto, launchAtLogin and feedback. Having a default, this
        // switch gives no warning for a new nudge, which would open the route list until it gets
        // its own case.
        default:
            return RetentionDestination::routeList;
    }
}

}  // namespace sorvane

namespace sorvane::support {
// Each specialization below hands its own array to the shared search, which gives none when no
// name matches. "enabled" yields AnalyticsConsent::enabled, while "Enabled" yields none.
template <>
std::optional<AnalyticsConsent> fromRawValue<AnalyticsConsent>(std::string_view text) {
    return matchRawValue(allAnalyticsConsents, text);
}
template <>
std::optional<RetentionDestination> fromRawValue<RetentionDestination>(std::string_view text) {
    return matchRawValue(allRetentionDestinations, text);
}
template <>
std::optional<RetentionExperimentVariant> fromRawValue<RetentionExperimentVariant>(std::string_view text) {
    return matchRawValue(allRetentionExperimentVariants, text);
}
// Text is tried against this type's names alone, so "playerDeck", a destination, is none here
// although "player" matches.
template <>
std::optional<RetentionRouteKind> fromRawValue<RetentionRouteKind>(std::string_view text) {
    return matchRawValue(allRetentionRouteKinds, text);
}
template <>
std::optional<RetentionOutcome> fromRawValue<RetentionOutcome>(std::string_view text) {
    return matchRawValue(allRetentionOutcomes, text);
}
template <>
std::optional<RetentionFeature> fromRawValue<RetentionFeature>(std::string_view text) {
    return matchRawValue(allRetentionFeatures, text);
}
template <>
std::optional<RetentionFeedbackCategory> fromRawValue<RetentionFeedbackCategory>(std::string_view text) {
    return matchRawValue(allRetentionFeedbackCategorys, text);
}
// Finds a nudge by its stored name; a title such as "Correct your headphones" is none.
template <>
std::optional<RetentionNudge> fromRawValue<RetentionNudge>(std::string_view text) {
    return matchRawValue(allRetentionNudges, text);
}
// Serves the required "kind" of an event, so all fourteen values must be in the array for each
// written event to be readable.
template <>
std::optional<RetentionEventKind> fromRawValue<RetentionEventKind>(std::string_view text) {
    return matchRawValue(allRetentionEventKinds, text);
}
template <>
std::optional<NotificationAuthorizationState> fromRawValue<NotificationAuthorizationState>(std::string_view text) {
    return matchRawValue(allNotificationAuthorizationStates, text);
}
}  // namespace sorvane::support
