// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/bundle_info.h"

#include <string_view>

#include "zephra/bundle_info_values.h"

namespace sorvane {
namespace {

// Copies the build's text constants into a record of optionals, treating an empty constant as a
// key that is not set. That conversion lets the value_or fallbacks in BundleInfo apply, because
// they replace a missing value but would pass an empty text through.
std::optional<std::string> present(std::string_view value) {
    if (value.empty()) return std::nullopt;
    return std::string(value);
}

}  // namespace

BundleInfo BundleInfo::main() {
    BundleInfo info;
    info.shortVersion = present(bundle_values::CFBundleShortVersionString);
    info.bundleVersion = present(bundle_values::CFBundleVersion);
    info.bundleIdentifier = present(bundle_values::CFBundleIdentifier);
    info.distributionChannel = present(bundle_values::ZephraDistributionChannel);
    info.updateFeedURL = present(bundle_values::ZephraUpdateFeedURL);
    info.analyticsBaseURL = present(bundle_values::ZephraAnalyticsBaseURL);
    return info;
}

}  // namespace sorvane
