// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One usage event: built by the engagement controller, kept in the pre-consent backlog and sent in
// batches to the analytics service, always in the same JSON form.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/engagement/local_calendar.h"
#include "core/engagement/retention_enumerations.h"
#include "core/support/date.h"
#include "core/support/uuid.h"
#include "core/updates/bundle_info.h"
#include "core/updates/distribution_channel.h"

namespace sorvane {

struct RetentionEvent {
    // The optional values an event may carry.
    struct Details {
        std::optional<RetentionRouteKind> routeKind;
        std::optional<RetentionOutcome> outcome;
        std::optional<AnalyticsConsent> consent;
        std::optional<RetentionFeature> feature;
        std::optional<RetentionNudge> nudge;
        std::optional<RetentionDestination> destination;
        std::optional<RetentionFeedbackCategory> feedbackCategory;
        std::optional<bool> enabled;
        friend bool operator==(const Details&, const Details&) = default;
    };

    support::Uuid id;
    std::int64_t schemaVersion = 1;
    support::Date occurredAt;  // the start of the UTC hour
    std::string localDay;      // day key of the exact time
    std::string appVersion;
    std::string build;
    std::string channel;
    RetentionExperimentVariant experimentVariant = RetentionExperimentVariant::guidedActivationA;
    RetentionEventKind kind = RetentionEventKind::firstLaunch;
    Details details;

    friend bool operator==(const RetentionEvent&, const RetentionEvent&) = default;

    static RetentionEvent make(RetentionEventKind kind, DistributionChannel channel, RetentionExperimentVariant variant,
                               const Details& details, support::Date now, const BundleInfo& bundle,
                               const LocalCalendar& calendar);

    // JSON object with the nine required members and the optional ones that are present.
    nlohmann::ordered_json toJson() const;
    // Throws support::JsonError when a required member is missing or any member is malformed.
    static RetentionEvent fromJson(const nlohmann::json& json);
};

// "%04d-%02d-%02d" of the calendar day on which `date` falls.
std::string dayKey(support::Date date, const LocalCalendar& calendar);
// The start of the day a day key names; none unless the key holds exactly three numbers.
std::optional<support::Date> dateFromDayKey(const std::string& key, const LocalCalendar& calendar);

// ISO-8601 UTC date-times with whole seconds and a trailing "Z".
std::string isoDateTime(support::Date date);
std::optional<support::Date> parseIsoDateTime(const std::string& text);

}  // namespace sorvane
