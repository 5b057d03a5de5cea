// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How this copy of the application was distributed: directly from its maker, or through a store.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/support/raw_value.h"
#include "core/updates/bundle_info.h"

namespace sorvane {

enum class DistributionChannel {
    direct,
    appStore
};

inline constexpr std::array<DistributionChannel, 2> allDistributionChannels{DistributionChannel::direct,
                                                                            DistributionChannel::appStore};

// "direct" or "appstore".
std::string_view rawValue(DistributionChannel value);

// The channel a bundle declares: its value lower-cased (no trimming) when it names a channel,
// otherwise `direct`.
DistributionChannel distributionChannelFromBundleValue(const std::optional<std::string>& value);
DistributionChannel currentDistributionChannel(const BundleInfo& bundle);

}  // namespace sorvane

namespace sorvane::support {
template <>
std::optional<DistributionChannel> fromRawValue<DistributionChannel>(std::string_view text);
}  // namespace sorvane::support
