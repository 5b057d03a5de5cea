// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the analytics client keeps the installation's credentials; the application's store is the
// desktop's Secret Service, never the settings file.
#include <functional>
#include <optional>

#include "core/engagement/analytics_wire_protocol.h"

namespace sorvane {

class AnalyticsCredentialStore {
public:
    virtual ~AnalyticsCredentialStore() = default;
    // Each completion runs later on the caller's thread, exactly once.
    virtual void load(std::function<void(std::optional<AnalyticsCredentials>)> done) = 0;
    virtual void save(const AnalyticsCredentials& credentials, std::function<void(bool saved)> done) = 0;
    virtual void clear(std::function<void()> done) = 0;
};

}  // namespace sorvane
