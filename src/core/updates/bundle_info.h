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

    // What every reader shows or sends for a version the build does not carry.
    static constexpr const char* missingVersion = "0";

    static BundleInfo main();
    // The versions as text: the key's value, or `missingVersion` when it is not set.
    std::string shortVersionText() const { return shortVersion.value_or(missingVersion); }
    std::string bundleVersionText() const { return bundleVersion.value_or(missingVersion); }
};

}  // namespace sorvane
