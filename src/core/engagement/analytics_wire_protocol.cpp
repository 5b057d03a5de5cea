// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engagement/analytics_wire_protocol.h"

#include "core/support/json_helpers.h"

namespace sorvane {

// Converts credentials and event batches to JSON text and reads credentials back, giving either a
// complete pair or none.
std::string AnalyticsCredentials::encode() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["installationID"] = installationID.toString();
    json["token"] = token;
    return json.dump();
}

std::optional<AnalyticsCredentials> AnalyticsCredentials::decode(std::string_view bytes) {
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // turns into no credentials.
    nlohmann::json json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    try {
        AnalyticsCredentials credentials;
        credentials.installationID = support::requireUuid(json, "installationID");
        credentials.token = support::requireString(json, "token");
        return credentials;
    } catch (const support::JsonError&) {
        // A missing or mistyped key ends here, so a half-filled value never reaches the caller.
        return std::nullopt;
    }
}

std::string AnalyticsWireProtocol::batchBody(const support::Uuid& installationID,
                                             const std::vector<RetentionEvent>& events) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["installationID"] = installationID.toString();
    // Starting from an explicit array makes a batch without events write [] where a default value
    // would write null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const RetentionEvent& event : events) array.push_back(event.toJson());
    json["events"] = array;
    return json.dump();
}

}  // namespace sorvane
