// SPDX-License-Identifier: GPL-3.0-or-later
// The top bar's Capture pill, the banners' visibility and texts, and which feed addresses open.
#include <gtest/gtest.h>

#include <QUrl>
#include <vector>

#include "core/updates/zephra_external_updater.h"
#include "ui/shell/permission_banner_model.h"
#include "ui/shell/top_bar_model.h"
#include "ui/shell/update_banner_model.h"
#include "ui/shell/web_address.h"

namespace sorvane {
namespace {

// Feeds plain values to the top bar and banner models and compares the texts and flags they give
// back, with no window or network involved. Most tests walk a table and trace the current row, so
// a failure names its case. The update banner tests swap the function that opens addresses for one
// that records them, which shows what would have opened. They also share the static updater hook,
// which the fixture clears after each test so that none inherits another's updater.
TEST(TopBarModel, TheCapturePillCountsLiveRoutes) {
    struct Case {
        int live;
        const char* value;
        bool isOn;
    };
    // Zero is the one count here that reads IDLE and switches the pill off; 12 checks that a count
    // of two digits is written out in full.
    for (const Case& c :
         {Case{0, "IDLE", false}, Case{1, "1 LIVE", true}, Case{2, "2 LIVE", true}, Case{12, "12 LIVE", true}}) {
        SCOPED_TRACE(c.live);
        TopBarModel model;
        model.setLiveCount(c.live);
        EXPECT_EQ(model.captureValue(), QString::fromUtf8(c.value));
        EXPECT_EQ(model.captureIsOn(), c.isOn);
    }
    EXPECT_EQ(TopBarModel().captureLabel(), QStringLiteral("CAPTURE"));
}

TEST(TopBarModel, TheSwitchOffersEqThenCommunityWithTheStoresRawValues) {
    const QVariantList modes = TopBarModel().viewModes();
    // Stops the test on a wrong size, since the lines below index both entries.
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0].toMap().value("mode").toString(), QStringLiteral("eq"));
    EXPECT_EQ(modes[0].toMap().value("label").toString(), QStringLiteral("EQ"));
    EXPECT_EQ(modes[1].toMap().value("mode").toString(), QStringLiteral("community"));
    EXPECT_EQ(modes[1].toMap().value("label").toString(), QStringLiteral("COMMUNITY"));
}

TEST(PermissionBannerModel, ShowsOnlyWhileCaptureIsDenied) {
    // The status has to match exactly: "Denied" with a capital hides the banner, as do an empty
    // status and one not known yet.
    for (const auto& [status, shown] : std::vector<std::pair<QString, bool>>{
             {"denied", true}, {"granted", false}, {"unknown", false}, {"", false}, {"Denied", false}}) {
        SCOPED_TRACE(status.toStdString());
        PermissionBannerModel model;
        model.setPermissionStatus(status);
        EXPECT_EQ(model.shouldShow(), shown);
    }
}

TEST(WebAddress, OnlyAbsoluteHttpsAddressesAreOpened) {
    // Uppercase HTTPS passes because QUrl lowercases the scheme. "https:/no-host" has the right
    // scheme but no host, so checking the scheme alone would let it through.
    for (const auto& [address, openable] :
         std::vector<std::pair<QString, bool>>{{"https://zephra.invalid/download/Zephra-2.1.tar.gz", true},
                                               {"HTTPS://zephra.invalid/notes", true},
                                               {"http://zephra.invalid/download", false},
                                               {"file:///etc/passwd", false},
                                               {"javascript:alert(1)", false},
                                               {"x-apple.systempreferences:com.apple.preference.security", false},
                                               {"ftp://zephra.invalid/x", false},
                                               {"https:/no-host", false},
                                               {"/relative/path", false},
                                               {"", false}}) {
        SCOPED_TRACE(address.toStdString());
        // Strict mode keeps QUrl from repairing a malformed address before the check sees it.
        EXPECT_EQ(isOpenableWebAddress(QUrl(address, QUrl::StrictMode)), openable);
    }
}

class UpdateBannerTest : public ::testing::Test {
protected:
    UpdateBannerTest() {
        // Records the address and reports success, so no browser starts during the tests.
        banner.setOpenAddress([this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        });
        banner.setCurrentShortVersion("2.0");
    }
    // The destructor runs even when an assertion ends a test early. It also drops a hook that
    // refers to the test body's local variables before another test could call it.
    ~UpdateBannerTest() override { ZephraExternalUpdater::checkForUpdates = nullptr; }

    // Builds an offer in the map form setUpdate takes. The version is fixed at 2.1, against the
    // running 2.0 set in the constructor.
    static QVariantMap update(const QString& download, const QString& notes, const QStringList& highlights = {}) {
        return {
            {"shortVersion", "2.1"}, {"downloadURL", download}, {"releaseNotesURL", notes}, {"highlights", highlights}};
    }

    UpdateBannerModel banner;
    std::vector<QString> opened;
};

TEST_F(UpdateBannerTest, TextsNameTheOfferedAndTheRunningVersion) {
    EXPECT_FALSE(banner.shouldShow());
    banner.setUpdate(update("https://zephra.invalid/d", "https://zephra.invalid/n"));
    EXPECT_TRUE(banner.shouldShow());
    EXPECT_EQ(banner.title(), QStringLiteral("Zephra 2.1 is available"));
    EXPECT_EQ(banner.statusLine(), QStringLiteral("You're on 2.0. Download opens the website."));
    // The hook is installed after the update was set, so the status line must look at it on each
    // read and not keep its earlier text.
    ZephraExternalUpdater::checkForUpdates = [] {};
    EXPECT_EQ(banner.statusLine(), QStringLiteral("You're on 2.0. Download installs it for you."));
    EXPECT_EQ(banner.releaseNotesHelp(), QStringLiteral("Open the release notes for 2.1"));
    EXPECT_EQ(banner.skipHelp(), QStringLiteral("Skip version 2.1"));

    // Skipped or dismissed: the banner hides, and what a screen reader still reads names the version.
    banner.setUpdate({});
    EXPECT_FALSE(banner.shouldShow());
    // The empty map carries no version, so the model has to remember 2.1 from the offer before it.
    EXPECT_EQ(banner.skipHelp(), QStringLiteral("Skip version 2.1"));
    EXPECT_EQ(banner.releaseNotesHelp(), QStringLiteral("Open the release notes for 2.1"));
}

TEST_F(UpdateBannerTest, AtMostFourHighlightsAreShownInFeedOrder) {
    struct Case {
        QStringList given;
        QStringList shown;
    };
    // One banner serves all rows, so each update must replace the list: appending would turn the
    // last row into a, b, a, b. Six highlights are cut to the first four.
    for (const Case& c :
         {Case{{}, {}}, Case{{"a", "b"}, {"a", "b"}}, Case{{"a", "b", "c", "d", "e", "f"}, {"a", "b", "c", "d"}}}) {
        SCOPED_TRACE(c.given.join(',').toStdString());
        banner.setUpdate(update("https://zephra.invalid/d", "", c.given));
        EXPECT_EQ(banner.highlights(), c.shown);
    }
}

TEST_F(UpdateBannerTest, DownloadAndReleaseNotesOpenOnlyHttpsAddresses) {
    struct Case {
        QString download;
        QString notes;
        // Tells whether the offer has a notes address, not whether it may be opened: the file
        // address in the second row counts as notes, yet opening it is refused.
        bool hasNotes;
        std::vector<QString> expected;
    };
    for (const Case& c : {Case{"https://zephra.invalid/d",
                               "https://zephra.invalid/n",
                               true,
                               {"https://zephra.invalid/d", "https://zephra.invalid/n"}},
                          Case{"http://zephra.invalid/d", "file:///home/me/.ssh/id_rsa", true, {}},
                          Case{"https://zephra.invalid/d", "", false, {"https://zephra.invalid/d"}}}) {
        SCOPED_TRACE(c.download.toStdString() + " " + c.notes.toStdString());
        // The banner and its record last through the loop, so addresses from the previous row must
        // be removed first.
        opened.clear();
        banner.setUpdate(update(c.download, c.notes));
        EXPECT_EQ(banner.hasReleaseNotes(), c.hasNotes);
        banner.download();
        // Called even in the row without notes, where it must open nothing and leave the download
        // as the only entry.
        banner.openReleaseNotes();
        EXPECT_EQ(opened, c.expected);
    }
}

TEST_F(UpdateBannerTest, AnInstalledUpdaterTakesOverTheDownloadAndNoPageOpens) {
    int handedOver = 0;
    // The hook takes no arguments, so the updater is not given the offered address. The count
    // shows that one download calls it exactly once.
    ZephraExternalUpdater::checkForUpdates = [&] { ++handedOver; };
    banner.setUpdate(update("https://zephra.invalid/d", ""));
    banner.download();
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace sorvane
