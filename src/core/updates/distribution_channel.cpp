// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/distribution_channel.h"

#include "core/support/unicode_text.h"

namespace sorvane {

// Converts the channel enum to text and finds a bundle's channel by looking its lower-cased value
// up among the known channels. An absent or unmatched value ends as direct, so callers get a
// channel in every case.
std::string_view rawValue(DistributionChannel value) {
    switch (value) {
        case DistributionChannel::direct:
            return "direct";
        case DistributionChannel::appStore:
            return "appstore";
    }
    // Reached only when value holds a number outside the enumerators, for instance after a cast.
    return "direct";
}

DistributionChannel distributionChannelFromBundleValue(const std::optional<std::string>& value) {
    if (!value) return DistributionChannel::direct;
    // Lower-casing turns "AppStore" into "appstore", the spelling rawValue uses.
    return support::fromRawValue<DistributionChannel>(support::lowerCased(*value))
        .value_or(DistributionChannel::direct);
}

DistributionChannel currentDistributionChannel(const BundleInfo& bundle) {
    return distributionChannelFromBundleValue(bundle.distributionChannel);
}

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<DistributionChannel> fromRawValue<DistributionChannel>(std::string_view text) {
    return matchRawValue(allDistributionChannels, text);
}
}  // namespace sorvane::support
