// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells from an application's bundle identifier and name what kind of audio source it is
// (entertainment, video, a browser-made web app and what that plays).
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sorvane {

class ProcessCategory {
public:
    ProcessCategory() = delete;

    enum class WebAppKind {
        music,
        video,
        unknown
    };

    static constexpr const char* webKitGPUBundleID = "com.apple.WebKit.GPU";
    static constexpr const char* safariWebAppPrefix = "com.apple.Safari.WebApp.";

    static const std::set<std::string>& entertainmentBundleIDs();
    static const std::set<std::string>& videoBundleIDs();
    static const std::vector<std::string>& webAppBundlePrefixes();
    static const std::vector<std::string>& musicSiteKeywords();
    static const std::vector<std::string>& videoSiteKeywords();

    static bool isEntertainment(const std::string& bundleID);
    static bool isVideo(const std::string& bundleID);
    static bool isWebApp(const std::string& bundleID);
    // None for anything but a web app; otherwise music, video or unknown judged from the name.
    static std::optional<WebAppKind> classifyWebApp(const std::string& bundleID,
                                                    const std::optional<std::string>& displayName);
};

}  // namespace sorvane
