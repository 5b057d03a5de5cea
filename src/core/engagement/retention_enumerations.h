// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The closed enumerations of the engagement records; each is written as its case name and read back
// by exact match.
#include <array>
#include <optional>
#include <string_view>

#include "core/support/raw_value.h"

namespace sorvane {

// The user's answer to the usage-data question.
enum class AnalyticsConsent {
    undecided,
    enabled,
    disabled
};
// The values the reader searches. An enumerator left out here could still be written by rawValue
// but would not be found again. The size must match the list: too many entries do not compile,
// while too few are filled up with the zero value, here undecided.
inline constexpr std::array<AnalyticsConsent, 3> allAnalyticsConsents{
    AnalyticsConsent::undecided, AnalyticsConsent::enabled, AnalyticsConsent::disabled};
// The returned view refers to a string literal, so it may be kept without copying.
std::string_view rawValue(AnalyticsConsent value);

// A place of the main window an engagement feature can open.
enum class RetentionDestination {
    setup,
    routeList,
    eqEditor,
    correctionPicker,
    playerDeck
};
// Must list each destination once, in step with the enumeration above.
inline constexpr std::array<RetentionDestination, 5> allRetentionDestinations{
    RetentionDestination::setup, RetentionDestination::routeList, RetentionDestination::eqEditor,
    RetentionDestination::correctionPicker, RetentionDestination::playerDeck};
// Gives the stored name; nudgeDestination gives the place a card leads to.
std::string_view rawValue(RetentionDestination value);

// The installation's arm of the guided-activation experiment.
enum class RetentionExperimentVariant {
    guidedActivationA,
    guidedActivationB
};
// Reading a stored arm searches these two; an event's arm is required, so both must stay listed
// even if one is no longer handed out.
inline constexpr std::array<RetentionExperimentVariant, 2> allRetentionExperimentVariants{
    RetentionExperimentVariant::guidedActivationA, RetentionExperimentVariant::guidedActivationB};
std::string_view rawValue(RetentionExperimentVariant value);

// An application route or the local player route.
enum class RetentionRouteKind {
    app,
    player
};
// Keep in step with the enumeration; the counted listening tick is also reported as one of these
// two kinds.
inline constexpr std::array<RetentionRouteKind, 2> allRetentionRouteKinds{RetentionRouteKind::app,
                                                                          RetentionRouteKind::player};
std::string_view rawValue(RetentionRouteKind value);

// The result attached to permission, route-start and nudge events.
enum class RetentionOutcome {
    // This is the zero value, so a value-initialized outcome means success; events therefore hold
    // the outcome as an optional, where absence stays distinct.
    success,
    appUnavailable,
    outputUnavailable,
    permissionDenied,
    engineFailure,
    cancelled
};
// A seventh outcome needs the size raised to 7 and an entry added. Raising only the size would
// append a second success and leave the new name unreadable.
inline constexpr std::array<RetentionOutcome, 6> allRetentionOutcomes{
    RetentionOutcome::success,          RetentionOutcome::appUnavailable, RetentionOutcome::outputUnavailable,
    RetentionOutcome::permissionDenied, RetentionOutcome::engineFailure,  RetentionOutcome::cancelled};
std::string_view rawValue(RetentionOutcome value);

// A feature the user touched.
enum class RetentionFeature {
    equalizer,
    genre,
    correction,
    output,
    autoActivation,
    aiTune,
    preset,
    launchAtLogin,
    weeklyRecap
};
// Nine entries, one for each feature, laid out in declaration order to make a gap easy to spot.
inline constexpr std::array<RetentionFeature, 9> allRetentionFeatures{
    RetentionFeature::equalizer, RetentionFeature::genre,          RetentionFeature::correction,
    RetentionFeature::output,    RetentionFeature::autoActivation, RetentionFeature::aiTune,
    RetentionFeature::preset,    RetentionFeature::launchAtLogin,  RetentionFeature::weeklyRecap};
std::string_view rawValue(RetentionFeature value);

// The category chosen in the feedback sheet.
enum class RetentionFeedbackCategory {
    grievance,
    bug,
    idea,
    praise
};
// The name ends in "Categorys", and fromRawValue in the source file uses that spelling.
inline constexpr std::array<RetentionFeedbackCategory, 4> allRetentionFeedbackCategorys{
    RetentionFeedbackCategory::grievance, RetentionFeedbackCategory::bug, RetentionFeedbackCategory::idea,
    RetentionFeedbackCategory::praise};
std::string_view rawValue(RetentionFeedbackCategory value);

// A one-card suggestion.
enum class RetentionNudge {
    // The order here is not the priority: NudgeRules::candidate tests feedback first, although it
    // is listed last.
    activationSuccess,
    tryTuning,
    addCorrection,
    enableAuto,
    launchAtLogin,
    feedback
};
// Used for reading names back, not for choosing a card, so its order has no effect on which nudge
// is shown.
inline constexpr std::array<RetentionNudge, 6> allRetentionNudges{
    RetentionNudge::activationSuccess, RetentionNudge::tryTuning,     RetentionNudge::addCorrection,
    RetentionNudge::enableAuto,        RetentionNudge::launchAtLogin, RetentionNudge::feedback};
std::string_view rawValue(RetentionNudge value);

// What a usage event reports.
enum class RetentionEventKind {
    firstLaunch,
    onboardingPath,
    audioPermission,
    routeCreated,
    routeStart,
    firstSignal,
    activationCompleted,
    dailyValueCompleted,
    featureUsed,
    nudgeAction,
    analyticsConsent,
    notificationConsent,
    notificationOpened,
    feedbackOpened
};
// Fourteen entries for fourteen kinds. An event whose kind is missing from this list could be
// saved but its kind not recognized on reading.
inline constexpr std::array<RetentionEventKind, 14> allRetentionEventKinds{
    RetentionEventKind::firstLaunch,         RetentionEventKind::onboardingPath,
    RetentionEventKind::audioPermission,     RetentionEventKind::routeCreated,
    RetentionEventKind::routeStart,          RetentionEventKind::firstSignal,
    RetentionEventKind::activationCompleted, RetentionEventKind::dailyValueCompleted,
    RetentionEventKind::featureUsed,         RetentionEventKind::nudgeAction,
    RetentionEventKind::analyticsConsent,    RetentionEventKind::notificationConsent,
    RetentionEventKind::notificationOpened,  RetentionEventKind::feedbackOpened};
std::string_view rawValue(RetentionEventKind value);

// Whether the desktop shows the application's notifications.
enum class NotificationAuthorizationState {
    notDetermined,
    denied,
    authorized
};
// Three entries, searched when a stored state is read back.
inline constexpr std::array<NotificationAuthorizationState, 3> allNotificationAuthorizationStates{
    NotificationAuthorizationState::notDetermined, NotificationAuthorizationState::denied,
    NotificationAuthorizationState::authorized};
std::string_view rawValue(NotificationAuthorizationState value);

// The card texts (English, also the translation keys) and where the card's open action leads.
std::string_view nudgeTitle(RetentionNudge nudge);
// Goes with nudgeTitle for the same nudge; both return source text that still needs translating.
std::string_view nudgeDetail(RetentionNudge nudge);
// Total over the enumeration: nudges without a place of their own lead to the route list.
RetentionDestination nudgeDestination(RetentionNudge nudge);

}  // namespace sorvane
namespace sorvane::support {
// Explicit specializations must be declared before a use that would instantiate the general
// template, so code that reads these types, such as requireRawValue, needs this header included
// first.
template <>
std::optional<AnalyticsConsent> fromRawValue<AnalyticsConsent>(std::string_view text);
template <>
std::optional<RetentionDestination> fromRawValue<RetentionDestination>(std::string_view text);
template <>
std::optional<RetentionExperimentVariant> fromRawValue<RetentionExperimentVariant>(std::string_view text);
template <>
std::optional<RetentionRouteKind> fromRawValue<RetentionRouteKind>(std::string_view text);
template <>
std::optional<RetentionOutcome> fromRawValue<RetentionOutcome>(std::string_view text);
template <>
std::optional<RetentionFeature> fromRawValue<RetentionFeature>(std::string_view text);
template <>
std::optional<RetentionFeedbackCategory> fromRawValue<RetentionFeedbackCategory>(std::string_view text);
template <>
std::optional<RetentionNudge> fromRawValue<RetentionNudge>(std::string_view text);
// The result is none for an unknown name, which lets the caller decide whether that is an error.
template <>
std::optional<RetentionEventKind> fromRawValue<RetentionEventKind>(std::string_view text);
template <>
std::optional<NotificationAuthorizationState> fromRawValue<NotificationAuthorizationState>(std::string_view text);
}  // namespace sorvane::support
