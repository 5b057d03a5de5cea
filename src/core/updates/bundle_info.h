// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The build's bundle information keys (version, channel, service addresses); a key that is not set
// has no value. `main()` gives the values this build was configured with.
#include <optional>
#include <string>

namespace sorvane {

struct BundleInfo {
    std::optional<std::string> shortVersion;         // CFBundleShortVersionString
    std::optional<std::string> bundleVersion;        // CFBundleVersion
    std::optional<std::string> bundleIdentifier;     // CFBundleIdentifier
    std::optional<std::string> distributionChannel;  // ZephraDistributionChannel
    std::optional<std::string> updateFeedURL;        // ZephraUpdateFeedURL
    std::optional<std::string> analyticsBaseURL;     // ZephraAnalyticsBaseURL

    // A version the build does not carry: the update check compares it as the lowest version, while
    // usage events, the launch beacon and the feedback mail name the build a development one.
    static constexpr const char* missingVersion = "0";
    static constexpr const char* developmentVersion = "dev";

    static BundleInfo main();
    // The short version as the update check compares it: the key's value, or `missingVersion`.
    std::string shortVersionText() const { return shortVersion.value_or(missingVersion); }
    // The versions as reports carry them: the key's value, or `developmentVersion`.
    std::string reportedShortVersion() const { return shortVersion.value_or(developmentVersion); }
    std::string reportedBundleVersion() const { return bundleVersion.value_or(developmentVersion); }
};

}  // namespace sorvane
