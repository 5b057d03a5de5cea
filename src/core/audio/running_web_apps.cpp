// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/running_web_apps.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cstdint>

#include "core/audio/process_category.h"

namespace sorvane {

namespace {

// Ties a WebKit GPU process to a Safari web app by comparing the process name with the names of
// running applications whose bundle identifier has the web-app prefix. Only a named GPU process
// leads to a lookup, which goes through the cached scan.
bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Counts code points, not bytes, so an accented letter stored in two bytes can count as one.
std::int32_t characterCount(const std::string& text) {
    return icu::UnicodeString::fromUTF8(text).countChar32();
}

}  // namespace

RunningWebApps::RunningWebApps(RunningApplicationsSource source, support::MonotonicClock clock)
    : source_(std::move(source)), clock_(std::move(clock)) {}

std::map<std::string, std::string> RunningWebApps::runningSafariWebApps() {
    const double now = clock_();
    // A scan made at 10.0 s serves calls before 15.0 s; at 15.0 s a new one is made.
    if (lastScan_ && now - lastScan_->second < scanReuseSeconds) return lastScan_->first;
    std::map<std::string, std::string> apps;
    if (source_) {
        for (const auto& app : source_()) {
            if (app.bundleID && startsWith(*app.bundleID, ProcessCategory::safariWebAppPrefix) && app.localizedName) {
                // When two applications share a name, the later one in the list wins.
                apps[*app.localizedName] = *app.bundleID;
            }
        }
    }
    // An empty result is stored too, so finding nothing also holds off the next scan.
    lastScan_ = std::make_pair(apps, now);
    return apps;
}

std::optional<RunningWebApps::WebAppIdentity>
RunningWebApps::safariWebAppIdentity(const std::string& processBundleID,
                                     const std::optional<std::string>& processName) {
    if (processBundleID != ProcessCategory::webKitGPUBundleID || !processName) return std::nullopt;
    const auto apps = runningSafariWebApps();
    std::vector<std::pair<std::string, std::string>> byLength(apps.begin(), apps.end());
    // Longest first, so that "Mail Pro" is tried before "Mail" for a process called "Mail Pro
    // Graphics".
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return characterCount(a.first) > characterCount(b.first); });
    for (const auto& [name, bundleID] : byLength) {
        // The added space demands a whole-word match: "Mail" fits "Mail Graphics" but not
        // "Mailbox".
        if (*processName == name || startsWith(*processName, name + " ")) return WebAppIdentity{name, bundleID};
    }
    return std::nullopt;
}

}  // namespace sorvane
