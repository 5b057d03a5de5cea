// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The persisted engagement record of an installation: onboarding flags, listening totals, value
// days, the usage-data answer and its pre-consent backlog, nudge history and the experiment arm.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/engagement/retention_enumerations.h"
#include "core/engagement/retention_event.h"
#include "core/support/date.h"
#include "core/support/uuid.h"

namespace sorvane {

struct RetentionStateV1Decoded;

struct RetentionStateV1 {
    std::int64_t version = 1;
    support::Date firstLaunchAt;
    bool legacyOnboardingMigrated = false;
    bool guidedSetupCompleted = false;
    bool activationChecklistVisible = false;
    std::optional<support::Date> firstSignalAt;
    std::optional<support::Date> activatedAt;
    double cumulativeSignalSeconds = 0;
    bool configurationChanged = false;
    std::map<std::string, double> dailySignalSeconds;
    std::set<std::string> valueDays;
    std::set<std::string> appRouteValueDays;
    std::set<std::string> playerValueDays;
    double localTunedSeconds = 0;
    std::int64_t lastRestoredRouteCount = 0;
    std::optional<support::Date> lastValueAt;
    AnalyticsConsent analyticsConsent = AnalyticsConsent::undecided;
    bool consentPromptSuppressed = false;
    std::vector<RetentionEvent> preConsentEvents;  // oldest first
    bool remindersEnabled = false;
    std::set<RetentionNudge> dismissedNudges;
    std::vector<support::Date> nudgeImpressions;
    bool activationSuccessShown = false;
    std::set<RetentionFeature> featuresUsed;
    RetentionExperimentVariant experimentVariant = RetentionExperimentVariant::guidedActivationA;
    std::int64_t routeStartFailureCount = 0;
    bool feedbackEligibleAfterNudgeDismissal = false;

    friend bool operator==(const RetentionStateV1&, const RetentionStateV1&) = default;

    static constexpr std::size_t backlogLimit = 100;
    static constexpr double backlogMaximumAgeSeconds = 604800.0;

    // A fresh record; the seed's first byte picks the experiment arm (odd: B).
    static RetentionStateV1 fresh(support::Date now, const support::Uuid& variantSeed);

    // Appends to the pre-consent backlog, keeping the events no older than seven days before
    // `clockNow` and at most the last 100.
    void appendPreConsentEvent(const RetentionEvent& event, support::Date clockNow);

    std::string encode() const;

    static RetentionStateV1Decoded decode(const std::string& bytes);
};

// The outcome of reading a stored engagement record.
struct RetentionStateV1Decoded {
    // The record, or none when the document is unreadable.
    std::optional<RetentionStateV1> state;
    // Elements that could not be read (backlog events, unknown set members, bad dates) were
    // dropped: the stored bytes differ from the record and deserve a kept copy.
    bool droppedElements = false;
    // From an unreadable document: the usage-data answer and prompt suppression, when those
    // two members could still be read, so a damaged record never asks the question again.
    std::optional<AnalyticsConsent> readableConsent;
    bool readableConsentPromptSuppressed = false;
};

}  // namespace sorvane
