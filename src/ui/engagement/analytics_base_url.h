// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The analytics service's base address: the build's ZephraAnalyticsBaseURL when it is an address
// the network policy allows (https), otherwise the built-in default.
#include <QUrl>

#include "core/updates/bundle_info.h"
#include "ui/system/network_address_policy.h"

namespace sorvane {

inline constexpr const char* defaultAnalyticsBaseURL = "https://analytics.zephra.invalid/";

QUrl analyticsBaseURL(const BundleInfo& bundle, const NetworkAddressPolicy& policy);
// `base` with `path` appended as further path components, one slash between them.
QUrl appendingPath(const QUrl& base, const QString& path);

}  // namespace sorvane
