// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the browser web app behind a shared WebKit GPU process among the applications the desktop
// reports as running. A scan of them is reused for 5 s. One owner uses it on one thread.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/running_application.h"
#include "core/support/executors.h"

namespace sorvane {

class RunningWebApps {
public:
    struct WebAppIdentity {
        std::string site;
        std::string wrapperBundleID;
        bool operator==(const WebAppIdentity&) const = default;
    };

    using RunningApplicationsSource = std::function<std::vector<RunningApplication>()>;

    static constexpr double scanReuseSeconds = 5.0;

    // Without a source no application is listed; `clock` ages the last scan.
    explicit RunningWebApps(RunningApplicationsSource source = {},
                            support::MonotonicClock clock = support::steadyClock());

    // Web-app name to bundle identifier of the running Safari web apps.
    std::map<std::string, std::string> runningSafariWebApps();
    // The web app whose name the GPU process carries (the longest such name); none for other processes.
    std::optional<WebAppIdentity> safariWebAppIdentity(const std::string& processBundleID,
                                                       const std::optional<std::string>& processName);

private:
    RunningApplicationsSource source_;
    support::MonotonicClock clock_;
    std::optional<std::pair<std::map<std::string, std::string>, double>> lastScan_;  // apps, when scanned
};

}  // namespace sorvane
