// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the analytics service once per user account that a directly distributed copy was
// launched, and which version: one anonymous request per launch until the service accepts one.
#include <QNetworkAccessManager>

#include <functional>

#include "core/support/user_defaults.h"
#include "core/updates/bundle_info.h"
#include "core/updates/distribution_channel.h"
#include "ui/system/network_address_policy.h"

namespace sorvane {

struct InstallLaunchBeacon {
    static constexpr int timeoutMs = 10000;

    // Returns at once; the request runs on the event loop. `done` (for tests) runs when it is over,
    // or at once when nothing is sent.
    static void fireIfNeeded(DistributionChannel channel, support::UserDefaults& defaults, const BundleInfo& bundle,
                             QNetworkAccessManager& network, NetworkAddressPolicy policy,
                             std::function<void()> done = nullptr);
};

}  // namespace sorvane
