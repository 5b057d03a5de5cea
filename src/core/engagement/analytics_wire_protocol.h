// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analytics service's request bodies and answers: credentials, the registration answer and
// the event batch, with UUIDs written in upper case and read in either case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engagement/retention_event.h"
#include "core/support/uuid.h"

namespace sorvane {

struct AnalyticsCredentials {
    support::Uuid installationID;
    std::string token;

    friend bool operator==(const AnalyticsCredentials&, const AnalyticsCredentials&) = default;

    std::string encode() const;
    // Also the body of the registration answer; none when a key is missing or of the wrong type.
    static std::optional<AnalyticsCredentials> decode(std::string_view bytes);
};

struct AnalyticsWireProtocol {
    static constexpr std::string_view registerPath = "api/analytics/v1/register";
    static constexpr std::string_view eventsPath = "api/analytics/v1/events";
    static constexpr std::string_view historyPath = "api/analytics/v1/history";
    static constexpr std::string_view launchPath = "api/analytics/v1/launch";
    static constexpr std::string_view registerBody = "{}";

    // {"installationID": ..., "events": [...]}.
    static std::string batchBody(const support::Uuid& installationID, const std::vector<RetentionEvent>& events);
    static std::string bearer(const AnalyticsCredentials& credentials) { return "Bearer " + credentials.token; }
};

}  // namespace sorvane
