// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/audio/process_category.h"
#include "core/audio/running_web_apps.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Kind = ProcessCategory::WebAppKind;

// Checks how applications are sorted into players, video players and web apps, and how a WebKit
// GPU process is traced back to the web app it serves. The classification tests are tables of
// identifiers and names with no state. The web app tests share a fixture with a fixed application
// list, a scan counter and a clock set by hand. Names from a scan are kept for a while, so the
// counter shows whether a lookup used the kept result, scanned again or returned before needing
// either.
TEST(ProcessCategory, ClassifiesBundleIdentifiersExactly) {
    struct Case {
        const char* bundleID;
        bool entertainment;
        bool video;
        bool webApp;
    };
    // Matching is on the whole identifier and its case: "com.Eltima.ElmediaPlayer" is known while
    // "com.eltima.ElmediaPlayer" is not, and a ".helper" suffix is enough to miss. Where two
    // spellings count, as with "vlc" and "org.videolan.VLC", each is matched in its own right. Web
    // apps differ in that their last part varies, as in "com.apple.Safari.WebApp.ABC", while plain
    // "com.apple.Safari" is not one.
    const Case cases[] = {
        {"com.apple.TV", true, true, false},
        {"com.apple.Music", true, false, false},
        {"org.videolan.vlc", true, false, false},
        {"com.spotify.client.helper", false, false, false},
        {"com.Eltima.ElmediaPlayer", true, true, false},
        {"com.eltima.elmedia6.mas", true, true, false},
        {"com.eltima.ElmediaPlayer", false, false, false},
        {"com.spotify.Client", true, false, false},
        {"spotify", true, false, false},
        {"org.videolan.VLC", true, false, false},
        {"vlc", true, false, false},
        {"io.mpv.Mpv", true, true, false},
        {"mpv", true, true, false},
        {"org.gnome.Rhythmbox3", true, false, false},
        {"org.kde.elisa", true, false, false},
        {"io.bassi.Amberol", true, false, false},
        {"org.strawberrymusicplayer.strawberry", true, false, false},
        // Browsers themselves are neither players nor web apps.
        {"firefox", false, false, false},
        {"org.mozilla.firefox", false, false, false},
        {"chromium", false, false, false},
        {"google-chrome", false, false, false},
        {"com.apple.Safari", false, false, false},
        {"com.apple.Safari.WebApp.ABC", false, false, true},
        {"com.brave.Browser.app.xyz", false, false, true},
        {"chrome-agimnkijcaahngcdmfeangaknmldooml-Default", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID);
        EXPECT_EQ(ProcessCategory::isEntertainment(c.bundleID), c.entertainment);
        EXPECT_EQ(ProcessCategory::isVideo(c.bundleID), c.video);
        EXPECT_EQ(ProcessCategory::isWebApp(c.bundleID), c.webApp);
    }
    // Video players must form a subset of the entertainment apps, so an identifier added only to
    // the video set fails here.
    for (const auto& id : ProcessCategory::videoBundleIDs()) EXPECT_TRUE(ProcessCategory::isEntertainment(id)) << id;
}

TEST(ProcessCategory, ClassifiesWebAppsByName) {
    struct Case {
        const char* bundleID;
        std::optional<std::string> name;
        std::optional<Kind> expected;
    };
    // "YouTube Music" also contains the video name "YouTube", so the music names have to win. Case
    // is ignored and extra words are allowed, as "BANDCAMP Daily" shows. An unrecognised or absent
    // name gives unknown, whereas an identifier that is no web app gives no value at all, even
    // with a known name.
    const Case cases[] = {
        {"com.apple.Safari.WebApp.1", "YouTube Music", Kind::music},
        {"com.apple.Safari.WebApp.1", "YouTube", Kind::video},
        {"com.google.Chrome.app.1", "Netflix", Kind::video},
        {"com.google.Chrome.app.1", "BANDCAMP Daily", Kind::music},
        {"com.apple.Safari.WebApp.1", "Calendar", Kind::unknown},
        {"com.apple.Safari.WebApp.1", std::nullopt, Kind::unknown},
        {"com.spotify.client", "Spotify", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bundleID) + " / " + c.name.value_or("(none)"));
        EXPECT_EQ(ProcessCategory::classifyWebApp(c.bundleID, c.name), c.expected);
    }
}

class ProcessCategoryWebApps : public ::testing::Test {
protected:
    // Only the first two entries are usable web apps: the third has no name, the fourth is the
    // browser itself and the fifth has no identifier. "Radio" is a prefix of "Radio Plus" so that
    // the matching test has two candidates.
    std::vector<RunningApplication> apps_ = {
        {1, "com.apple.Safari.WebApp.radio", "Radio"},
        {2, "com.apple.Safari.WebApp.radioplus", "Radio Plus"},
        {3, "com.apple.Safari.WebApp.noname", std::nullopt},
        {4, "com.apple.Safari", "Safari"},
        {5, std::nullopt, "Radio Station"},
    };
    int scans_ = 0;
    double now_ = 100;
    // Both callbacks read the fixture when called, so a test can move the clock after
    // construction. The members they use are declared above and are therefore initialised first.
    RunningWebApps webApps_{[this] {
                                ++scans_;
                                return apps_;
                            },
                            [this] { return now_; }};
};

TEST_F(ProcessCategoryWebApps, ReusesAScanForFiveSeconds) {
    const auto first = webApps_.runningSafariWebApps();
    EXPECT_EQ(first, (std::map<std::string, std::string>{{"Radio", "com.apple.Safari.WebApp.radio"},
                                                         {"Radio Plus", "com.apple.Safari.WebApp.radioplus"}}));
    // The scan was made at 100. At 101 it is 1 second old and reused; at 106 it is 6 seconds old
    // and replaced.
    now_ = 101;
    webApps_.runningSafariWebApps();
    EXPECT_EQ(scans_, 1);
    now_ = 106;
    webApps_.runningSafariWebApps();
    EXPECT_EQ(scans_, 2);
}

TEST_F(ProcessCategoryWebApps, MatchesGpuProcessesToTheLongestWebAppName) {
    using Identity = RunningWebApps::WebAppIdentity;
    struct Case {
        std::string bundleID;
        std::optional<std::string> name;
        std::optional<Identity> expected;
    };
    const std::string gpu = ProcessCategory::webKitGPUBundleID;
    // "Radio Plus Graphics and Media" starts with both known names, and the longer one must win or
    // the sound would be credited to "Radio". The name has to end at a word boundary, so "RadioX"
    // matches nothing. A WebContent process is refused even with an exact name.
    const Case cases[] = {
        {gpu, "Radio", Identity{"Radio", "com.apple.Safari.WebApp.radio"}},
        {gpu, "Radio Plus Graphics and Media", Identity{"Radio Plus", "com.apple.Safari.WebApp.radioplus"}},
        {gpu, "Radio Web Content", Identity{"Radio", "com.apple.Safari.WebApp.radio"}},
        {gpu, "RadioX", std::nullopt},
        {gpu, std::nullopt, std::nullopt},
        {"com.apple.WebKit.WebContent", "Radio", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleID + " / " + c.name.value_or("-"));
        EXPECT_EQ(webApps_.safariWebAppIdentity(c.bundleID, c.name), c.expected);
    }
}

// Both lookups must give up before scanning: the first has a matching name but the wrong
// identifier, the second the right identifier but no name to match.
TEST_F(ProcessCategoryWebApps, OtherProcessesNeverScan) {
    EXPECT_EQ(webApps_.safariWebAppIdentity("org.videolan.VLC", "Radio"), std::nullopt);
    EXPECT_EQ(webApps_.safariWebAppIdentity(ProcessCategory::webKitGPUBundleID, std::nullopt), std::nullopt);
    EXPECT_EQ(scans_, 0);
}

}  // namespace
}  // namespace sorvane
