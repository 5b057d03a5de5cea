#pragma once
// Tells from an application's bundle identifier and name what kind of audio source it is
// (entertainment, video, a browser-made web app and what that plays) and finds the browser web app
// behind a shared WebKit GPU process.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/audio/running_application.h"

namespace sorvane {

class ProcessCategory {
public:
    ProcessCategory() = delete;

    enum class WebAppKind {
        music,
        video,
        unknown
    };

    struct WebAppIdentity {
        std::string site;
        std::string wrapperBundleID;
        bool operator==(const WebAppIdentity&) const = default;
    };

    using RunningApplicationsSource = std::function<std::vector<RunningApplication>()>;
    using Clock = std::function<double()>;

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

    // Web-app name to bundle identifier of the running Safari web apps; a scan is reused for 5 s.
    static std::map<std::string, std::string> runningSafariWebApps();
    static std::optional<WebAppIdentity> safariWebAppIdentity(const std::string& processBundleID,
                                                              const std::optional<std::string>& processName);

    // Replaces the source of running applications and the scan clock (seconds), and forgets the
    // last scan. Without a call no application is listed and the clock is monotonic.
    static void setWorkspace(RunningApplicationsSource source, Clock clock);
};

}  // namespace sorvane
